// The shell as the user meets it: start-up, model and language choice, the
// window switch, the exit question, the function menu.
#include <gtest/gtest.h>

#include <functional>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/Profile.h"
#include "main_tool/logo/LogoDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "main_tool/shell/EcrTilloraDlg.h"
#include "main_tool/shell/SelectDlg.h"
#include "main_tool/tests/PartialModelLibrary.h"
#include "testing/qt/QtTestSupport.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/PictureFrame.h"
#include "main_tool/widgets/UmEvents.h"
#include "platform/DynamicLibrary.h"
#include "platform/TextCodec.h"

namespace {

// Converts to UTF-8 because the settings and model-list files below are written as narrow text.
std::string Narrow(const std::wstring& text) { return platform::WideToUtf8(text); }

class Shell : public testing::Test {
 protected:
  void SetUp() override { EnsureQApplication(); }
  // Clears any folder-chooser answer a test installed, so it cannot answer a later test's chooser.
  void TearDown() override { SetFolderChooserHook(nullptr); }

  // The settings file and the model list with the partial test library as "Test".
  void UsePartialLibrary(const std::string& extraDefault = std::string()) {
    // Each line of Ecr.lst maps a model name to its library path. "Test" is added after the ARVO
    // entry and points at the partial library.
    work.Write("Ecr.lst", "ARVO-5X Ver1.00=./Arvodll.so\nTest=" + Narrow(PartialLibraryPath()) + "\n");
    // EcrName=Test makes the start load the partial library. `extraDefault` is appended inside the
    // same DEFAULT section.
    work.Write("Tillora.ini", "[DEFAULT]\nEcrName=Test\n" + extraDefault);
  }

  TestLibraryState* PartialState() {
    // The library is loaded once per process: the same state the shell sees.
    static platform::CDynamicLibrary library;
    if (!library.IsOpen()) library.Open(PartialLibraryPath());
    // Looks up TestLibraryStateOf on every call and calls it through a cast to a no-argument
    // function returning the state pointer. Counters are therefore read at the moment the test
    // asks.
    return reinterpret_cast<TestLibraryState* (*)()>(library.Symbol("TestLibraryStateOf"))();
  }

  template <typename Control>
  Control* ControlOf(CEcrTilloraApp& app, const CControlDef& def) {
    // The `::` qualifier reaches the global helper of the same name; unqualified, the name would
    // resolve to this member template.
    return ::ControlOf<Control>(app.CurrentWindow(), def);
  }

  WorkingFolder work;
};

TEST_F(Shell, StartsWithDefaultsAndWritesTheSettingsAtExit) {
  MessageBoxRecorder answers(MsgAnswer::Yes);
  // Starting at -1 tells a loop that never returned apart from one that returned 0.
  int code = -1;
  {
    // The app lives in its own block so that it is gone before Tillora.ini is read back below.
    CEcrTilloraApp app;
    app.Start();
    // Neither Ecr.lst nor Tillora.ini is written in this test, so what is checked here is the
    // start without settings: the ARVO model and ./Data.
    EXPECT_EQ(app.Library().LoadedPath(), L"./Arvodll.so");
    auto* dialog = qobject_cast<CEcrTilloraDlg*>(app.CurrentWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ARVO-5X Ver1.00 - ./Data"));
    EXPECT_EQ(ControlOf<QComboBox>(app, CEcrTilloraDlg::kModelList)->currentText(), QStringLiteral("ARVO-5X Ver1.00"));
    // The zero-delay timer posts the exit question only once exec's loop is running. The Yes
    // answer then ends that loop with code 0.
    QTimer::singleShot(0, [&app] { QCoreApplication::postEvent(&app, new CAskExitEvent); });
    code = QApplication::exec();
    app.Exit();
  }
  EXPECT_EQ(code, 0);
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_EQ(answers.texts[0], QStringLiteral("Do you really want to exit?"));
  CProfile saved;
  ASSERT_TRUE(saved.Load(L"Tillora.ini"));
  int keys = 0;
  for (const std::wstring& section : saved.Sections()) keys += static_cast<int>(saved.Entries(section).size());
  // The key count is summed over every section of the saved file.
  EXPECT_EQ(keys, 17);
  EXPECT_EQ(saved.GetString(L"DEFAULT", L"EcrName"), L"ARVO-5X Ver1.00");
}

TEST_F(Shell, AnsweringNoToTheExitQuestionKeepsTheScreen) {
  MessageBoxRecorder answers(MsgAnswer::No);
  CEcrTilloraApp app;
  app.Start();
  QWidget* screen = app.CurrentWindow();
  QTimer::singleShot(0, [&app] { QCoreApplication::postEvent(&app, new CAskExitEvent); });
  // The exit is nested one timer deeper, so it runs only after the posted exit question has been
  // handled. An exit code of 5 then proves the No answer did not end the loop.
  QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { QCoreApplication::exit(5); }); });
  EXPECT_EQ(QApplication::exec(), 5);  // 0 would mean the question ended the program
  EXPECT_EQ(answers.texts.size(), 1);
  EXPECT_EQ(app.CurrentWindow(), screen);
  EXPECT_TRUE(screen->isVisible());
}

TEST_F(Shell, EscOnAScreenAsksTheExitQuestion) {
  MessageBoxRecorder answers(MsgAnswer::No);
  CEcrTilloraApp app;
  app.Start();
  // Esc does not close the screen. It raises the same exit question, and the No answer keeps the
  // screen visible.
  QTest::keyClick(app.CurrentWindow(), Qt::Key_Escape);
  ProcessAll();
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Do you really want to exit?")});
  EXPECT_TRUE(app.CurrentWindow()->isVisible());
}

TEST_F(Shell, WindowNumbersWithoutAScreenChangeNothing) {
  CEcrTilloraApp app;
  app.Start();
  QWidget* screen = app.CurrentWindow();
  // None of these numbers has a screen, unlike 16 (menu) and 22 (logo) used elsewhere. Each must
  // leave the current window in place.
  for (int number : {0, 2, 15, 25, -1}) {
    QCoreApplication::postEvent(&app, new CShowWindowEvent(number));
    ProcessAll();
    EXPECT_EQ(app.CurrentWindow(), screen) << number;
  }
  EXPECT_TRUE(screen->isVisible());
}

TEST_F(Shell, AMessageNumberWithoutItsEventClassIsIgnored) {
  MessageBoxRecorder answers(MsgAnswer::Yes);
  CEcrTilloraApp app;
  app.Start();
  QWidget* screen = app.CurrentWindow();
  for (QEvent::Type type : {UM_SHOW_WINDOW, UM_ASK_EXIT, UM_SET_DATA_FOLDER, UM_SET_LANGUAGE, UM_SET_MODEL,
                            UM_RELOAD_DATA}) {
    // A bare QEvent carrying one of the shell's type numbers is not one of its event classes. The
    // shell has to ignore it: no window change, no exit question, no setting change.
    QCoreApplication::postEvent(&app, new QEvent(type));
    ProcessAll();
    EXPECT_EQ(app.CurrentWindow(), screen) << type;
  }
  EXPECT_TRUE(answers.texts.isEmpty()) << "no exit question";
  EXPECT_EQ(app.Config().m_strDataPath, L"./Data");
  EXPECT_EQ(app.Config().m_strEcrName, L"ARVO-5X Ver1.00");
}

TEST_F(Shell, TheNextScreenTakesPlaceAndSizeOfTheCurrentOne) {
  CEcrTilloraApp app;
  app.Start();
  QPointer<QWidget> first = app.CurrentWindow();
  first->setGeometry(120, 90, 700, 460);
  ProcessAll();
  QCoreApplication::postEvent(&app, new CShowWindowEvent(16));
  ProcessAll();
  auto* menu = qobject_cast<CSelectDlg*>(app.CurrentWindow());
  ASSERT_NE(menu, nullptr);
  // The menu takes over the exact geometry set on the replaced screen.
  EXPECT_EQ(menu->geometry(), QRect(120, 90, 700, 460));
  EXPECT_FALSE(menu->isMaximized());
  EXPECT_TRUE(first.isNull());  // the replaced screen is destroyed

  // The maximized state also carries across a screen change, here on the way back from the menu.
  menu->showMaximized();
  ProcessAll();
  QTest::mouseClick(menu->Button(CSelectDlg::kBack), Qt::LeftButton);  // Back
  ProcessAll();
  ASSERT_NE(qobject_cast<CEcrTilloraDlg*>(app.CurrentWindow()), nullptr);
  EXPECT_TRUE(app.CurrentWindow()->isMaximized());
}

TEST_F(Shell, ChoosingTheLoadedModelAgainChangesNothing) {
  UsePartialLibrary();
  CEcrTilloraApp app;
  app.Start();
  ASSERT_EQ(app.Library().LoadedPath(), PartialLibraryPath());
  // The counter is recorded after the start, because the start's own attach to ./Data is already
  // counted in it.
  const int setFolderCalls = PartialState()->nSetFolderCalls;
  EXPECT_EQ(std::wstring(PartialState()->szLastFolder), L"./Data");
  auto* models = ControlOf<QComboBox>(app, CEcrTilloraDlg::kModelList);
  ASSERT_EQ(models->currentText(), QStringLiteral("Test"));
  emit models->activated(models->currentIndex());
  ProcessAll();
  EXPECT_EQ(PartialState()->nSetFolderCalls, setFolderCalls);
  EXPECT_EQ(app.Library().LoadedPath(), PartialLibraryPath());

  // Another model loads its library and attaches it to the data folder.
  models->setCurrentIndex(models->findText(QStringLiteral("ARVO-5X Ver1.00")));
  emit models->activated(models->currentIndex());
  ProcessAll();
  EXPECT_EQ(app.Library().LoadedPath(), L"./Arvodll.so");
  EXPECT_EQ(app.Config().m_strEcrName, L"ARVO-5X Ver1.00");
}

TEST_F(Shell, LanguagesComeFromTheModelsCaptionFiles) {
  // The two caption files whose names begin with the library's name (in either case) give ENG and
  // JPN. OTHER_FRA belongs to another library and is not listed.
  work.WriteCaptionFile("Cap/ARVODLL_ENG.Cap", "");
  work.WriteCaptionFile("Cap/arvodll_jpn.cap", "");
  work.WriteCaptionFile("Cap/OTHER_FRA.Cap", "");
  // A model name not in the list: nothing is loaded (and no caption file
  // created) at start, and the first model is shown selected.
  work.Write("Ecr.lst", "ARVO-5X Ver1.00=./Arvodll.so\n");
  work.Write("Tillora.ini", "[DEFAULT]\nEcrName=Gone\nLanguage=en\n");
  CEcrTilloraApp app;
  app.Start();
  EXPECT_FALSE(app.Library().IsLoaded());
  EXPECT_EQ(ControlOf<QComboBox>(app, CEcrTilloraDlg::kModelList)->currentText(), QStringLiteral("ARVO-5X Ver1.00"));
  auto* languages = ControlOf<QComboBox>(app, CEcrTilloraDlg::kLanguageList);
  QStringList shown;
  for (int i = 0; i < languages->count(); ++i) shown << languages->itemText(i);
  // Sorted because the test does not fix the order in which the list is filled.
  shown.sort();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("ENG"), QStringLiteral("JPN")}));
  EXPECT_EQ(languages->currentText(), QStringLiteral("ENG"));  // prefix "en", any case
  EXPECT_EQ(app.Config().m_strLanguage, L"en");                 // not changed by the list

  // Choosing the model loads it; choosing a language stores it and opens
  // that model's caption file for it.
  auto* models = ControlOf<QComboBox>(app, CEcrTilloraDlg::kModelList);
  emit models->activated(models->currentIndex());
  ProcessAll();
  EXPECT_TRUE(app.Library().IsLoaded());
  languages->setCurrentIndex(languages->findText(QStringLiteral("JPN")));
  emit languages->activated(languages->currentIndex());
  ProcessAll();
  EXPECT_EQ(app.Config().m_strLanguage, L"JPN");
  // The file was written as arvodll_jpn.cap, yet the path found holds ARVODLL_JPN.CAP in upper
  // case.
  EXPECT_NE(app.CaptionManager().CaptionFilePath().find(L"ARVODLL_JPN.CAP"), std::wstring::npos);
}

TEST_F(Shell, AModelWithoutCaptionFilesLeavesSelectWithItsShortText) {
  UsePartialLibrary();
  CEcrTilloraApp app;
  app.Start();
  auto* models = ControlOf<QComboBox>(app, CEcrTilloraDlg::kModelList);
  emit models->activated(models->currentIndex());
  ProcessAll();
  EXPECT_EQ(ControlOf<QComboBox>(app, CEcrTilloraDlg::kLanguageList)->count(), 0);
  // With no caption file, the Select button keeps its built-in text, in which & marks the keyboard
  // mnemonic.
  EXPECT_EQ(ControlOf<QPushButton>(app, CEcrTilloraDlg::kSelect)->text(), QStringLiteral("Select(&S)"));
}

TEST_F(Shell, SelectRefusesWithoutALoadedLibrary) {
  // The library path points at nothing, so the start leaves no library loaded.
  work.Write("Ecr.lst", "Broken=./NoSuchLibrary.so\n");
  work.Write("Tillora.ini", "[DEFAULT]\nEcrName=Broken\n");
  MessageBoxRecorder answers(MsgAnswer::Ok);
  CEcrTilloraApp app;
  app.Start();
  QWidget* screen = app.CurrentWindow();
  // Without a loaded library, Select shows the read error once and stays on the same screen.
  QTest::mouseClick(ControlOf<QPushButton>(app, CEcrTilloraDlg::kSelect), Qt::LeftButton);
  ProcessAll();
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("System DLL of selected ECR was not able to be read")});
  EXPECT_EQ(app.CurrentWindow(), screen);
}

TEST_F(Shell, LibraryWindowsAreHandedBackToTheLibrary) {
  UsePartialLibrary();
  CEcrTilloraApp app;
  app.Start();
  // Baseline for the library's delete counter, so that exactly one delete can be checked after the
  // model change.
  const int deleted = PartialState()->nDeleteCalls;
  app.ShowWindow(kTestLibraryWindow);
  EXPECT_TRUE(app.CurrentIsLibraryWindow());
  EXPECT_EQ(app.CurrentWindow()->property("text").toString(), QStringLiteral("library window"));
  // A model change leaves the library's screen for the model selection first.
  app.ChangeModel(L"./Arvodll.so");
  EXPECT_EQ(PartialState()->nDeleteCalls, deleted + 1);
  EXPECT_FALSE(app.CurrentIsLibraryWindow());
  EXPECT_NE(qobject_cast<CEcrTilloraDlg*>(app.CurrentWindow()), nullptr);
}

// A setting changes only when the shell handles the event that asks for it;
// the screen that posted it sees the new value with the refresh.
TEST_F(Shell, TheHandlersStoreWhatTheEventsAskFor) {
  UsePartialLibrary();
  work.WriteCaptionFile("Cap/ARVODLL_ENG.Cap", "");
  struct Case {
    const char* name;
    std::function<QEvent*()> event;
    std::function<std::wstring(const CToolConfig&)> setting;
    std::wstring expected;
  };
  const std::wstring partial = PartialLibraryPath();
  // Each case builds its event, reads one setting from the config, and names the value the handled
  // event must leave.
  const Case cases[] = {
      {"model", [] { return new CSetModelEvent(L"ARVO-5X Ver1.00", L"./Arvodll.so"); },
       [](const CToolConfig& config) { return config.m_strEcrName + L"|" + config.m_strSelectedLibrary; },
       L"ARVO-5X Ver1.00|./Arvodll.so"},
      {"language", [] { return new CSetLanguageEvent(L"ENG"); },
       [](const CToolConfig& config) { return config.m_strLanguage; }, L"ENG"},
      {"data folder", [] { return new CSetDataFolderEvent(L"./Elsewhere"); },
       [](const CToolConfig& config) { return config.m_strDataPath; }, L"./Elsewhere"},
      {"picture folder", [] { return new CSetPictureFolderEvent(L"./Pictures"); },
       [](const CToolConfig& config) { return config.m_strBmpPath; }, L"./Pictures"},
  };
  CEcrTilloraApp app;
  app.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring before = c.setting(app.Config());
    // Guards against a case whose expected value already holds, which would make the check
    // meaningless.
    ASSERT_NE(before, c.expected);
    QCoreApplication::postEvent(&app, c.event());
    // postEvent only queues the event, so the setting is still the old one until ProcessAll runs
    // the shell's handler.
    EXPECT_EQ(c.setting(app.Config()), before) << "nothing changes before the shell handles it";
    ProcessAll();
    EXPECT_EQ(c.setting(app.Config()), c.expected);
  }
  // The model case loaded the ARVO library, the language case opened that model's ENG caption
  // file, and the title combines the model name with the new data folder.
  EXPECT_EQ(app.Library().LoadedPath(), L"./Arvodll.so");
  EXPECT_NE(app.CaptionManager().CaptionFilePath().find(L"ARVODLL_ENG.CAP"), std::wstring::npos);
  EXPECT_EQ(app.CurrentWindow()->windowTitle(), QStringLiteral("ARVO-5X Ver1.00 - ./Elsewhere"));
  // Exit writes the settings, so the data path and language set through events are the ones saved.
  app.Exit();
  CProfile saved;
  ASSERT_TRUE(saved.Load(L"Tillora.ini"));
  EXPECT_EQ(saved.GetString(L"DEFAULT", L"DataPath"), L"./Elsewhere");
  EXPECT_EQ(saved.GetString(L"DEFAULT", L"Language"), L"ENG");
}

TEST_F(Shell, APictureFolderChosenInTheLogoComposerIsKept) {
  work.Write("Pictures/logo.bmp", "");
  const QString pictures = QString::fromStdString(work.Path("Pictures"));
  // The chooser hook answers with the pictures folder instead of showing a dialog.
  SetFolderChooserHook([pictures](const QString&, const QString&) { return pictures; });
  {
    CEcrTilloraApp app;
    app.Start();
    // Window 22 is the logo composer, the screen whose Change Folder button is used below.
    app.ShowWindow(22);
    ASSERT_NE(qobject_cast<CLogoDlg*>(app.CurrentWindow()), nullptr);
    QTest::mouseClick(ControlOf<QPushButton>(app, CLogoDlg::kChangeFolder), Qt::LeftButton);
    ProcessAll();
    // The chosen folder reaches the screen context at once. After Back and Exit it is also saved
    // as BmpPath.
    EXPECT_EQ(app.ScreenContext().strBmpPath, pictures.toStdWString());
    QTest::mouseClick(ControlOf<QPushButton>(app, CLogoDlg::kBack), Qt::LeftButton);
    ProcessAll();
    EXPECT_EQ(qobject_cast<CLogoDlg*>(app.CurrentWindow()), nullptr);
    app.Exit();
  }
  CProfile saved;
  ASSERT_TRUE(saved.Load(L"Tillora.ini"));
  EXPECT_EQ(saved.GetString(L"DEFAULT", L"BmpPath"), pictures.toStdWString());
}

TEST_F(Shell, TheModelSelectionAsksTheShellInsteadOfChangingTheSettings) {
  UsePartialLibrary();
  CEcrTilloraApp app;
  app.Start();
  auto* models = ControlOf<QComboBox>(app, CEcrTilloraDlg::kModelList);
  models->setCurrentIndex(models->findText(QStringLiteral("ARVO-5X Ver1.00")));
  emit models->activated(models->currentIndex());
  // activated is handled synchronously, yet the model name is still Test: the selection only posts
  // a request to the shell.
  EXPECT_EQ(app.Config().m_strEcrName, L"Test");
  ProcessAll();
  EXPECT_EQ(app.Config().m_strEcrName, L"ARVO-5X Ver1.00");
  EXPECT_EQ(app.Config().m_strSelectedLibrary, L"./Arvodll.so");
}

TEST_F(Shell, PicturesDrawTheirKeyColourTransparent) {
  QImage picture(4, 2, QImage::Format_RGB32);
  // The fill (254,0,0) is what must turn transparent. The single pixel (255,0,0) must keep its
  // colour and stay opaque.
  picture.fill(QColor(254, 0, 0));
  picture.setPixel(1, 1, qRgb(255, 0, 0));  // close to the key colour, but not it
  ASSERT_TRUE(picture.save(QString::fromStdString(work.Path("Logo.bmp")), "BMP"));
  CPictureFrame frame(nullptr);
  // The file was saved as Logo.bmp, so loading ./logo.BMP shows that the name is matched in any
  // case.
  ASSERT_TRUE(frame.LoadPicture(QStringLiteral("./logo.BMP")));  // names match in any case
  EXPECT_EQ(qAlpha(frame.Picture().pixel(0, 0)), 0);
  EXPECT_EQ(frame.Picture().pixel(1, 1), qRgb(255, 0, 0));
  // A failed load returns false and leaves a null picture, even right after a successful load.
  EXPECT_FALSE(frame.LoadPicture(QStringLiteral("./Missing.bmp")));
  EXPECT_TRUE(frame.Picture().isNull());
}

// Function menu with the real model library.
class FunctionMenu : public Shell {
 protected:
  // Window 16 is the function menu. The cast yields null if another screen is shown, and each test
  // asserts against that.
  CSelectDlg* OpenMenu(CEcrTilloraApp& app) {
    app.Start();
    app.ShowWindow(16);
    return qobject_cast<CSelectDlg*>(app.CurrentWindow());
  }
  // The eight buttons that depend on the model's data objects and their files.
  static constexpr const CControlDef* kDataButtons[] = {
      &CSelectDlg::kDept,        &CSelectDlg::kPlu,         &CSelectDlg::kClerk,          &CSelectDlg::kServiceMode,
      &CSelectDlg::kProgramMode, &CSelectDlg::kKeyboard,    &CSelectDlg::kReportConvert,  &CSelectDlg::kReportViewer};
  // The five buttons expected to be enabled whether or not the data folder holds any files.
  static constexpr const CControlDef* kAlwaysEnabled[] = {&CSelectDlg::kLogo, &CSelectDlg::kDataReceive,
                                                          &CSelectDlg::kDataSend, &CSelectDlg::kFolderSelect,
                                                          &CSelectDlg::kBack};
};

TEST_F(FunctionMenu, EmptyDataFolderDisablesTheDataButtons) {
  std::filesystem::create_directory(work.Path("Data"));
  CEcrTilloraApp app;
  CSelectDlg* menu = OpenMenu(app);
  ASSERT_NE(menu, nullptr);
  for (const CControlDef* button : kDataButtons) {
    EXPECT_FALSE(menu->Button(*button)->isHidden()) << button->text;
    EXPECT_FALSE(menu->Button(*button)->isEnabled()) << button->text;
  }
  // Sales is kept out of both arrays because it is checked on its own: enabled even with an empty
  // folder.
  for (const CControlDef* button : kAlwaysEnabled) EXPECT_TRUE(menu->Button(*button)->isEnabled()) << button->text;
  // The sales history needs no register file.
  EXPECT_FALSE(menu->Button(CSelectDlg::kSales)->isHidden());
  EXPECT_TRUE(menu->Button(CSelectDlg::kSales)->isEnabled());
  EXPECT_EQ(menu->windowTitle(), QStringLiteral("ARVO-5X Ver1.00 - ./Data"));
}

TEST_F(FunctionMenu, FullDataFolderEnablesThemAfterTheFolderIsChosen) {
  for (const char* name : {"DEPT.ECR", "PLU.ECR", "CLERK.ECR", "S_MODE.ECR", "PRG_MODE.ECR", "FINC0001.ecr", "x.csv"})
    work.Write(std::string("Full/") + name, "x");
  std::filesystem::create_directory(work.Path("Data"));
  MessageBoxRecorder answers(MsgAnswer::Ok);
  QString askedTitle;
  SetFolderChooserHook([&](const QString& title, const QString&) {
    askedTitle = title;
    return QString::fromStdString(work.Path("Full") + "/");
  });
  CEcrTilloraApp app;
  CSelectDlg* menu = OpenMenu(app);
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(menu->Button(CSelectDlg::kFolderSelect), Qt::LeftButton);
  ProcessAll();
  EXPECT_EQ(askedTitle, QStringLiteral("Select EcrData Folder"));
  // Nothing was edited, so changing the folder asks no question before switching.
  EXPECT_TRUE(answers.texts.isEmpty());  // nothing unsaved: no question
  EXPECT_EQ(app.Config().m_strDataPath, platform::Utf8ToWide(work.Path("Full")));
  for (const CControlDef* button : kDataButtons) EXPECT_TRUE(menu->Button(*button)->isEnabled()) << button->text;
  EXPECT_TRUE(menu->Button(CSelectDlg::kSales)->isEnabled());
  EXPECT_TRUE(menu->Button(CSelectDlg::kFolderSelect)->isEnabled());
  EXPECT_EQ(menu->windowTitle(), QStringLiteral("ARVO-5X Ver1.00 - ") + QString::fromStdString(work.Path("Full")));
}

TEST_F(FunctionMenu, AReloadedObjectSeesItsNewFileAndTheMenuFollows) {
  std::filesystem::create_directory(work.Path("Data"));
  CEcrTilloraApp app;
  CSelectDlg* menu = OpenMenu(app);
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->Button(CSelectDlg::kDept)->isEnabled());
  work.Write("Data/DEPT.ECR", "x");  // as after receiving the file
  QCoreApplication::postEvent(&app, new CReloadDataEvent(2, 17));  // neither a window number nor an index: ignored
  ProcessAll();
  EXPECT_FALSE(menu->Button(CSelectDlg::kDept)->isEnabled());
  // This pair is accepted, and the Dept button now follows the DEPT.ECR written above.
  QCoreApplication::postEvent(&app, new CReloadDataEvent(0, 17));
  ProcessAll();
  EXPECT_TRUE(menu->Button(CSelectDlg::kDept)->isEnabled());
  work.Write("Data/PLU.ECR", "x");
  QCoreApplication::postEvent(&app, new CReloadDataEvent(1, 1));  // index 1: the PLU object
  ProcessAll();
  EXPECT_TRUE(menu->Button(CSelectDlg::kPlu)->isEnabled());
}

TEST_F(FunctionMenu, TheChosenFolderIsStoredByTheShellNotByTheMenu) {
  SetFolderChooserHook([&](const QString&, const QString&) { return QString::fromStdString(work.Path("Full")); });
  CEcrTilloraApp app;
  CSelectDlg* menu = OpenMenu(app);
  ASSERT_NE(menu, nullptr);
  // click() runs the handler synchronously, yet the path is unchanged until ProcessAll. The menu
  // posts the folder to the shell instead of storing it.
  menu->Button(CSelectDlg::kFolderSelect)->click();
  EXPECT_EQ(app.Config().m_strDataPath, L"./Data");
  ProcessAll();
  EXPECT_EQ(app.Config().m_strDataPath, platform::Utf8ToWide(work.Path("Full")));
}

TEST_F(FunctionMenu, DialogButtonsOpenTheRegisteredDialogOverTheMenu) {
  MessageBoxRecorder answers(MsgAnswer::Ok);
  CEcrTilloraApp app;
  std::vector<std::pair<FunctionDialog, QWidget*>> opened;
  // The callbacks are registered before the menu opens. Each records which dialog was asked for
  // and the owner it was opened over.
  for (FunctionDialog dialog : {FunctionDialog::ReportConvert, FunctionDialog::DataReceive})
    app.Screens().AddDialog(dialog, [&opened, dialog](CEcrDialog& owner) { opened.emplace_back(dialog, &owner); });
  // A null callback counts as not registered, so clicking DataSend shows the "not available"
  // message instead.
  app.Screens().AddDialog(FunctionDialog::DataSend, nullptr);  // as in a build without it
  CSelectDlg* menu = OpenMenu(app);
  ASSERT_NE(menu, nullptr);
  menu->Button(CSelectDlg::kDataReceive)->click();
  menu->Button(CSelectDlg::kDataSend)->click();  // none registered
  // The callbacks run during click() itself, so no event processing is needed. ReportConvert is
  // registered but never clicked.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, FunctionDialog::DataReceive);
  EXPECT_EQ(opened[0].second, menu);
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("\"EcrDataSend\" is not available in this version.")});
}

TEST_F(FunctionMenu, CancellingTheFolderChooserChangesNothing) {
  // An empty answer is the chooser cancelled: the data path and the button stay as they were.
  SetFolderChooserHook([](const QString&, const QString&) { return QString(); });
  CEcrTilloraApp app;
  CSelectDlg* menu = OpenMenu(app);
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(menu->Button(CSelectDlg::kFolderSelect), Qt::LeftButton);
  ProcessAll();
  EXPECT_EQ(app.Config().m_strDataPath, L"./Data");
  EXPECT_TRUE(menu->Button(CSelectDlg::kFolderSelect)->isEnabled());
}

TEST_F(FunctionMenu, ALibraryWithoutDataObjectsHidesTheirButtons) {
  UsePartialLibrary();
  CEcrTilloraApp app;
  CSelectDlg* menu = OpenMenu(app);
  ASSERT_NE(menu, nullptr);
  // The partial library has no data objects, so their buttons are hidden rather than disabled. The
  // five others stay visible.
  for (const CControlDef* button : kDataButtons) EXPECT_TRUE(menu->Button(*button)->isHidden()) << button->text;
  for (const CControlDef* button : kAlwaysEnabled) EXPECT_FALSE(menu->Button(*button)->isHidden()) << button->text;
}

}  // namespace
