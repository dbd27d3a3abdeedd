// The small modal dialog of one logo conversion: it starts the converter,
// plays an animation while the converter runs, and lets the user cancel.
// A cancel (the button, Esc or the close box) asks the converter to stop and
// still waits for its end; the dialog closes when the converter has ended,
// and the conversion then holds the result code and the output name.
#pragma once

#include "main_tool/logo/LogoConversion.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/EcrDialog.h"

class QMovie;
class QSocketNotifier;
class QTimer;

class CPictraCnvDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 110;
  static constexpr int32_t kWindowNumber = 0x20016;
  // The animation, or a busy bar where the animation cannot be played.
  static constexpr CControlDef kAnimation{1043, QRect(20, 14, 260, 50)};
  static constexpr CControlDef kConverting{1117, QRect(20, 70, 160, 24), 2, "変換中"};
  static constexpr CControlDef kCancel{1110, QRect(190, 84, 90, 30), 3, "キャンセル"};

  // Starts the conversion at once; a conversion that cannot start closes the
  // dialog as soon as it runs.
  CPictraCnvDlg(const CScreenContext& context, CLogoConversion& conversion, const LogoConversionRequest& request,
                QWidget* owner);

  void reject() override;

 protected:
  bool event(QEvent* event) override;

 private:
  void BuildControls();
  void StartAnimation();
  void WatchConverter();
  void OnConverterSignal();

  CLogoConversion& m_conversion;
  QMovie* m_pMovie = nullptr;
  QSocketNotifier* m_pEndNotifier = nullptr;
  QTimer* m_pEndPoll = nullptr;
};
