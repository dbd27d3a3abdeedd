/*
 * The logo composer builds its controls from the fixed definitions of its header, fills the logo
 * list from the model library and the picture list from the picture folder, and keeps the frame
 * and its group in the selected logo's size. The picture chosen in the list is drawn as the
 * frame's background, and each text line is restyled from the font controls into its label inside
 * the frame. Convert takes the conversion lock, renders the frame with its labels into a one-bit
 * picture, saves it as the converter's input, runs the modal conversion dialog, removes the input
 * and then opens the viewer or reports the result code.
 */
#include "main_tool/logo/LogoDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <iterator>

#include "common/ModelLibrary.h"
#include "logo_converter/PictraResult.h"
#include "main_tool/logo/LogoBitmap.h"
#include "main_tool/logo/LogoConversion.h"
#include "main_tool/logo/LogoFiles.h"
#include "main_tool/logo/LogoFrame.h"
#include "main_tool/logo/LogoResult.h"
#include "main_tool/logo/PictraCnvDlg.h"
#include "main_tool/logo/PictraViewDlg.h"
#include "main_tool/logo/StaticEx.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/UmEvents.h"
#include "model_library/contract/EcrGraphic.h"
#include "platform/FileSystem.h"

namespace {

// The size that the rectangles of the control definitions are laid out in; it is handed to
// SetTemplateSize.
constexpr int kTemplateWidth = 744;
constexpr int kTemplateHeight = 504;
// Window number that Back asks the shell to show.
constexpr int32_t kFunctionMenu = 16;

// Captions of window 22 that are texts of messages, not of controls.
enum ComposerCaption : int32_t { CAP_CANCELLED = 7, CAP_FAILED = 8, CAP_CHOOSE_FOLDER = 9 };

// Point sizes offered in the size box; OnTextLine turns the chosen text into a number with toInt.
const char* const kSizes[] = {"8", "9", "10", "11", "12", "13", "14", "16", "18", "20", "22", "24", "26", "28", "36"};
constexpr int kInitialSize = 2;  // "10"
// Selected at startup when the font list has it; otherwise the first face is selected.
const QString kPreferredFace = QStringLiteral("MS UI Gothic");

// The frame sits inside the editing group; the group around the frame
// reaches 5 pixels beyond it to the sides and below and 10 above.
constexpr QPoint kFrameOffset(10, 20);
// Example: the frame sits at the edit group's corner (250,4) plus (10,20), that is (260,24); a
// 200x100 frame gives a group at (255,14) of 210x115.
constexpr QMargins kFrameGroupMargins(5, 10, 5, 5);

// How a control follows a change of the window's size.
enum class Follow { Stay, DownAndWider, Grow, Down };
// Pairs a control id with the way LayoutChild moves it.
struct LayoutRule {
  int id;
  Follow follow;
};
// Example of a window grown by 40 wide and 30 high: a text line at (270,306) of 444x26 moves to
// (270,336) and becomes 484x26, while Grow only enlarges the edit group and Down only moves the
// control by 30.
const LayoutRule kLayoutRules[] = {
    {CLogoDlg::kFolderTitle.id, Follow::Stay},     {CLogoDlg::kLogos.id, Follow::Stay},
    {CLogoDlg::kFolder.id, Follow::Stay},          {CLogoDlg::kFrame.id, Follow::Stay},
    {CLogoDlg::kFrameGroup.id, Follow::Stay},      {CLogoDlg::kTexts[0].id, Follow::DownAndWider},
    {CLogoDlg::kTexts[1].id, Follow::DownAndWider}, {CLogoDlg::kTexts[2].id, Follow::DownAndWider},
    {CLogoDlg::kFontGroup.id, Follow::DownAndWider}, {CLogoDlg::kEditGroup.id, Follow::Grow},
    {CLogoDlg::kChangeFolder.id, Follow::Down},    {CLogoDlg::kFont.id, Follow::Down},
    {CLogoDlg::kSize.id, Follow::Down},            {CLogoDlg::kBold.id, Follow::Down},
    {CLogoDlg::kItalic.id, Follow::Down},          {CLogoDlg::kUnderline.id, Follow::Down},
};

// Without a logo object only Back, the picture list and the size and style
// controls stay usable.
const CControlDef* const kComposingControls[] = {&CLogoDlg::kLogos,    &CLogoDlg::kConvert,  &CLogoDlg::kPreview,
                                                 &CLogoDlg::kFont,     &CLogoDlg::kTexts[0], &CLogoDlg::kTexts[1],
                                                 &CLogoDlg::kTexts[2], &CLogoDlg::kChangeFolder};

// The style check boxes show a letter in their style instead of a text.
QIcon StyleIcon(const QString& letter, void (QFont::*style)(bool)) {
  // A 20x20 transparent pixmap with a 15-pixel font, so that one letter fits inside the check box
  // icon.
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QFont font = painter.font();
  font.setPixelSize(15);
  (font.*style)(true);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
  return QIcon(pixmap);
}

// Runs `action` whenever the watched widget gets the keyboard focus.
class FocusWatcher : public QObject {
 public:
  // Parented to the watched widget, so the watcher is deleted together with it.
  FocusWatcher(QWidget* watched, std::function<void()> action) : QObject(watched), m_action(std::move(action)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) m_action();
    // The event is never consumed, so the line edit still receives its focus.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> m_action;
};

}  // namespace

// The picture folder comes from the context before any list is filled, and the controls exist
// before their captions are bound.
CLogoDlg::CLogoDlg(const CScreenContext& context, int32_t windowNumber)
    : CEcrDialog(context, kTemplateId, windowNumber), m_strPictureFolder(context.strBmpPath) {
  BuildControls();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  setWindowTitle(Context().strTitle);
  for (const CControlDef* def : {&kChangeFolder, &kConvert, &kPreview, &kBack, &kFolderTitle, &kEditGroup})
    BindCaption(*def);
  FillFontList();
  ShowPictureFolder();
  FillLogoList();
  // Without logos the picture list is never filled and the frame keeps its unsized default.
  if (m_logos.empty()) {
    EnableComposing(false);
  } else {
    FillPictureList();
    m_pLogos->setCurrentIndex(0);
    // Called by hand because the signal is connected only afterwards; this sizes the frame for the
    // first logo.
    OnLogoSelected(0);
  }
  connect(m_pLogos, &QComboBox::currentIndexChanged, this, &CLogoDlg::OnLogoSelected);
  QFont labelFont(QStringLiteral("Arial"));
  labelFont.setPixelSize(11);
  m_pFolder->setFont(labelFont);
}

void CLogoDlg::BuildControls() {
  m_pLogos = PlaceControl<QComboBox>(this, kLogos);
  PlaceControl<QLabel>(this, kFolderTitle);
  m_pFolder = PlaceControl<QLabel>(this, kFolder);
  m_pFolder->setWordWrap(true);
  m_pPictures = PlaceControl<QListWidget>(this, kPictures);
  connect(m_pPictures, &QListWidget::currentRowChanged, this, &CLogoDlg::OnPictureSelected);
  connect(PlaceControl<QPushButton>(this, kChangeFolder), &QPushButton::clicked, this, &CLogoDlg::OnChangeFolder);

  PlaceControl<QGroupBox>(this, kEditGroup);
  m_pFrameGroup = PlaceControl<QGroupBox>(this, kFrameGroup);
  // The frame's definition has no rectangle: it is placed from the edit group's corner and sized
  // later by OnLogoSelected.
  m_pFrame = PlaceControl<CLogoFrame>(this, kFrame, CLogoFrame::Empty::White);
  m_pFrame->move(kEditGroup.rect.topLeft() + kFrameOffset);
  FitFrameGroup();
  for (int line = 0; line < kTextLines; ++line) {
    // The labels are children of the frame, so rendering the frame in Composition draws the texts
    // too.
    m_apLabels[line] = PlaceControl<CStaticEx>(m_pFrame, kLabels[line]);
    m_apLabels[line]->Place(kLabelOffsets[line]);
  }
  BuildFontControls();
  BuildButtons();
}

void CLogoDlg::BuildFontControls() {
  PlaceControl<QGroupBox>(this, kFontGroup);
  m_pFonts = PlaceControl<QComboBox>(this, kFont);
  m_pSizes = PlaceControl<QComboBox>(this, kSize);
  for (const char* size : kSizes) m_pSizes->addItem(QString::fromLatin1(size));
  // Index 2 of the sizes, "10".
  m_pSizes->setCurrentIndex(kInitialSize);
  m_pBold = PlaceControl<QCheckBox>(this, kBold);
  m_pBold->setIcon(StyleIcon(QStringLiteral("B"), &QFont::setBold));
  m_pItalic = PlaceControl<QCheckBox>(this, kItalic);
  m_pItalic->setIcon(StyleIcon(QStringLiteral("I"), &QFont::setItalic));
  m_pUnderline = PlaceControl<QCheckBox>(this, kUnderline);
  m_pUnderline->setIcon(StyleIcon(QStringLiteral("U"), &QFont::setUnderline));
  for (int line = 0; line < kTextLines; ++line) {
    m_apTexts[line] = PlaceControl<QLineEdit>(this, kTexts[line]);
    connect(m_apTexts[line], &QLineEdit::textChanged, this, [this, line] { OnTextLine(line); });
    // Both a text change and getting the focus restyle the line, so a new font reaches a line that
    // is focused without being edited.
    new FocusWatcher(m_apTexts[line], [this, line] { OnTextLine(line); });
  }
}

void CLogoDlg::BuildButtons() {
  const std::pair<const CControlDef*, void (CLogoDlg::*)()> handlers[] = {
      {&kPreview, &CLogoDlg::OnPreview}, {&kConvert, &CLogoDlg::OnConvert}, {&kBack, &CLogoDlg::OnBack}};
  for (const auto& [def, handler] : handlers) {
    auto* button = PlaceControl<QPushButton>(this, *def);
    // No button becomes the default when it gets the focus; Back is the only default, so Enter
    // triggers Back.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, handler);
  }
  ControlOf<QPushButton>(this, kBack)->setDefault(true);
}

void CLogoDlg::FillFontList() {
  for (const QString& face : QFontDatabase::families(QFontDatabase::Latin))
    if (m_pFonts->findText(face, Qt::MatchFixedString) < 0) m_pFonts->addItem(face);
  const int preferred = m_pFonts->findText(kPreferredFace);
  m_pFonts->setCurrentIndex(preferred >= 0 ? preferred : 0);
}

void CLogoDlg::FillLogoList() {
  CModelLibrary* library = Context().pLibrary;
  // Without a library the logo list stays empty and the constructor disables composing.
  if (!library) return;
  // FindLogos is given the number of data items and an accessor by index to walk the library.
  m_logos = FindLogos(library->GetEcrDataCount(), [library](int index) { return library->GetEcrDataFromIndex(index); });
  for (CEcrGraphic* logo : m_logos) {
    const stTable_t* table = logo->GetTable(0);
    // The combo items are added in the order of m_logos, so a combo index also indexes m_logos;
    // the caption is looked up by the table's id, with the table's own caption as fallback, or the
    // logo's name when it has no table.
    m_pLogos->addItem(table ? Context().CaptionText(WND_TABLE_CAPTIONS, static_cast<int32_t>(table->uId),
                                                    table->szCaption)
                            : QString::fromStdWString(logo->m_strName));
  }
}

void CLogoDlg::FillPictureList() {
  m_pPictures->clear();
  for (const std::wstring& name : PictureNames(m_strPictureFolder))
    m_pPictures->addItem(QString::fromStdWString(name));
}

void CLogoDlg::ShowPictureFolder() { m_pFolder->setText(QString::fromStdWString(m_strPictureFolder)); }

void CLogoDlg::EnableComposing(bool enabled) {
  // Controls are found again by their ids, since only some of them are kept as members.
  for (const CControlDef* def : kComposingControls) FindControl(this, def->id)->setEnabled(enabled);
}

CEcrGraphic* CLogoDlg::SelectedLogo() const {
  const int index = m_pLogos->currentIndex();
  // An empty combo reports -1, so null is returned and the handlers do nothing.
  return index >= 0 && index < static_cast<int>(m_logos.size()) ? m_logos[index] : nullptr;
}

// The model or the data folder may have changed the title.
void CLogoDlg::OnRefreshWindow() {
  setWindowTitle(Context().strTitle);
  CEcrDialog::OnRefreshWindow();
}

// dx and dy are the change of the window's size; 1 is returned for every control of the rules,
// even one that stays, and 0 for every other control.
int CLogoDlg::LayoutChild(QWidget* control, int dx, int dy) {
  const int id = ControlIdOf(control);
  for (const LayoutRule& rule : kLayoutRules) {
    if (rule.id != id) continue;
    const QRect place = control->geometry();
    switch (rule.follow) {
      case Follow::Stay: break;
      case Follow::DownAndWider: control->setGeometry(place.adjusted(0, dy, dx, dy)); break;
      case Follow::Grow: control->setGeometry(place.adjusted(0, 0, dx, dy)); break;
      case Follow::Down: control->move(place.topLeft() + QPoint(0, dy)); break;
    }
    return 1;
  }
  return 0;
}

void CLogoDlg::OnLogoSelected(int index) {
  if (index < 0 || index >= static_cast<int>(m_logos.size())) return;
  // Only the frame and its group follow the logo's size; the labels keep their offsets inside the
  // frame.
  m_pFrame->resize(LogoSize(*m_logos[index]));
  FitFrameGroup();
}

void CLogoDlg::FitFrameGroup() { m_pFrameGroup->setGeometry(m_pFrame->geometry().marginsAdded(kFrameGroupMargins)); }

void CLogoDlg::OnPictureSelected() {
  QListWidgetItem* picture = m_pPictures->currentItem();
  QImage background;
  // A missing item or a file that does not load leaves the image null, and the frame then shows
  // plain white.
  if (picture)
    background.load(QString::fromStdWString(platform::ResolveInFolder(m_strPictureFolder, picture->text().toStdWString())));
  m_pFrame->SetPicture(background);
}

void CLogoDlg::OnChangeFolder() {
  // The picture list is disabled while the folder chooser is open and enabled again whether or not
  // a folder was chosen.
  m_pPictures->setEnabled(false);
  const QString chosen = ChooseFolder(this, Caption(CAP_CHOOSE_FOLDER, L"Select Bitmap Folder"),
                                      QString::fromStdWString(m_strPictureFolder));
  // An empty result means the chooser was cancelled, and the folder stays as it was.
  if (!chosen.isEmpty()) {
    m_strPictureFolder = chosen.toStdWString();
    Context().Post(new CSetPictureFolderEvent(m_strPictureFolder));
    FillPictureList();
    ShowPictureFolder();
  }
  m_pPictures->setEnabled(true);
}

// Font, size and style reach a line's label at its next text change or focus.
void CLogoDlg::OnTextLine(int line) {
  // Example: face from the font box, "12" in the size box gives 12 points, and the three check
  // boxes set bold, italic and underline; only this line's label is changed.
  QFont font(m_pFonts->currentText());
  font.setPointSize(m_pSizes->currentText().toInt());
  font.setBold(m_pBold->isChecked());
  font.setItalic(m_pItalic->isChecked());
  font.setUnderline(m_pUnderline->isChecked());
  m_apLabels[line]->SetTextAndFont(m_apTexts[line]->text(), font);
}

QImage CLogoDlg::Composition() const {
  // The image has the frame's size, that is the logo's size; an empty size gives a null image,
  // which is returned as it is.
  QImage composed(m_pFrame->size(), QImage::Format_RGB32);
  if (composed.isNull()) return composed;
  composed.fill(Qt::white);
  // The frame paints white and its picture, and the labels are rendered on top as its children.
  m_pFrame->render(&composed);
  return OneBitComposition(composed);
}

void CLogoDlg::OnConvert() {
  CEcrGraphic* logo = SelectedLogo();
  if (!logo) return;
  std::wstring outputName;
  const uint32_t result = ConvertComposition(*logo, outputName);
  // Only codes inside the converter's success range open the viewer; every other code, the cancel
  // included, goes to ReportFailure.
  if (IsConversionSuccess(result))
    RunViewer(*logo, outputName);
  else
    ReportFailure(result);
}

// The lock comes first: while another conversion runs, its input picture in
// a shared picture folder must not be overwritten or removed.
uint32_t CLogoDlg::ConvertComposition(CEcrGraphic& logo, std::wstring& outputName) {
  // When this object is destroyed, a converter still running is sent the close request and waited
  // for.
  CLogoConversion conversion;
  // Another conversion holds the lock: LOGO_CONVERT_BUSY is returned before the shared input file
  // is touched.
  if (!conversion.Reserve()) return conversion.Result();
  const QString input = QString::fromStdWString(platform::JoinPath(m_strPictureFolder, kPictraInputName));
  const QImage dots = Composition();
  // Nothing is started when the composition cannot be drawn or written.
  if (dots.isNull() || !dots.save(input, "BMP")) return LOGO_CONVERT_NO_BITMAP;
  LogoConversionRequest request;
  request.strConverter = Context().strPictra;
  request.strPictureFolder = m_strPictureFolder;
  // With no picture selected the converter gets kNoPictureName.
  request.strPictureName = m_pPictures->currentItem() ? m_pPictures->currentItem()->text().toStdWString() : kNoPictureName;
  request.strLogoCode = logo.m_strCode;
  std::copy(std::begin(logo.m_anPictraParam), std::end(logo.m_anPictraParam), request.anParams);
  // Modal: it returns only after the converter has ended or failed to start, so the result is
  // known afterwards.
  CPictraCnvDlg(Context(), conversion, request, this).DoModal();
  // The input file is removed after every run, while the lock is still held.
  QFile::remove(input);
  outputName = conversion.OutputName();
  return conversion.Result();
}

void CLogoDlg::ReportFailure(uint32_t result) {
  // Example: LOGO_CONVERT_NO_BITMAP shows the failure text followed by "CODE:f0040000 H", eight
  // lowercase hex digits padded with zeros.
  const QString text = result == PICTRA_CANCELLED
                           ? Caption(CAP_CANCELLED, L"It canceled")
                           : QStringLiteral("%1\n CODE:%2 H")
                                 .arg(Caption(CAP_FAILED, L"Convert Fail"))
                                 .arg(result, 8, 16, QLatin1Char('0'));
  EcrMessageBox(this, text, MsgButtons::Ok, MsgIcon::NoIcon);
}

void CLogoDlg::RunViewer(CEcrGraphic& logo, const std::wstring& initialFile) {
  // Modal; an empty initial file, as Preview passes, matches the first entry, the register's logo
  // file.
  CPictraViewDlg(Context(), logo, m_strPictureFolder, initialFile, this).DoModal();
}

void CLogoDlg::OnPreview() {
  if (CEcrGraphic* logo = SelectedLogo()) RunViewer(*logo, std::wstring());
}

// Back does not close the dialog here; the shell is asked to show the function menu window.
void CLogoDlg::OnBack() { Context().Post(new CShowWindowEvent(kFunctionMenu)); }

QString CLogoDlg::Caption(int32_t caption, const wchar_t* fallback) const {
  // Captions are read from this window's number, with the given text used when none is set.
  return Context().CaptionText(kWindowNumber, caption, fallback);
}
