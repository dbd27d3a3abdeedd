// The installation as a user meets it: everything installed into a fresh
// prefix with cmake --install, then run and read from there.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/LibrarySession.h"
#include "common/Profile.h"
#include "common/WorkingFolder.h"
#include "platform/FileSystem.h"
#include "tests/install/InstallSupport.h"

namespace fs = std::filesystem;

namespace {

// SetUp installs the build into a fresh prefix for each test; m_work is a separate empty folder
// the programs run in.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProgramResult install = RunCommand(ECR_CMAKE, {"--install", ECR_BUILD_DIR, "--prefix", m_prefix.Path()});
    ASSERT_EQ(0, install.nExitCode) << Describe(install);
  }

  std::string Installed(const std::string& path) const { return m_prefix.File(path); }
  // The library folder named after the package, with a trailing slash, so file names append
  // directly.
  std::string ProgramFolder() const { return Installed("lib/" ECR_PACKAGE "/"); }

  TempFolder m_prefix;
  TempFolder m_work;
};

TEST_F(InstallTest, EveryProgramAnswersHelpFromBin) {
  const std::vector<std::string> programs = InstalledPrograms();
  ASSERT_FALSE(programs.empty());
  for (const std::string& program : programs) {
    const std::string path = Installed("bin/" + program);
    // Each program in bin is a symbolic link.
    EXPECT_TRUE(fs::is_symlink(path)) << path;
    const ProgramResult help = RunCommand(path, {"--help"}, m_work.Path());
    EXPECT_EQ(0, help.nExitCode) << program << ": " << Describe(help);
    // The help of each program opens its usage with its own name.
    EXPECT_NE(help.strOut.find("Usage: " + program), std::string::npos) << program << ": " << help.strOut;
  }
}

TEST_F(InstallTest, EveryProgramHasAManualPage) {
  for (const std::string& program : InstalledPrograms()) {
    // gzip -dc writes the decompressed page to standard output.
    const ProgramResult page = RunCommand("/bin/gzip", {"-dc", Installed("share/man/man1/" + program + ".1.gz")});
    ASSERT_EQ(0, page.nExitCode) << program << ": " << Describe(page);
    EXPECT_NE(page.strOut.find(".SH NAME\n" + program + " \\- "), std::string::npos) << page.strOut;
    // A path of the build folder in a page would point outside the installation.
    EXPECT_EQ(page.strOut.find(ECR_BUILD_DIR), std::string::npos) << "a build path in the page of " << program;
  }
}

// Convra finds the installed model library through the settings file
// installed beside it; the user writes none.
TEST_F(InstallTest, ConvraConvertsADemoReportWithoutSettingsOfTheUser) {
  // ecrdemo writes its demo data to Data under the work folder, where Convra then reads it.
  const ProgramResult demo = RunCommand(Installed("bin/ecrdemo"), {"Data"}, m_work.Path());
  ASSERT_EQ(0, demo.nExitCode) << Describe(demo);
  fs::create_directory(m_work.File("CSV"));

  const ProgramResult convert = RunCommand(Installed("bin/Convra"), {"Data", "CSV"}, m_work.Path());
  ASSERT_EQ(0, convert.nExitCode) << Describe(convert);
  bool bFinancial = false;
  for (const auto& entry : fs::directory_iterator(m_work.File("CSV"))) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 only matches at the start, so this keeps names beginning with FINC.
    if (name.rfind("FINC", 0) != 0) continue;
    bFinancial = true;
    // The two bytes 0xFF 0xFE open a little-endian UTF-16 file.
    EXPECT_EQ(ReadText(entry.path().string()).substr(0, 2), "\xff\xfe") << name << " is UTF-16";
  }
  EXPECT_TRUE(bFinancial) << "no financial report converted";
}

// The first start of the installed main tool: its working folder names the
// installed library, which loads, and holds the shipped English captions.
TEST_F(InstallTest, AFirstStartUsesTheInstalledLibraryAndCaptions) {
  WorkingFolderRequest request;
  // The current and the home folder are both the empty work folder, as on a first start.
  request.strCurrentFolder = m_work.WPath();
  request.strHomeFolder = m_work.WPath();
  const std::string programs = ProgramFolder();
  // Each character of the path is widened one to one.
  request.installed = InstalledFilesOf(std::wstring(programs.begin(), programs.end()));
  std::wstring folder;
  std::string error;
  ASSERT_TRUE(ChooseWorkingFolder(request, folder, error)) << error;

  const std::string library = programs + "Arvodll.so";
  // Ecr.lst must hold a line naming the model and the installed library path.
  EXPECT_NE(ReadText(platform::NativePath(folder + L"/Ecr.lst")).find("ARVO-5X Ver1.00=" + library + "\n"),
            std::string::npos);
  CProfile settings;
  ASSERT_TRUE(settings.Load(folder + L"/Tillora.ini"));
  CLibrarySession session;
  // The library must load with every export it is required to have.
  ASSERT_TRUE(session.Open(platform::FromNativePath(library), kAllExportsRequired, error)) << error;
  EXPECT_TRUE(session.OpenCaptions(folder + L"/Cap", L"ARVODLL", L"ENG"));
  // The picture paths in the settings must point to installed files.
  for (const wchar_t* key : {L"EcrBmp", L"LogoBmp"})
    EXPECT_TRUE(fs::is_regular_file(platform::NativePath(settings.GetString(L"OPENING", key)))) << key;
  EXPECT_TRUE(fs::is_regular_file(platform::NativePath(settings.GetString(L"EXEC PATH", L"Pictra"))));
  EXPECT_TRUE(fs::is_regular_file(platform::NativePath(folder + L"/Sendrix")));
}

TEST_F(InstallTest, DesktopEntryAndAppStreamMetadataValidate) {
  const ProgramResult desktop =
      RunCommand(ECR_DESKTOP_FILE_VALIDATE, {Installed("share/applications/" ECR_APP_ID ".desktop")});
  EXPECT_EQ(0, desktop.nExitCode) << Describe(desktop);
  // The validator must print no warning at all, not just exit 0.
  EXPECT_EQ("", desktop.strOut + desktop.strErr);

  const std::string metainfo = Installed("share/metainfo/" ECR_APP_ID ".metainfo.xml");
  // --no-net keeps the validation offline.
  const ProgramResult appstream = RunCommand(ECR_APPSTREAMCLI, {"validate", "--no-net", metainfo});
  EXPECT_EQ(0, appstream.nExitCode) << Describe(appstream);
  const std::string xml = ReadText(metainfo);
  EXPECT_NE(xml.find("<project_license>GPL-3.0-or-later</project_license>"), std::string::npos);
  // Each adapter must appear as a modalias entry in the metadata.
  for (const char* adapter : {"usb:v14C4p0003d*", "usb:v14C4p0001d*"})
    EXPECT_NE(xml.find(std::string("<modalias>") + adapter + "</modalias>"), std::string::npos) << adapter;
  for (const std::string& program : InstalledPrograms())
    EXPECT_NE(xml.find("<binary>" + program + "</binary>"), std::string::npos) << program;

  // Icons of two fixed sizes and a scalable one must be installed under the hicolor theme.
  for (const char* icon : {"48x48/apps/" ECR_APP_ID ".png", "256x256/apps/" ECR_APP_ID ".png",
                           "scalable/apps/" ECR_APP_ID ".svg"})
    EXPECT_TRUE(fs::is_regular_file(Installed(std::string("share/icons/hicolor/") + icon))) << icon;
}

}  // namespace
