// The Debian package as make deb builds it (the test package_build builds
// it): what it holds, where, with which dependencies, and lintian's verdict.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/install/InstallSupport.h"

namespace fs = std::filesystem;

namespace {

class PackageTest : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so a missing package gives one
  // clear message instead of a run of dpkg-deb failures.
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(m_package)) << "the package is built by the test package_build";
  }

  // Runs dpkg-deb with the given options followed by the package path. A non-zero exit is
  // recorded, but stdout is still returned so the caller's own checks also report what came back.
  std::string Deb(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.push_back(m_package);
    const ProgramResult run = RunCommand(ECR_DPKG_DEB, all);
    EXPECT_EQ(0, run.nExitCode) << Describe(run);
    return run.strOut;
  }

  // One file of the package's data.
  std::string FileInPackage(const std::string& path) {
    // Each call extracts the whole data archive into a fresh temporary folder. The path is
    // therefore given without the leading "./" that --contents prints.
    TempFolder unpacked;
    const ProgramResult extract = RunCommand(ECR_DPKG_DEB, {"--extract", m_package, unpacked.Path()});
    EXPECT_EQ(0, extract.nExitCode) << Describe(extract);
    return ReadText(unpacked.File(path));
  }

  const std::string m_package = ECR_PACKAGE_FILE;
};

TEST_F(PackageTest, HoldsTheInstallationUnderUsrAndTheUdevRuleUnderLib) {
  // Each listed line ends in " ./path". For a symlink it ends in " ./link -> target", which is why
  // the /usr/bin entries below carry their link targets.
  const std::string contents = Deb({"--contents"});
  std::vector<std::string> expected = {
      "./usr/lib/" ECR_PACKAGE "/Arvodll.so",
      "./usr/lib/" ECR_PACKAGE "/Convra.ini",
      "./usr/share/" ECR_PACKAGE "/Cap/ARVODLL_ENG.Cap",
      "./usr/share/" ECR_PACKAGE "/Ecr.bmp",
      "./usr/share/" ECR_PACKAGE "/Arvo.bmp",
      "./usr/share/applications/" ECR_APP_ID ".desktop",
      "./usr/share/metainfo/" ECR_APP_ID ".metainfo.xml",
      "./usr/share/icons/hicolor/scalable/apps/" ECR_APP_ID ".svg",
      "./usr/share/doc/" ECR_PACKAGE "/copyright",
      "./usr/share/doc/" ECR_PACKAGE "/changelog.gz",
      "./usr/share/doc/" ECR_PACKAGE "/README.md",
      "./lib/udev/rules.d/70-ecr-register.rules",
  };
  // The eight hicolor PNG sizes each need their own icon next to the scalable SVG.
  for (const char* size : {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
    expected.push_back(std::string("./usr/share/icons/hicolor/") + size + "/apps/" ECR_APP_ID ".png");
  // Each installed program brings three entries: a /usr/bin symlink into the private lib folder,
  // the binary itself, and a gzipped man page in section 1.
  for (const std::string& program : InstalledPrograms()) {
    expected.push_back("./usr/bin/" + program + " -> ../lib/" ECR_PACKAGE "/" + program);
    expected.push_back("./usr/lib/" ECR_PACKAGE "/" + program);
    expected.push_back("./usr/share/man/man1/" + program + ".1.gz");
  }
  // The match needs a leading space and a trailing newline, so a path cannot match as the prefix
  // of a longer one, such as Convra.ini inside Convra.ini.bak.
  for (const std::string& path : expected)
    EXPECT_NE(contents.find(" " + path + "\n"), std::string::npos) << path << " missing in\n" << contents;
  // Each line must lie under ./usr/ or ./lib/ or end in '/'. Directory entries therefore pass from
  // anywhere, but every file is confined to those two trees.
  std::istringstream lines(contents);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.find(" ./usr/") != std::string::npos || line.find(" ./lib/") != std::string::npos ||
                line.back() == '/')
        << "outside /usr: " << line;
}

TEST_F(PackageTest, DependsOnTheLibrariesTheProgramsUse) {
  // With no field names, --field prints the whole control file. The library names are found
  // anywhere in it, not only in Depends.
  const std::string depends = Deb({"--field"});
  for (const char* library : {"libc6", "libstdc++6", "libqt6widgets6", "libqt6gui6"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " not in\n" << depends;
}

TEST_F(PackageTest, ConvraIsSetUpForTheInstalledLibrary) {
  // This is an exact comparison, so key order, section names and the final newline all matter.
  EXPECT_EQ(FileInPackage("usr/lib/" ECR_PACKAGE "/Convra.ini"),
            "[PATH]\nDLL=/usr/lib/" ECR_PACKAGE "/Arvodll.so\n[CAP]\nCAP=/usr/share/" ECR_PACKAGE "/Cap\n");
}

TEST_F(PackageTest, TheUdevRuleOpensBothAdaptersToTheUserAtTheSeat) {
  const std::string rules = FileInPackage("lib/udev/rules.d/70-ecr-register.rules");
  // Vendor 14c4 must be paired with each of the two product ids, in exactly this attribute order
  // and quoting, followed by the uaccess tag.
  for (const char* product : {"0003", "0001"})
    EXPECT_NE(rules.find(std::string("ATTRS{idVendor}==\"14c4\", ATTRS{idProduct}==\"") + product +
                         "\", TAG+=\"uaccess\""),
              std::string::npos)
        << product << " in\n" << rules;
}

TEST_F(PackageTest, LintianFindsNoError) {
  const ProgramResult lintian = RunCommand(ECR_LINTIAN, {m_package});
  std::istringstream lines(lintian.strOut);
  // rfind(prefix, 0) == 0 is a prefix test. Any line starting with "E: " fails the test, while
  // warnings and other tags pass; the exit code is checked on its own.
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
  EXPECT_EQ(0, lintian.nExitCode) << Describe(lintian);
}

}  // namespace
