/*
 * Ties the settings, the caption manager and the model library to the one screen on display, and
 * carries out the requests that screens post as typed events. event() passes each request to a
 * handler. Handlers that change a setting write it into the configuration, rebind or reset library
 * data where needed, and then send the current screen a refresh event with a fresh context.
 * ShowWindow first gets the current screen's consent, then builds the next screen, from the
 * library first and from the registry otherwise, places it over the old one and only then closes
 * the old one. Start must run before the message loop and Exit after it.
 */
#include "main_tool/shell/EcrTilloraApp.h"

#include <QApplication>
#include <QScreen>

#include "common/CaptionCell.h"
#include "main_tool/shell/Screens.h"
#include "main_tool/widgets/CaptionFont.h"
#include "main_tool/widgets/EcrDialog.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/UmEvents.h"

namespace {

constexpr int32_t kModelSelectionWindow = 1;
// The registry is asked only for numbers from 1 to this one; the library is tried first for any
// number.
constexpr int32_t kLastWindowNumber = 26;  // 26: the sales history
constexpr int32_t kOptionTablesWindow = 4;

// The library hands back windows as untyped pointers; they are taken to be widgets.
QWidget* AsWidget(void* window) { return static_cast<QWidget*>(window); }

// Where a screen goes that takes the place of `previous`: the same place and
// size, grown to the size the screen needs to be of use as far as the
// available area allows, and moved back into that area where it grew out.
QRect TakeOverGeometry(const QWidget& previous, const QWidget& next) {
  // Only CEcrDialog screens report a useful size, so any other screen keeps the previous place
  // unchanged.
  const auto* screen = qobject_cast<const CEcrDialog*>(&next);
  QRect place = previous.geometry();
  // expandedTo leaves the size alone when the place is already at least as wide and as high as
  // needed. For example, a 600x400 place with a useful size of 500x450 expands to 600x450, so it
  // must grow.
  if (!screen || place.size().expandedTo(screen->UsefulSize()) == place.size()) return place;
  // These margins are the window frame on each side, so the room below is the client area that
  // still fits on the screen once the same frame is added.
  const QMargins frame(place.left() - previous.frameGeometry().left(), place.top() - previous.frameGeometry().top(),
                       previous.frameGeometry().right() - place.right(),
                       previous.frameGeometry().bottom() - place.bottom());
  const QRect room = previous.screen()->availableGeometry().marginsRemoved(frame);
  // Growth is capped by the room and never shrinks the place. For example, a useful size of
  // 1000x800 in a 900x700 room becomes 900x700, and a 600x400 place grows to 900x700.
  place.setSize(place.size().expandedTo(screen->UsefulSize().boundedTo(room.size())));
  // Right and bottom are corrected before left and top, so a place wider or taller than the room
  // ends up with its top-left corner inside the room.
  if (place.right() > room.right()) place.moveRight(room.right());
  if (place.bottom() > room.bottom()) place.moveBottom(room.bottom());
  if (place.left() < room.left()) place.moveLeft(room.left());
  if (place.top() < room.top()) place.moveTop(room.top());
  return place;
}

}  // namespace

CEcrTilloraApp::CEcrTilloraApp()
    : m_pConfig(std::make_unique<CToolConfig>()), m_strIniPath(CToolConfig::PathInCurrentDirectory()) {
  m_pConfig->Load(m_strIniPath);
  // The cell holds the caption manager's address, and SetCaptionCell receives the cell's own
  // address, so emptying the cell in Exit is seen through that address.
  m_pCaptionCell = &m_captionMgr;
  SetCaptionCell(&m_pCaptionCell);
  RegisterScreens(m_screens);
}

CEcrTilloraApp::~CEcrTilloraApp() {
  CloseCurrentWindow(CloseMode::Now);  // only when Exit did not run
  SetCaptionCell(nullptr);
}

// Built anew on each call from the current settings, so a screen sees them as they were when it
// was created, until a refresh event brings a new context.
CScreenContext CEcrTilloraApp::ScreenContext() {
  const CToolConfig& config = *m_pConfig;
  CScreenContext context;
  context.pShell = this;
  context.pLibrary = &m_library;
  context.pCaptions = &m_captionMgr;
  context.pScreens = &m_screens;
  context.nLevel = config.m_nLevel;
  // Only the value 1 turns these flags on; any other stored value reads as off.
  context.bCaptionEdit = config.m_nCapEdit == 1;
  context.bAutoPopup = config.m_nAutoPopup == 1;
  context.strTitle = QStringLiteral("%1 - %2").arg(QString::fromStdWString(config.m_strEcrName),
                                                   QString::fromStdWString(config.m_strDataPath));
  context.strDataPath = config.m_strDataPath;
  context.strBmpPath = config.m_strBmpPath;
  context.strCapPath = config.m_strCapPath;
  context.strLanguage = config.m_strLanguage;
  context.strModel = config.m_strEcrName;
  context.mapModels = config.m_mapModels;
  context.strIniPath = m_strIniPath;
  context.strToolName = config.m_strToolName;
  context.strEcrBmp = config.m_strEcrBmp;
  context.strLogoBmp = config.m_strLogoBmp;
  context.strSendrix = config.m_strSendrix;
  context.nPortNo = config.m_nPortNo;
  context.nBaudRate = config.m_nBaudRate;
  context.strSAnime = config.m_strSAnime;
  context.strRAnime = config.m_strRAnime;
  context.strPictra = config.m_strPictra;
  context.strLogoAnim = config.m_strLogoAnim;
  return context;
}

int CEcrTilloraApp::Run() {
  Start();
  const int code = QApplication::exec();
  Exit();
  return code;
}

void CEcrTilloraApp::Start() {
  QCoreApplication::setApplicationName(QStringLiteral("EcrTillora"));
  QGuiApplication::setQuitOnLastWindowClosed(false);  // the program ends only through the exit question
  // The last used model is bound only when its name is in the model list; otherwise no library is
  // loaded, but the model selection is shown all the same.
  auto model = m_pConfig->m_mapModels.find(m_pConfig->m_strEcrName);
  if (model != m_pConfig->m_mapModels.end()) {
    m_pConfig->m_strSelectedLibrary = model->second;
    ChangeModel(model->second);
  }
  ShowWindow(kModelSelectionWindow);
}

void CEcrTilloraApp::Exit() {
  // Closes with Now because the loop has ended, and a deferred deletion would not be processed any
  // more.
  CloseCurrentWindow(CloseMode::Now);
  m_pConfig->Save(m_strIniPath);
  // The library keeps the cell's address; an empty cell tells it that the
  // caption manager is going.
  m_pCaptionCell = nullptr;
}

bool CEcrTilloraApp::event(QEvent* event) {
  // Each UM event type is tried in turn; anything else goes to QObject, and a handled event
  // reports true.
  if (const auto* show = UmEventCast<CShowWindowEvent>(event)) ShowWindow(show->WindowNumber());
  else if (UmEventCast<CAskExitEvent>(event)) AskExit();
  else if (const auto* folder = UmEventCast<CSetDataFolderEvent>(event)) ChangeDataFolder(folder->Folder());
  else if (const auto* pictures = UmEventCast<CSetPictureFolderEvent>(event)) ChangePictureFolder(pictures->Folder());
  else if (const auto* language = UmEventCast<CSetLanguageEvent>(event)) ChangeLanguage(language->Language());
  else if (const auto* model = UmEventCast<CSetModelEvent>(event)) SelectModel(model->ModelName(), model->LibraryPath());
  else if (const auto* reload = UmEventCast<CReloadDataEvent>(event)) ReloadData(reload->Kind(), reload->Number());
  else if (const auto* port = UmEventCast<CSetPortEvent>(event)) SetPortNo(port->PortNo());
  else return QObject::event(event);
  return true;
}

void CEcrTilloraApp::SetPortNo(int32_t portNo) {
  m_pConfig->m_nPortNo = portNo;
  RefreshCurrentWindow();  // the next transfer dialog opens on this port
}

void CEcrTilloraApp::ShowWindow(int32_t windowNumber) {
  if (m_pCurrent && !MayLeaveCurrentWindow()) return;
  // The library gets the number with EX_DIALOG_FLAG added. When consent is refused or nothing is
  // created, the current screen stays as it was.
  QWidget* created = AsWidget(m_library.CreateExDialog(windowNumber | EX_DIALOG_FLAG));
  const bool fromLibrary = created != nullptr;
  if (!created) {
    if (windowNumber < 1 || windowNumber > kLastWindowNumber) return;
    created = m_screens.CreateScreen(ScreenContext(), windowNumber);
    if (!created) return;
  }
  if (m_pCurrent) {
    // A maximized old screen gives a maximized successor; otherwise the successor takes over the
    // old geometry.
    if (m_pCurrent->isMaximized()) {
      created->showMaximized();
    } else {
      created->setGeometry(TakeOverGeometry(*m_pCurrent, *created));
      created->showNormal();
    }
    // The new screen is shown before the old one closes, so a window is on display throughout.
    CloseCurrentWindow(CloseMode::AfterHandlers);
  } else {
    created->show();
  }
  created->activateWindow();
  m_pCurrent = created;
  m_bLibraryWindow = fromLibrary;
}

void CEcrTilloraApp::CloseCurrentWindow(CloseMode mode) {
  if (!m_pCurrent) return;
  QWidget* closing = m_pCurrent;
  // The pointer is cleared before freeing, so anything that runs during the deletion sees no
  // current screen.
  m_pCurrent = nullptr;
  if (m_bLibraryWindow) {
    // A window from the library always goes back to the library, whatever the mode.
    m_library.DeleteExDialog(closing);
  } else if (mode == CloseMode::Now) {
    delete closing;
  } else {
    // The screen may be inside one of its own handlers (a button that asked
    // for its replacement): hide it now, free it once that has returned.
    closing->hide();
    closing->deleteLater();
  }
  m_bLibraryWindow = false;
}

void CEcrTilloraApp::AskExit() {
  const QString question = CaptionTextOf(&m_captionMgr, 0, 1, L"Do you really want to exit?");
  // The program exits only after Yes and the screen's consent; exec then returns into Run, which
  // calls Exit.
  if (EcrMessageBox(m_pCurrent, question, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes &&
      MayLeaveCurrentWindow())
    QCoreApplication::exit(0);
}

bool CEcrTilloraApp::MayLeaveCurrentWindow() {
  // Screens that are not CEcrDialog, such as library windows, are left without asking.
  auto* screen = qobject_cast<CEcrDialog*>(m_pCurrent);
  return !screen || screen->ConfirmLeave();
}

void CEcrTilloraApp::SelectModel(const std::wstring& modelName, const std::wstring& libraryPath) {
  m_pConfig->m_strSelectedLibrary = libraryPath;
  m_pConfig->m_strEcrName = modelName;
  ChangeModel(libraryPath);
}

void CEcrTilloraApp::ChangeModel(const std::wstring& libraryPath) {
  // A library window on display is replaced by the model selection before the library is loaded
  // anew.
  if (m_bLibraryWindow) ShowWindow(kModelSelectionWindow);
  // When loading fails, nothing else is bound: the caption file and the data folder stay as they
  // were.
  if (!m_library.Load(libraryPath, kNoExportRequired)) return;
  m_library.SetGClassAddr(m_pConfig.get(), &m_pCaptionCell);
  const std::wstring baseName = CModelLibrary::ModelBaseName(libraryPath);
  m_captionMgr.OpenCaptionFile(m_pConfig->m_strCapPath.c_str(), baseName.c_str(), m_pConfig->m_strLanguage.c_str());
  m_captionMgr.LoadCharTable(m_pConfig->m_strCapPath.c_str(), baseName.c_str());
  m_library.SetEcrFolder(m_pConfig->m_strDataPath.c_str());
}

void CEcrTilloraApp::ChangeLanguage(const std::wstring& language) {
  m_pConfig->m_strLanguage = language;
  auto model = m_pConfig->m_mapModels.find(m_pConfig->m_strEcrName);
  // When the current model is not in the list, an empty path gives the base name.
  const std::wstring baseName =
      CModelLibrary::ModelBaseName(model != m_pConfig->m_mapModels.end() ? model->second : std::wstring());
  m_captionMgr.OpenCaptionFile(m_pConfig->m_strCapPath.c_str(), baseName.c_str(), language.c_str());
  // The option texts come from the caption file: read them anew.
  ResetAndAttach(m_library.GetEcrDataFromWndNo(kOptionTablesWindow));
  RefreshCurrentWindow();
}

void CEcrTilloraApp::ChangeDataFolder(const std::wstring& folder) {
  m_pConfig->m_strDataPath = folder;
  m_library.SetEcrFolder(folder.c_str());
  RefreshCurrentWindow();
}

void CEcrTilloraApp::ChangePictureFolder(const std::wstring& folder) {
  m_pConfig->m_strBmpPath = folder;
  RefreshCurrentWindow();
}

void CEcrTilloraApp::ReloadData(int32_t kind, int32_t number) {
  CEcrData* data = nullptr;
  // The kind decides how the number is looked up; an unknown kind or missing data does nothing and
  // sends no refresh.
  if (kind == CReloadDataEvent::ByWindowNumber) data = m_library.GetEcrDataFromWndNo(number);
  else if (kind == CReloadDataEvent::ByIndex) data = m_library.GetEcrDataFromIndex(number);
  else return;
  if (!data) return;
  ResetAndAttach(data);
  RefreshCurrentWindow();
}

void CEcrTilloraApp::ResetAndAttach(CEcrData* data) {
  // The object forgets what it read and looks at its file again.
  if (!data) return;
  // The reset comes first, so setting the folder afterwards makes the object read from the
  // configured data path.
  data->Reset();
  data->SetFolder(m_pConfig->m_strDataPath.c_str());
}

void CEcrTilloraApp::RefreshCurrentWindow() {
  if (!m_pCurrent) return;
  CRefreshWindowEvent refresh(ScreenContext());
  // sendEvent delivers the refresh synchronously, so the screen has updated by the time this
  // returns.
  QCoreApplication::sendEvent(m_pCurrent, &refresh);
}
