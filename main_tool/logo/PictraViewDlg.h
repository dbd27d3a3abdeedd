// LogoViewer: the register's current logo of the data folder and the
// converted logo files of the picture folder in one list; the chosen one is
// drawn (a red cross when it is missing or does not load), and a converted
// one can be made the register's logo.
#pragma once

#include <string>

#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/EcrDialog.h"

class CEcrGraphic;
class CLogoFrame;
class QListWidget;
class QPushButton;

class CPictraViewDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 109;
  static constexpr int32_t kWindowNumber = 0x10016;
  static constexpr CControlDef kFiles{1107, QRect(10, 10, 180, 230)};
  static constexpr CControlDef kGroup{1243, QRect(200, 4, 308, 236)};
  // Sized to the logo, at kFrameCorner.
  static constexpr CControlDef kFrame{1106};
  static constexpr QPoint kFrameCorner{210, 20};
  static constexpr CControlDef kSetAsLogo{1108, QRect(10, 252, 300, 30), 2, "The selection file is set as a logo"};
  static constexpr CControlDef kClose{2, QRect(418, 252, 90, 30), 3, "Close"};

  // The logo belongs to the model library; an empty initial file selects the current logo.
  CPictraViewDlg(const CScreenContext& context, CEcrGraphic& logo, const std::wstring& pictureFolder,
                 const std::wstring& initialFile, QWidget* owner);

 private:
  void BuildControls();
  void FillList(const std::wstring& initialFile);
  void OnSelection();
  void OnSetAsLogo();
  QString Caption(int32_t caption, const wchar_t* fallback) const;

  CEcrGraphic& m_logo;
  std::wstring m_strPictureFolder;
  QListWidget* m_pFiles = nullptr;
  CLogoFrame* m_pFrame = nullptr;
  QPushButton* m_pSetAsLogo = nullptr;
};
