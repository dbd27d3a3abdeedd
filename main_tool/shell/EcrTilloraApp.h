// The application object: owns for the whole run the settings, the caption
// manager, the binding of the model library and the one screen on display.
// Screens never call each other: they post the typed events of
// widgets/UmEvents.h here, and only the handlers here change the settings;
// the current screen hears of changes through CRefreshWindowEvent. Every
// screen gets what it uses as a CScreenContext made by ScreenContext().
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "common/CaptionMgr.h"
#include "common/ModelLibrary.h"
#include "main_tool/shell/ToolConfig.h"
#include "main_tool/widgets/ScreenContext.h"
#include "main_tool/widgets/ScreenRegistry.h"

class CEcrTilloraApp : public QObject {
  Q_OBJECT
 public:
  // Program load: the library binding starts on its defaults, then the
  // caption manager, then the settings from Tillora.ini in the current
  // directory and the model list, then the caption-manager cell.
  CEcrTilloraApp();
  // Destroys the caption manager (writing its cache), then frees the library.
  ~CEcrTilloraApp() override;
  CEcrTilloraApp(const CEcrTilloraApp&) = delete;
  CEcrTilloraApp& operator=(const CEcrTilloraApp&) = delete;

  // Start, message loop, exit; returns the loop's exit code.
  int Run();
  // Binds the last used model and shows the model selection.
  void Start();
  // After the loop: closes the screen, saves the settings, drops the cell.
  void Exit();

  CToolConfig& Config() { return *m_pConfig; }
  // What a screen created now gets: the settings as they are, the library
  // session, the caption manager and the registry.
  CScreenContext ScreenContext();
  CModelLibrary& Library() { return m_library; }
  const CModelLibrary& Library() const { return m_library; }
  CCaptionMgr& CaptionManager() { return m_captionMgr; }
  CScreenRegistry& Screens() { return m_screens; }
  QWidget* CurrentWindow() const { return m_pCurrent; }
  bool CurrentIsLibraryWindow() const { return m_bLibraryWindow; }

  // The handlers of the UM_ messages, also called directly where the
  // program's sequence says so. Those that change a setting store it here.
  void ShowWindow(int32_t windowNumber);
  void AskExit();
  // The current screen's consent to go (it may ask about unsaved work).
  bool MayLeaveCurrentWindow();
  // The model chosen by name: stored, then its library bound.
  void SelectModel(const std::wstring& modelName, const std::wstring& libraryPath);
  void ChangeModel(const std::wstring& libraryPath);
  void ChangeLanguage(const std::wstring& language);
  void ChangeDataFolder(const std::wstring& folder);
  void SetPortNo(int32_t portNo);
  void ChangePictureFolder(const std::wstring& folder);
  void ReloadData(int32_t kind, int32_t number);

 protected:
  bool event(QEvent* event) override;

 private:
  enum class CloseMode { Now, AfterHandlers };
  void CloseCurrentWindow(CloseMode mode);
  void RefreshCurrentWindow();
  void ResetAndAttach(CEcrData* data);

  // Declared first so that it outlives the library, which keeps its address.
  CCaptionManagerBase* m_pCaptionCell = nullptr;
  CModelLibrary m_library;
  CCaptionMgr m_captionMgr;
  std::unique_ptr<CToolConfig> m_pConfig;
  std::wstring m_strIniPath;
  CScreenRegistry m_screens;
  QPointer<QWidget> m_pCurrent;
  bool m_bLibraryWindow = false;
};
