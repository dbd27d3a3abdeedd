// "Caption Editer": changes one caption (text, font, tool tip) of the caption
// file while the program runs. Update stores the caption in the caption
// manager's cache; Close after an Update asks the owner to apply its captions
// again. The editor's own texts are fixed, not captions.
#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>

#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/ScreenContext.h"
#include "model_library/contract/CaptionManagerBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CCaptionEditer : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 500;
  // The controls; a layout places them.
  static constexpr CControlDef kWndNoLabel{3017, QRect(), 0, "WndNo:"};
  static constexpr CControlDef kWndNo{3020, QRect()};
  static constexpr CControlDef kCaptionNoLabel{3018, QRect(), 0, "CaptionNo:"};
  static constexpr CControlDef kCaptionNo{3019, QRect()};
  static constexpr CControlDef kWndComment{3021, QRect(), 0, "WndCOMMENT"};
  static constexpr CControlDef kCaptionLabel{3022, QRect(), 0, "Caption:"};
  static constexpr CControlDef kCaption{3023, QRect()};
  static constexpr CControlDef kFont{3024, QRect(), 0, "Font"};
  static constexpr CControlDef kToolTip{3025, QRect(), 0, "ToolTip"};
  static constexpr CControlDef kToolTipText{3026, QRect()};
  static constexpr CControlDef kPreview{3027, QRect(), 0, "PreView"};
  static constexpr CControlDef kUpdate{3016, QRect(), 0, "Update"};
  static constexpr CControlDef kClose{1, QRect(), 0, "Close"};

  CCaptionEditer(const CScreenContext& context, int32_t windowNumber, int32_t captionNumber, QWidget* owner);

  const S_LOGFONT& FontDescription() const { return m_logFont; }
  bool Changed() const { return m_bChanged != 0; }

 private:
  void BuildControls();
  void LoadCaption();
  void SetPreviewFont(const S_LOGFONT& logFont);
  void OnFont();
  void OnToolTip();
  void OnUpdate();
  void OnClose();

  CScreenContext m_context;
  QPointer<QWidget> m_pOwner;
  int32_t m_nWindowNumber;
  int32_t m_nCaptionNumber;
  S_LOGFONT m_logFont;
  int32_t m_bChanged = 0;
  int32_t m_bNumbersLocked = 1;

  QLineEdit* m_pWndNo = nullptr;
  QLineEdit* m_pCaptionNo = nullptr;
  QLabel* m_pWndComment = nullptr;
  QLineEdit* m_pCaption = nullptr;
  QCheckBox* m_pToolTip = nullptr;
  QPlainTextEdit* m_pToolTipText = nullptr;
  QLabel* m_pPreview = nullptr;
};
