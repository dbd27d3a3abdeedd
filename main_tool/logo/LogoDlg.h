// Window 22, the logo composer: a picture of the picture folder as the
// background and up to three lines of text placed freely over it, in the
// logo's size. Convert reduces the composition to one bit per dot, has the
// converter make a logo file of it and opens the viewer on the result.
#pragma once

#include <QImage>
#include <array>
#include <string>
#include <vector>

#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/EcrDialog.h"

class CEcrGraphic;
class CLogoFrame;
class CStaticEx;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

class CLogoDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 107;
  static constexpr int32_t kWindowNumber = 22;
  static constexpr int kTextLines = 3;

  static constexpr CControlDef kLogos{1051, QRect(10, 10, 230, 24)};
  static constexpr CControlDef kFolderTitle{1116, QRect(10, 44, 230, 18), 5, "BMP Folder："};
  static constexpr CControlDef kFolder{1109, QRect(10, 62, 230, 34), 0, "スタティック"};
  static constexpr CControlDef kPictures{1039, QRect(10, 100, 230, 350)};
  static constexpr CControlDef kChangeFolder{1054, QRect(10, 460, 230, 32), 1, "BMPフォルダの変更"};
  static constexpr CControlDef kEditGroup{1060, QRect(250, 4, 484, 430), 6, "編集"};
  // The frame and the group around it follow the selected logo's size.
  static constexpr CControlDef kFrame{1105};
  static constexpr CControlDef kFrameGroup{1056};
  // The text labels live inside the frame, at these offsets from its corner,
  // and take the size of their text.
  static constexpr CControlDef kLabels[kTextLines] = {{1111}, {1112}, {1113}};
  static constexpr QPoint kLabelOffsets[kTextLines] = {{5, 5}, {5, 25}, {5, 45}};
  static constexpr CControlDef kFontGroup{1063, QRect(260, 254, 464, 150)};
  static constexpr CControlDef kFont{1104, QRect(270, 272, 230, 24)};
  static constexpr CControlDef kSize{1029, QRect(508, 272, 64, 24)};
  static constexpr CControlDef kBold{1064, QRect(584, 272, 40, 24)};
  static constexpr CControlDef kItalic{1066, QRect(628, 272, 40, 24)};
  static constexpr CControlDef kUnderline{1067, QRect(672, 272, 40, 24)};
  static constexpr CControlDef kTexts[kTextLines] = {{1058, QRect(270, 306, 444, 26)},
                                                     {1061, QRect(270, 338, 444, 26)},
                                                     {1062, QRect(270, 370, 444, 26)}};
  static constexpr CControlDef kPreview{1050, QRect(430, 460, 96, 32), 3, "プレビュー"};
  static constexpr CControlDef kConvert{1065, QRect(534, 460, 96, 32), 2, "変換"};
  static constexpr CControlDef kBack{1033, QRect(638, 460, 96, 32), 4, "戻る"};

  CLogoDlg(const CScreenContext& context, int32_t windowNumber);

  int LayoutChild(QWidget* control, int dx, int dy) override;

  // The composition as the converter gets it: one bit a dot, the logo's size.
  QImage Composition() const;

 protected:
  void OnRefreshWindow() override;

 private:
  void BuildControls();
  void BuildFontControls();
  void BuildButtons();
  void FillFontList();
  void FillLogoList();
  void FillPictureList();
  void ShowPictureFolder();
  void EnableComposing(bool enabled);
  void FitFrameGroup();
  CEcrGraphic* SelectedLogo() const;

  void OnLogoSelected(int index);
  void OnPictureSelected();
  void OnChangeFolder();
  void OnTextLine(int line);
  void OnConvert();
  void OnPreview();
  void OnBack();

  uint32_t ConvertComposition(CEcrGraphic& logo, std::wstring& outputName);
  void ReportFailure(uint32_t result);
  void RunViewer(CEcrGraphic& logo, const std::wstring& initialFile);
  QString Caption(int32_t caption, const wchar_t* fallback) const;

  std::vector<CEcrGraphic*> m_logos;
  std::wstring m_strPictureFolder;
  QComboBox* m_pLogos = nullptr;
  QLabel* m_pFolder = nullptr;
  QListWidget* m_pPictures = nullptr;
  CLogoFrame* m_pFrame = nullptr;
  QWidget* m_pFrameGroup = nullptr;
  QComboBox* m_pFonts = nullptr;
  QComboBox* m_pSizes = nullptr;
  QCheckBox* m_pBold = nullptr;
  QCheckBox* m_pItalic = nullptr;
  QCheckBox* m_pUnderline = nullptr;
  std::array<QLineEdit*, kTextLines> m_apTexts{};
  std::array<CStaticEx*, kTextLines> m_apLabels{};
};
