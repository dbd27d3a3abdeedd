/*
 * Builds the model selection screen: a title, two pictures, a model list, a language list and a
 * Select button. Choosing a model posts the model to the application, refills the language list
 * from that model's caption files and posts the chosen language. Select posts a request for the
 * function menu when a library is loaded, and warns otherwise. The lists are filled from the
 * context given at creation; a refresh only renews the window title.
 */
#include "main_tool/shell/EcrTilloraDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "common/ModelLibrary.h"
#include "main_tool/widgets/CaptionFont.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/PictureFrame.h"
#include "main_tool/widgets/UmEvents.h"
#include "platform/FileSystem.h"

namespace {

constexpr int32_t kFunctionMenu = 16;
constexpr int kTemplateWidth = 560;
constexpr int kTemplateHeight = 380;

// Bold 28-pixel "MS UI Gothic" of the Swiss family in the ANSI character set.
S_LOGFONT TitleFont() {
  S_LOGFONT logFont;
  logFont.lfHeight = 28;
  logFont.lfWeight = 700;
  logFont.lfPitchAndFamily = FF_SWISS;
  SetFaceName(logFont, QStringLiteral("MS UI Gothic"));
  return logFont;
}

// The language of a caption file name "<model>_<language>.Cap": what follows
// the last "_", upper-cased, without ".CAP"; empty when there is no "_".
QString LanguageOfCaptionFile(const std::wstring& path) {
  // For example, "ABC_en.Cap" gives "en.Cap", then "EN.CAP", then "EN"; upper-casing first lets
  // ".cap" be removed as well.
  const QString name = QString::fromStdWString(platform::FileNameOf(path));
  const int underscore = name.lastIndexOf(QLatin1Char('_'));
  if (underscore < 0) return QString();
  return name.mid(underscore + 1).toUpper().remove(QStringLiteral(".CAP"));
}

// Where a sorted list box would put `name`: letters compared ignoring case.
int SortedPosition(const QComboBox* list, const QString& name) {
  int position = 0;
  // Stops after every item that compares less than or equal to the name, so equal names go after
  // existing ones. For example, with "a" and "C" listed, "b" goes to position 1.
  while (position < list->count() && QString::compare(list->itemText(position), name, Qt::CaseInsensitive) <= 0)
    ++position;
  return position;
}

void SelectByPrefix(QComboBox* list, const std::wstring& prefix) {
  // The match ignores case; with no match, the first item is selected.
  const int found = list->findText(QString::fromStdWString(prefix), Qt::MatchStartsWith);
  list->setCurrentIndex(found >= 0 ? found : 0);
}

}  // namespace

CEcrTilloraDlg::CEcrTilloraDlg(const CScreenContext& context) : CEcrDialog(context, kTemplateId, kWindowNumber) {
  // The model list is filled before the language list because the languages are looked up from the
  // model currently selected.
  BuildControls();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  setWindowTitle(Context().strTitle);
  BindCaption(kSelect);
  FillModelList();
  FillLanguageList();
  m_pToolTitle->setText(QString::fromStdWString(Context().strToolName));
  LoadPictures();
}

void CEcrTilloraDlg::BuildControls() {
  m_pToolTitle = PlaceControl<QLabel>(this, kToolTitle);
  m_pToolTitle->setAlignment(Qt::AlignCenter);
  m_pToolTitle->setFont(FontFromLogFont(TitleFont()));
  m_pLogo = PlaceControl<CPictureFrame>(this, kLogoPicture);
  m_pEcr = PlaceControl<CPictureFrame>(this, kEcrPicture);

  PlaceControl<QLabel>(this, kModelLabel);
  m_pModels = PlaceControl<QComboBox>(this, kModelList);
  PlaceControl<QLabel>(this, kLanguageLabel);
  m_pLanguages = PlaceControl<QComboBox>(this, kLanguageList);
  m_pSelect = PlaceControl<QPushButton>(this, kSelect);
  m_pSelect->setDefault(true);

  connect(m_pModels, &QComboBox::activated, this, &CEcrTilloraDlg::OnModelChosen);
  connect(m_pLanguages, &QComboBox::activated, this, &CEcrTilloraDlg::OnLanguageChosen);
  connect(m_pSelect, &QPushButton::clicked, this, &CEcrTilloraDlg::OnSelect);
}

void CEcrTilloraDlg::OnRefreshWindow() {
  setWindowTitle(Context().strTitle);  // the model may have changed since opening
  CEcrDialog::OnRefreshWindow();
}

// The size arguments are ignored: every child is centred.
int CEcrTilloraDlg::LayoutChild(QWidget* control, int, int) { return CentreChild(control); }

void CEcrTilloraDlg::FillModelList() {
  for (const auto& model : Context().mapModels) {
    const QString name = QString::fromStdWString(model.first);
    m_pModels->insertItem(SortedPosition(m_pModels, name), name);
  }
  SelectByPrefix(m_pModels, Context().strModel);
}

void CEcrTilloraDlg::FillLanguageList() {
  m_pLanguages->clear();
  const auto& models = Context().mapModels;
  auto model = models.find(m_pModels->currentText().toStdWString());
  if (model == models.end()) return;
  // Caption files are looked for as "<base name>_*.Cap" in the caption folder.
  const std::wstring pattern = CModelLibrary::ModelBaseName(model->second) + L"_*.Cap";
  bool matched = false;
  for (const std::wstring& path : platform::FindFiles(Context().strCapPath, pattern)) {
    matched = true;
    const QString language = LanguageOfCaptionFile(path);
    if (!language.isEmpty()) m_pLanguages->addItem(language);
  }
  // A language is selected only when some caption file was found, even if none of those files
  // yielded a language.
  if (matched) SelectByPrefix(m_pLanguages, Context().strLanguage);
}

void CEcrTilloraDlg::LoadPictures() {
  m_pEcr->LoadPicture(QString::fromStdWString(Context().strEcrBmp));
  m_pLogo->LoadPicture(QString::fromStdWString(Context().strLogoBmp));
}

void CEcrTilloraDlg::OnModelChosen() {
  const auto& models = Context().mapModels;
  auto model = models.find(m_pModels->currentText().toStdWString());
  // The model is only posted here; the application binds its library after this handler has
  // returned.
  if (model != models.end()) Context().Post(new CSetModelEvent(model->first, model->second));
  FillLanguageList();
  // Posts the language that the refilled list now shows, or, when the list is empty, resets the
  // button text.
  OnLanguageChosen();
}

void CEcrTilloraDlg::OnLanguageChosen() {
  // An index of -1 means the list has no languages.
  if (m_pLanguages->currentIndex() < 0) {
    m_pSelect->setText(QStringLiteral("Select(&S)"));
    return;
  }
  Context().Post(new CSetLanguageEvent(m_pLanguages->currentText().toStdWString()));
}

void CEcrTilloraDlg::OnSelect() {
  // The Select button checks the library the context reports now; when none is loaded, the screen
  // stays and only a warning is shown.
  if (Context().LibraryLoaded()) {
    Context().Post(new CShowWindowEvent(kFunctionMenu));
    return;
  }
  EcrMessageBox(this, QStringLiteral("System DLL of selected ECR was not able to be read"), MsgButtons::Ok,
                MsgIcon::Warning);
}
