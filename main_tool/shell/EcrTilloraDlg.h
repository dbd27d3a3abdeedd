// Window 1, the model selection: the user picks the register model and the
// caption language, then goes on to the function menu with Select.
#pragma once

#include "main_tool/widgets/EcrDialog.h"

// Forward declarations only; the widget types are needed in full only where the controls are
// built.
class QComboBox;
class QLabel;
class QPushButton;
class CPictureFrame;

class CEcrTilloraDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 102;
  // Key under which the screen registry creates this dialog; the function menu's Back button shows
  // window 1 to return here.
  static constexpr int32_t kWindowNumber = 1;
  static constexpr CControlDef kToolTitle{1115, QRect(20, 14, 520, 44)};
  static constexpr CControlDef kLogoPicture{1012, QRect(20, 66, 250, 150)};
  static constexpr CControlDef kEcrPicture{1015, QRect(290, 66, 250, 150)};
  // Both labels carry control id 0 and fixed text. They sit on the same rows (y 240 and 278) as
  // the lists they name.
  static constexpr CControlDef kModelLabel{0, QRect(70, 240, 90, 26), 0, "Model:"};
  static constexpr CControlDef kModelList{1000, QRect(160, 240, 330, 26)};
  static constexpr CControlDef kLanguageLabel{0, QRect(70, 278, 90, 26), 0, "Language:"};
  static constexpr CControlDef kLanguageList{1018, QRect(160, 278, 130, 26)};
  // The "&S" makes Alt+S the button's keyboard shortcut in Qt.
  static constexpr CControlDef kSelect{1001, QRect(350, 322, 140, 36), 1, "Select (&S)"};

  explicit CEcrTilloraDlg(const CScreenContext& context);

  int LayoutChild(QWidget* control, int dx, int dy) override;

 protected:
  void OnRefreshWindow() override;

 private:
  void BuildControls();
  void FillModelList();
  void FillLanguageList();
  void LoadPictures();
  void OnModelChosen();
  void OnLanguageChosen();
  void OnSelect();

  // Every pointer starts null and is only usable once the controls have been built.
  QComboBox* m_pModels = nullptr;
  QComboBox* m_pLanguages = nullptr;
  QPushButton* m_pSelect = nullptr;
  QLabel* m_pToolTitle = nullptr;
  CPictureFrame* m_pLogo = nullptr;
  CPictureFrame* m_pEcr = nullptr;
};
