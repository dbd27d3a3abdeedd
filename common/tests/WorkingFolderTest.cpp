// The choice of the main tool's working folder and the first start that
// fills a new one from an installation.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "common/Profile.h"
#include "common/WorkingFolder.h"
#include "platform/FileSystem.h"
#include "testing/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The caption file the fixture installs and later compares byte for byte; each use sizes it as
// sizeof less one, so the literal's own terminator is left out but no byte before it is cut off.
const char kCaptionBytes[] = "\xff\xfe[\x00" "1\x00]\x00";

// An installation under a temporary prefix, a home folder and a dealer's
// shop folder with its own settings.
class WorkingFolderTest : public ::testing::Test {
 protected:
  // Builds an installation, an empty home and a shop folder under the temporary root: the program
  // folder holds the transfer program, and the shared Cap folder holds one caption file.
  // create_directories makes parent folders such as usr/share on the way.
  void SetUp() override {
    for (const char* folder : {"usr/lib/ecr-toolkit", "usr/share/ecr-toolkit/Cap", "home", "shop"})
      fs::create_directories(m_root.File(folder));
    m_root.Write("usr/lib/ecr-toolkit/Sendrix", "transfer program");
    m_root.Write("usr/share/ecr-toolkit/Cap/ARVODLL_ENG.Cap", std::string(kCaptionBytes, sizeof kCaptionBytes - 1));
    // Settings already present are what make a folder one that is used as it is, as the shop tests
    // below show.
    m_root.Write("shop/Tillora.ini", "[DEFAULT]\nDataPath=./Shop\n");
  }

  // A start from the given current folder, with the fixture's home. The installed files come from
  // InstalledFilesOf on the program folder, so the shared folder becomes usr/share/ecr-toolkit
  // under the same root. The chosen folder and the data home keep their defaults.
  WorkingFolderRequest Request(const std::string& current) const {
    WorkingFolderRequest request;
    request.strCurrentFolder = W(current);
    request.strHomeFolder = W(m_root.File("home"));
    request.installed = InstalledFilesOf(W(m_root.File("usr/lib/ecr-toolkit")));
    return request;
  }

  // A refusal from ChooseWorkingFolder is recorded as a test failure carrying its error text. The
  // wide answer is narrowed one character at a time, which only gives back the same text for the
  // plain ASCII paths these tests build.
  std::string Choose(const WorkingFolderRequest& request) {
    std::wstring folder;
    std::string error;
    EXPECT_TRUE(ChooseWorkingFolder(request, folder, error)) << error;
    return std::string(folder.begin(), folder.end());
  }

  // Widens each char to one wchar_t, which is enough for ASCII paths only.
  static std::wstring W(const std::string& text) { return std::wstring(text.begin(), text.end()); }
  std::string Home() const { return m_root.File("home"); }
  // The program's own folder when the request has no data home: .local/share/EcrTillora under the
  // home.
  std::string OwnFolder() const { return Home() + "/.local/share/EcrTillora"; }

  TempFolder m_root;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads one value through CProfile, the reader the program itself uses, so parsed values are
// compared and not the file's text.
std::wstring Setting(const std::string& folder, const wchar_t* section, const wchar_t* key) {
  CProfile settings;
  settings.Load(std::wstring(folder.begin(), folder.end()) + L"/Tillora.ini");
  return settings.GetString(section, key);
}

// A start from a folder that already has Tillora.ini answers that folder unchanged: no Data folder
// is made in it, and no own folder is made either.
TEST_F(WorkingFolderTest, AFolderWithSettingsIsUsedAsItIs) {
  EXPECT_EQ(m_root.File("shop"), Choose(Request(m_root.File("shop"))));
  EXPECT_FALSE(fs::exists(m_root.File("shop/Data"))) << "a dealer's folder is not filled";
  EXPECT_FALSE(fs::exists(OwnFolder()));
}

TEST_F(WorkingFolderTest, AStartFromTheDesktopMakesTheProgramsOwnFolder) {
  // Asserted, so that the checks on files below only run once the own folder really was chosen.
  ASSERT_EQ(OwnFolder(), Choose(Request(Home())));
  EXPECT_FALSE(fs::exists(Home() + "/Tillora.ini")) << "nothing is written into the home folder";
  for (const char* folder : {"Data", "Bmp", "Cap"}) EXPECT_TRUE(fs::is_directory(OwnFolder() + "/" + folder)) << folder;

  // Both paths end in "/" because the expected values append file names to them directly.
  const std::string installed = m_root.File("usr/lib/ecr-toolkit/");
  const std::string installedShare = m_root.File("usr/share/ecr-toolkit/");
  // The model list names the installed library by its absolute path. The caption file, by
  // contrast, is copied into the own folder.
  EXPECT_EQ(ReadAll(OwnFolder() + "/Ecr.lst"),
            "// Register models and their model libraries\nARVO-5X Ver1.00=" + installed + "Arvodll.so\n");
  EXPECT_EQ(ReadAll(OwnFolder() + "/Cap/ARVODLL_ENG.Cap"), std::string(kCaptionBytes, sizeof kCaptionBytes - 1));

  const struct {
    const wchar_t* section;
    const wchar_t* key;
    std::string value;
  } expected[] = {
      {L"DEFAULT", L"DataPath", "./Data"},      {L"DEFAULT", L"BmpPath", "./Bmp"},
      {L"DEFAULT", L"CapPath", "./Cap"},        {L"DEFAULT", L"Language", "ENG"},
      {L"DEFAULT", L"EcrName", "ARVO-5X Ver1.00"}, {L"ECR LIST", L"ListPath", "./Ecr.lst"},
      {L"EXEC PATH", L"Sendrix", "./Sendrix"},  {L"EXEC PATH", L"Pictra", installed + "Pictra"},
      {L"OPENING", L"EcrBmp", installedShare + "Ecr.bmp"}, {L"OPENING", L"LogoBmp", installedShare + "Arvo.bmp"},
  };
  // Folder values are relative to the own folder ("./Data"), while Pictra and the opening bitmaps
  // stay absolute paths into the installation.
  for (const auto& setting : expected)
    EXPECT_EQ(W(setting.value), Setting(OwnFolder(), setting.section, setting.key)) << setting.value;
  // The transfer list is written beside the transfer program the settings name.
  EXPECT_EQ(ReadAll(OwnFolder() + "/Sendrix"), "transfer program");
  // Sendrix in the own folder is a symbolic link to the installed transfer program, which is why
  // the read above sees the installed text.
  EXPECT_TRUE(fs::is_symlink(OwnFolder() + "/Sendrix"));
}

// A second start leaves the user's Tillora.ini and Ecr.lst as they are, even though they now lack
// what a first start writes. It only makes again the caption file and the Data folder that were
// deleted.
TEST_F(WorkingFolderTest, ALaterStartKeepsWhatTheUserChangedAndRestoresWhatIsMissing) {
  ASSERT_EQ(OwnFolder(), Choose(Request(Home())));
  m_root.Write("home/.local/share/EcrTillora/Tillora.ini", "[DEFAULT]\nLanguage=JPN\n");
  m_root.Write("home/.local/share/EcrTillora/Ecr.lst", "MINE=./Mine.so\n");
  fs::remove(OwnFolder() + "/Cap/ARVODLL_ENG.Cap");
  fs::remove(OwnFolder() + "/Data");

  ASSERT_EQ(OwnFolder(), Choose(Request(Home())));
  EXPECT_EQ(ReadAll(OwnFolder() + "/Tillora.ini"), "[DEFAULT]\nLanguage=JPN\n");
  EXPECT_EQ(ReadAll(OwnFolder() + "/Ecr.lst"), "MINE=./Mine.so\n");
  EXPECT_TRUE(fs::exists(OwnFolder() + "/Cap/ARVODLL_ENG.Cap"));
  EXPECT_TRUE(fs::is_directory(OwnFolder() + "/Data"));
}

// With a data home, EcrTillora goes directly under it rather than under the home's .local/share.
// The data folder does not exist yet and is made by the choice.
TEST_F(WorkingFolderTest, TheUsersDataHomeHoldsTheOwnFolder) {
  WorkingFolderRequest request = Request(Home());
  request.strDataHome = W(m_root.File("data"));
  EXPECT_EQ(m_root.File("data/EcrTillora"), Choose(request));
  EXPECT_TRUE(fs::exists(m_root.File("data/EcrTillora/Tillora.ini")));
}

// A folder chosen with --folder that already has settings is used as it is, even for a start from
// the home: no model list is written and no own folder is made.
TEST_F(WorkingFolderTest, AChosenFolderWithSettingsIsUsedAsItIs) {
  WorkingFolderRequest request = Request(Home());
  request.strChosenFolder = W(m_root.File("shop"));
  EXPECT_EQ(m_root.File("shop"), Choose(request));
  EXPECT_FALSE(fs::exists(m_root.File("shop/Ecr.lst")));
  EXPECT_FALSE(fs::exists(OwnFolder()));
}

// A chosen folder takes precedence over a current folder that has settings. A new chosen folder,
// here one with a blank in its name, is made and filled like the own folder.
TEST_F(WorkingFolderTest, AChosenFolderWinsAndIsMadeWhenNew) {
  WorkingFolderRequest request = Request(m_root.File("shop"));
  request.strChosenFolder = W(m_root.File("new shop"));
  EXPECT_EQ(m_root.File("new shop"), Choose(request));
  EXPECT_TRUE(fs::exists(m_root.File("new shop/Tillora.ini")));
  EXPECT_TRUE(fs::is_directory(m_root.File("new shop/Data")));
}

// A plain file at home/.local blocks the making of .local/share/EcrTillora. The error names the
// full folder path.
TEST_F(WorkingFolderTest, AFolderThatCannotBeMadeIsAClearError) {
  m_root.Write("home/.local", "a file where the folder should be");
  std::wstring folder;
  std::string error;
  EXPECT_FALSE(ChooseWorkingFolder(Request(Home()), folder, error));
  EXPECT_NE(error.find("cannot create the folder " + OwnFolder()), std::string::npos) << error;
}

// The choice as an ordinary user: when the tests run as root, which may write
// anywhere, it runs in a child process as "nobody" so that the permissions
// count, and the child hands back its answer through a pipe.
struct Choice {
  // Whether ChooseWorkingFolder succeeded; strError holds its error text.
  bool bMade = false;
  std::string strError;
};

// A caller that is not root calls ChooseWorkingFolder directly. As root the choice runs in a
// forked child, and the answer comes back as one pipe message: "1" or "0", followed by the error
// text.
Choice ChooseAsOrdinaryUser(const WorkingFolderRequest& request) {
  Choice choice;
  std::wstring folder;
  if (geteuid() != 0) {
    choice.bMade = ChooseWorkingFolder(request, folder, choice.strError);
    return choice;
  }
  constexpr uid_t kNobody = 65534;
  int channel[2];
  // A pipe that cannot be made is reported as a failed choice, without forking.
  if (pipe(channel) != 0) return {false, "no pipe"};
  const pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    // Supplementary groups are dropped first, then the group, then the user, because once setuid
    // succeeds the process may no longer change its groups. Exit code 127 marks a child that could
    // not drop root.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(127);
    std::string error;
    const std::string answer = (ChooseWorkingFolder(request, folder, error) ? "1" : "0") + error;
    // The child exits 0 only when the whole answer went into the pipe.
    const bool written = write(channel[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    _exit(written ? 0 : 126);
  }
  // The parent closes its write end; otherwise read would never see end of file after the child
  // exits.
  close(channel[1]);
  std::string answer;
  char buffer[512];
  // Reads in 512-byte pieces until end of file or an error.
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  close(channel[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that did not exit with 0, or that wrote nothing, becomes a failure whose text carries
  // the raw wait status.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
    return {false, "the child as nobody failed with status " + std::to_string(status)};
  // The first byte is the flag and the rest is the error text, which is empty on success.
  return {answer[0] == '1', answer.substr(1)};
}

TEST_F(WorkingFolderTest, AReadOnlyHomeIsAClearError) {
  // Others may pass through the temporary folder but not write the home.
  chmod(m_root.Path().c_str(), 0755);
  // Mode 0555 leaves the home readable but not writable, so .local cannot be made inside it.
  chmod(Home().c_str(), 0555);
  const Choice choice = ChooseAsOrdinaryUser(Request(Home()));
  // Write permission is given back before any check runs.
  chmod(Home().c_str(), 0755);
  EXPECT_FALSE(choice.bMade);
  EXPECT_NE(choice.strError.find("Permission denied"), std::string::npos) << choice.strError;
}

// Starting from "/" with neither a home nor a chosen folder, the choice fails, and its error
// points the user to the --folder option.
TEST_F(WorkingFolderTest, WithoutAHomeFolderTheUserIsToldToChooseOne) {
  WorkingFolderRequest request = Request("/");
  request.strHomeFolder.clear();
  std::wstring folder;
  std::string error;
  EXPECT_FALSE(ChooseWorkingFolder(request, folder, error));
  EXPECT_NE(error.find("--folder"), std::string::npos) << error;
}

TEST(InstalledFilesTest, TheSharedFilesAreBesideTheProgramsFolder) {
  // With or without a trailing "/", the program folder /usr/lib/ecr-toolkit gives the share folder
  // /usr/share/ecr-toolkit/, and both answers end in "/".
  for (const wchar_t* programs : {L"/usr/lib/ecr-toolkit", L"/usr/lib/ecr-toolkit/"}) {
    const InstalledFiles installed = InstalledFilesOf(programs);
    EXPECT_EQ(L"/usr/lib/ecr-toolkit/", installed.strProgramFolder);
    EXPECT_EQ(L"/usr/share/ecr-toolkit/", installed.strShareFolder);
  }
}

TEST(RequestFromCommandLineTest, TakesTheEnvironmentAndTheArguments) {
  TempFolder data;
  // RequestFromCommandLine reads XDG_DATA_HOME during the call, so the variable is set just before
  // it and removed right after.
  setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  const char* const arguments[] = {"EcrTillora", "--folder", "/srv/shop"};
  WorkingFolderRequest request;
  std::string error;
  ASSERT_TRUE(RequestFromCommandLine(3, arguments, request, error)) << error;
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(L"/srv/shop", request.strChosenFolder);
  EXPECT_EQ(data.WPath(), request.strDataHome);
  EXPECT_EQ(fs::current_path().wstring(), request.strCurrentFolder);
  // The program folder is the running executable's folder, not a folder given on the command line.
  EXPECT_EQ(platform::ExecutableFolder(), request.installed.strProgramFolder);
}

// Both "--folder X" and "--folder=X" are accepted, and the last one given wins. Other arguments
// such as "-style fusion" are passed over. A --folder with no value, or with an empty "=" value,
// is refused with a fixed message.
TEST(FolderOptionTest, TakesTheFolderFromTheArguments) {
  const struct {
    std::vector<const char*> arguments;
    bool bAccepted;
    std::wstring folder;
  } cases[] = {
      {{"EcrTillora"}, true, L""},
      {{"EcrTillora", "--folder", "/srv/shop"}, true, L"/srv/shop"},
      {{"EcrTillora", "--folder=/srv/shop two"}, true, L"/srv/shop two"},
      {{"EcrTillora", "-style", "fusion", "--folder", "a", "--folder", "b"}, true, L"b"},
      {{"EcrTillora", "--folder"}, false, L""},
      {{"EcrTillora", "--folder="}, false, L""},
  };
  for (const auto& c : cases) {
    // Starts as "stale" so the first case shows that a command line without --folder empties the
    // answer rather than leaving it as it was.
    std::wstring folder = L"stale";
    std::string error;
    EXPECT_EQ(c.bAccepted, FolderOption(static_cast<int>(c.arguments.size()), c.arguments.data(), folder, error))
        << c.arguments.back();
    if (c.bAccepted) EXPECT_EQ(c.folder, folder) << c.arguments.back();
    else EXPECT_EQ("--folder needs a folder", error);
  }
}

}  // namespace
