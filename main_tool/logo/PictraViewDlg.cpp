/*
 * Runs the logo viewer, which works directly on a borrowed CEcrGraphic, so every load in the
 * viewer changes that object itself. The constructor places the controls and fills the list with
 * the register's logo file followed by the converted files. It then selects the initial entry and
 * loads it. Each later change of selection loads the chosen file and redraws the frame.
 * Set-as-logo keeps the old register file in the history, copies the chosen file over it, and
 * points the logo at the data folder.
 */
#include "main_tool/logo/PictraViewDlg.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "main_tool/logo/LogoBitmap.h"
#include "main_tool/logo/LogoFiles.h"
#include "main_tool/logo/LogoFrame.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/KeptVersions.h"
#include "main_tool/widgets/MessageBox.h"
#include "model_library/contract/EcrGraphic.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kTemplateWidth = 520;
constexpr int kTemplateHeight = 292;

// These are caption numbers of this window. CAP_TITLE names the window, and the others are the
// texts of the three messages of OnSetAsLogo.
enum ViewerCaption : int32_t { CAP_TITLE = 1, CAP_NOT_SELECTED = 4, CAP_SET_FAILED = 5, CAP_SET_DONE = 6 };

}  // namespace

CPictraViewDlg::CPictraViewDlg(const CScreenContext& context, CEcrGraphic& logo, const std::wstring& pictureFolder,
                               const std::wstring& initialFile, QWidget* owner)
    : CEcrDialog(context, kTemplateId, kWindowNumber, owner), m_logo(logo), m_strPictureFolder(pictureFolder) {
  BuildControls();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  setWindowTitle(QStringLiteral("LogoViewer"));
  BindCaption(this, CAP_TITLE);
  BindCaption(kSetAsLogo);
  BindCaption(kClose);
  // The frame takes the logo's size before anything is loaded, for example 288 x 216 for the
  // header.
  m_pFrame->resize(LogoSize(m_logo));
  FillList(initialFile);
  // The first load is done by hand. The signal is connected only afterwards, so setCurrentRow in
  // FillList does not fire it and the file loads once.
  OnSelection();
  connect(m_pFiles, &QListWidget::currentRowChanged, this, &CPictraViewDlg::OnSelection);
}

void CPictraViewDlg::BuildControls() {
  m_pFiles = PlaceControl<QListWidget>(this, kFiles);
  PlaceControl<QGroupBox>(this, kGroup);
  m_pFrame = PlaceControl<CLogoFrame>(this, kFrame, CLogoFrame::Empty::RedCross);
  m_pFrame->move(kFrameCorner);
  m_pSetAsLogo = PlaceControl<QPushButton>(this, kSetAsLogo);
  connect(m_pSetAsLogo, &QPushButton::clicked, this, &CPictraViewDlg::OnSetAsLogo);
  connect(PlaceControl<QPushButton>(this, kClose), &QPushButton::clicked, this, &CPictraViewDlg::accept);
}

void CPictraViewDlg::FillList(const std::wstring& initialFile) {
  const std::vector<std::wstring> entries = LogoFileEntries(m_logo.m_strFile, m_strPictureFolder, m_logo.m_strCode);
  for (const std::wstring& entry : entries) m_pFiles->addItem(QString::fromStdWString(entry));
  // InitialLogoEntry gives index 0, the register's file, when no entry begins with the initial
  // name or when that name is empty.
  m_pFiles->setCurrentRow(static_cast<int>(InitialLogoEntry(entries, initialFile)));
}

// The first entry is the register's logo in the data folder: it cannot be set
// over itself. A converted file can be set only when it loads.
void CPictraViewDlg::OnSelection() {
  const int row = m_pFiles->currentRow();
  // With no current row, for example an empty list, the button and the frame stay as they were.
  if (row < 0) return;
  const std::wstring name = m_pFiles->item(row)->text().toStdWString();
  // Row 0 lives in the data folder, and every other row lives in the picture folder.
  const std::wstring& folder = row == 0 ? Context().strDataPath : m_strPictureFolder;
  const int loaded = m_logo.LoadFile(folder.c_str(), name.c_str());
  // LoadFile returning 1 counts as loaded. A short file, such as a 100-byte one, does not load and
  // keeps the button off.
  m_pSetAsLogo->setEnabled(row != 0 && loaded == 1);
  // LogoPicture is null for a logo that did not load, and the frame then draws its red cross.
  m_pFrame->SetPicture(LogoPicture(m_logo));
}

void CPictraViewDlg::OnSetAsLogo() {
  QListWidgetItem* selected = m_pFiles->currentItem();
  if (!selected || selected->text().isEmpty()) {
    EcrMessageBox(this, Caption(CAP_NOT_SELECTED, L"The file has not been selected"), MsgButtons::Ok, MsgIcon::NoIcon);
    return;
  }
  const std::wstring& dataFolder = Context().strDataPath;
  // An empty data folder skips the history step. When keeping the old file fails, the single
  // message the user sees is not shown here, and the register file is left untouched.
  if (!dataFolder.empty() &&
      !KeepBeforeReplacing(this, Context(), platform::JoinPath(dataFolder, m_logo.m_strFile), L"set-logo"))
    return;
  // The copy runs only after the old file was kept. If the chosen file has vanished since it was
  // picked, the copy fails and the register file stays as it was.
  if (!SetAsLogo(m_strPictureFolder, selected->text().toStdWString(), dataFolder, m_logo.m_strFile)) {
    EcrMessageBox(this, Caption(CAP_SET_FAILED, L"It failed in the setting of the file"), MsgButtons::Ok,
                  MsgIcon::NoIcon);
    return;
  }
  // The logo is pointed at the data folder, where the copied file now lives.
  m_logo.SetFolder(dataFolder.c_str());
  EcrMessageBox(this, Caption(CAP_SET_DONE, L"It set it"), MsgButtons::Ok, MsgIcon::Information);
}

QString CPictraViewDlg::Caption(int32_t caption, const wchar_t* fallback) const {
  return Context().CaptionText(kWindowNumber, caption, fallback);
}
