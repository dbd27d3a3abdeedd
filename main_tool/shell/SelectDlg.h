// Window 16, the function menu: opens the table editors, the logo and
// keyboard screens, the sales history, the report conversion and transfer
// dialogs, chooses the data folder and goes back to the model selection. Buttons of what the model
// library does not offer are hidden; those whose register file is missing in
// the data folder are disabled.
#pragma once

#include <QSet>

#include "main_tool/widgets/EcrDialog.h"

class QPushButton;
struct MenuButton;

class CSelectDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 103;
  static constexpr int32_t kWindowNumber = 16;
  // The menu's buttons in three columns of five rows.
  static constexpr CControlDef kDept{1034, QRect(20, 52, 160, 44), 1, "DEPT"};
  static constexpr CControlDef kPlu{1011, QRect(20, 110, 160, 44), 2, "PLU"};
  static constexpr CControlDef kClerk{1014, QRect(20, 168, 160, 44), 3, "CLERK"};
  static constexpr CControlDef kLogo{1031, QRect(200, 110, 160, 44), 4, "LOGO"};
  static constexpr CControlDef kKeyboard{1037, QRect(200, 52, 160, 44), 5, "KEYBOARD"};
  static constexpr CControlDef kServiceMode{1032, QRect(20, 226, 160, 44), 6, "S_MODE"};
  static constexpr CControlDef kProgramMode{1035, QRect(20, 284, 160, 44), 7, "PROG_MODE"};
  static constexpr CControlDef kReportConvert{1030, QRect(200, 168, 160, 44), 8, "ReportConvert"};
  static constexpr CControlDef kReportViewer{1027, QRect(200, 226, 160, 44), 9, "ReportViewer"};
  // The reserve button of the menu opens the sales history.
  static constexpr CControlDef kSales{1038, QRect(200, 284, 160, 44), 10, "Resurve"};
  static constexpr CControlDef kFolderSelect{1024, QRect(380, 168, 160, 44), 11, "Folder Select"};
  static constexpr CControlDef kDataReceive{1017, QRect(380, 52, 160, 44), 12, "EcrDataReceive"};
  static constexpr CControlDef kDataSend{1022, QRect(380, 110, 160, 44), 13, "EcrDataSend"};
  static constexpr CControlDef kBack{1033, QRect(380, 284, 160, 44), 14, "Back"};

  explicit CSelectDlg(const CScreenContext& context);

  int LayoutChild(QWidget* control, int dx, int dy) override;
  QPushButton* Button(const CControlDef& def) const;

 protected:
  void OnRefreshWindow() override;

 private:
  void BuildButtons();
  void UpdateButtonsAndTitle();
  void OnButton(const MenuButton& button);
  void OnFolderSelect();

  QSet<int> m_setHidden;  // once hidden, a button stays hidden
};
