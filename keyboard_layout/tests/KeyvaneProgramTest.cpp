// Keyvane run as the main tool and scripts run it: in the folder of
// Tillora.ini with the demo shop's data, without a display, its sheet read
// back from the PDF with pdftotext.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "KeyboardFixture.h"
#include "KeyvaneRun.h"
#include "keyboard_layout/KeyboardSession.h"

namespace {

// Each test gets a fresh register folder, which SetUp fills by running ecrdemo there with "Data",
// so the keyboard is the demo shop's. A failed demo run stops the test.
class KeyvaneProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const RunResult demo = RunIn(folder.Root().Path(), std::string(ECR_BIN_DIR) + "/ecrdemo", {"Data"});
    ASSERT_EQ(0, demo.nExitCode) << demo.strErr;
  }
  // RunIn's default environment drops DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM. The window
  // form therefore finds no display, and the --pdf form draws offscreen.
  RunResult Keyvane(const std::vector<std::string>& args) { return RunIn(folder.Root().Path(), KeyvanePath(), args); }

  // The title and the key names, row by row, as the library gives them.
  std::string ExpectedSheetText() {
    // Opens the same data in this process and joins the words the same way as the PDF text, so
    // line wrapping inside a square does not matter. Call it after any caption is defined, since
    // it reads the captions when it runs.
    CKeyboardSession session;
    std::string error;
    EXPECT_TRUE(session.Open(ReadTilloraSettings(), L"./Cap", L"ENG", error)) << error;
    const CKeyboardLayout& layout = session.Layout();
    std::wstring text = L"Key legends - " + session.Title() + L" - key pitch 19 mm";
    for (int row = 0; row < layout.Rows(); ++row)
      for (int column = 0; column < layout.Columns(); ++column) text += L" " + layout.KeyName(row, column);
    return JoinedWords(platform::WideToUtf8(text));
  }

  RegisterFolder folder;
};

TEST_F(KeyvaneProgramTest, PdfOfTheDemoKeyboardHasEveryKeyNameOnOnePage) {
  // 9001 + 19 = 9020 is CLERK's caption, so the sheet must carry this text in place of the list
  // text.
  folder.DefineCaption(9020, L"Clerk sign-on");  // CLERK in the chosen language
  const RunResult run = Keyvane({"--pdf", "legends.pdf", "./Cap", "ENG"});
  ASSERT_EQ(0, run.nExitCode) << run.strErr;
  const std::string text = PdfText(folder.Path("legends.pdf"));
  // pdftotext ends each page with a form feed, so one form feed means one page.
  EXPECT_EQ(1, std::count(text.begin(), text.end(), '\f')) << "pages";
  const std::string expected = ExpectedSheetText();
  EXPECT_NE(std::string::npos, expected.find("Clerk sign-on"));
  EXPECT_NE(std::string::npos, expected.find("DEPT PRESET"));
  EXPECT_EQ(expected, JoinedWords(text));
}

TEST_F(KeyvaneProgramTest, QuotedArgumentsAsTheMainToolPassesThem) {
  // The main tool passes the folder and the language quoted, the folder with a trailing slash.
  // Keyvane must accept both and still write the file.
  const RunResult run = Keyvane({"--pdf", "legends.pdf", "\"./Cap/\"", "\"ENG\""});
  ASSERT_EQ(0, run.nExitCode) << run.strErr;
  EXPECT_TRUE(folder.Root().Exists("legends.pdf"));
}

TEST_F(KeyvaneProgramTest, HelpNamesTheFormsTheSettingAndTheExitStatus) {
  const RunResult run = Keyvane({"--help"});
  EXPECT_EQ(0, run.nExitCode);
  for (const char* part : {"Usage: Keyvane [CAPTION_FOLDER LANGUAGE]", "--pdf FILE CAPTION_FOLDER LANGUAGE",
                           "Tillora.ini", "KeyPitch", "Exit status"})
    EXPECT_NE(std::string::npos, run.strOut.find(part)) << part;
}

struct FailureCase {
  const char* pszName;
  const char* pszSettings;  // replaces Tillora.ini when given
  bool bRemoveServiceMode;
  std::vector<std::string> args;
  int nExitCode;
  const char* pszMessage;
};

class KeyvaneFailureTest : public KeyvaneProgramTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(KeyvaneFailureTest, ExitsWithAMessageAndWritesNothing) {
  const FailureCase& c = GetParam();
  if (c.pszSettings) folder.Root().Write("Tillora.ini", c.pszSettings);
  if (c.bRemoveServiceMode) std::filesystem::remove(folder.Path("Data/S_MODE.ECR"));
  const RunResult run = Keyvane(c.args);
  EXPECT_EQ(c.nExitCode, run.nExitCode);
  EXPECT_NE(std::string::npos, run.strErr.find(std::string("Keyvane: ") + c.pszMessage)) << run.strErr;
  // No legends.pdf exists beforehand in these cases, so its absence shows that nothing was
  // written.
  EXPECT_FALSE(folder.Root().Exists("legends.pdf"));
}

const std::vector<std::string> kPdfArgs = {"--pdf", "legends.pdf", "./Cap", "ENG"};

// Exit status is 1 for bad arguments, 2 for missing data, 3 for a file that cannot be written and
// 4 for no display. Gone is a folder that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyvaneFailureTest,
    ::testing::Values(
        FailureCase{"NoDataFolder", "[DEFAULT]\nDataPath=./Missing\n", false, kPdfArgs, 2,
                    "no data folder \"./Missing\""},
        FailureCase{"NoServiceModeFile", nullptr, true, kPdfArgs, 2, "the service-mode file \"S_MODE.ECR\""},
        FailureCase{"ModelNotInTheList", "[DEFAULT]\nEcrName=Other\n", false, kPdfArgs, 2,
                    "the model \"Other\" is not in the model list"},
        FailureCase{"PdfWithoutFolderAndLanguage", nullptr, false, {"--pdf", "legends.pdf"}, 1,
                    "--pdf needs FILE CAPTION_FOLDER LANGUAGE"},
        FailureCase{"UnknownOption", nullptr, false, {"--png", "legends.pdf", "./Cap", "ENG"}, 1,
                    "unknown option --png"},
        FailureCase{"WindowWithoutADisplay", nullptr, false, {"./Cap", "ENG"}, 4, "no display"},
        FailureCase{"UnwritableFile", nullptr, false, {"--pdf", "Gone/legends.pdf", "./Cap", "ENG"}, 3,
                    "cannot write Gone/legends.pdf"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.pszName; });

TEST_F(KeyvaneProgramTest, StartedOutsideTheMainToolsFolderSaysSo) {
  // Without Tillora.ini the data folder defaults to ./Data, which is moved away here. The message
  // must name that default and the ini path that was looked for.
  std::filesystem::remove(folder.Path("Tillora.ini"));
  std::filesystem::rename(folder.Path("Data"), folder.Path("Elsewhere"));
  const RunResult run = Keyvane(kPdfArgs);
  EXPECT_EQ(2, run.nExitCode);
  EXPECT_NE(std::string::npos, run.strErr.find("Keyvane: no data folder \"./Data\" (the default: there is no " +
                                               folder.Path("Tillora.ini") +
                                               "; start Keyvane in the main tool's folder)"))
      << run.strErr;
}

TEST_F(KeyvaneProgramTest, AFailedWriteKeepsTheOldSheet) {
  folder.Root().Write("legends.pdf", "the sheet printed last week");
  // Removing S_MODE.ECR makes the session fail before any sheet is drawn, so the old file must
  // come through untouched.
  std::filesystem::remove(folder.Path("Data/S_MODE.ECR"));
  EXPECT_EQ(2, Keyvane(kPdfArgs).nExitCode);
  EXPECT_EQ("the sheet printed last week", folder.Root().Read("legends.pdf"));
}

// The main tool finds a running Keyvane by the command name of its process.
TEST_F(KeyvaneProgramTest, RunsUnderTheProcessNameKeyvane) {
  TempFolder scratch;
  std::vector<std::string> environment = EnvironmentWithoutDisplay();
  // QT_QPA_PLATFORM=offscreen gets the window form past the display check and into its event loop,
  // so the process keeps running while its name is read.
  environment.push_back("QT_QPA_PLATFORM=offscreen");
  const pid_t pid = StartIn(folder.Root().Path(), KeyvanePath(), {"./Cap", "ENG"}, environment, scratch);
  ASSERT_GT(pid, 0);
  const std::string comm = "/proc/" + std::to_string(pid) + "/comm";
  std::string name;
  // /proc/PID/comm may still read empty just after the start. It is polled up to 100 times, 20 ms
  // apart, about two seconds in all.
  for (int wait = 0; wait < 100 && name.empty(); ++wait) {
    name = ReadWholeFile(comm);
    if (name.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ("Keyvane\n", name);
  // Ended by SIGTERM, the process does not exit normally, so Finish leaves nExitCode at -1. It is
  // called to reap the child and read its output.
  kill(pid, SIGTERM);
  Finish(pid, scratch);
}

}  // namespace
