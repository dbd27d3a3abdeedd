// The main tool's programs as a user starts them from a shell.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "testing/TempFolder.h"

namespace {

// status stays -1 when the command could not be started or did not exit normally.
struct CommandResult {
  int status;
  std::string output;
};

CommandResult RunCommand(const std::string& command) {
  CommandResult run{-1, {}};
  // Runs through the shell with standard error merged into the output, so error messages are
  // captured too.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
  const int status = pclose(pipe);
  // A program ended by a signal has no exit code and counts as -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Programs, EachAnswersHelp) {
  for (const char* program : {"EcrTillora", "ecrdemoart", "ecrscreenshots"}) {
    // --help must exit 0 and print a usage line naming the program.
    const CommandResult run = RunCommand(std::string(ECR_BIN_DIR "/") + program + " --help");
    EXPECT_EQ(run.status, 0) << program;
    EXPECT_NE(run.output.find("Usage: " + std::string(program)), std::string::npos) << run.output;
  }
}

TEST(Programs, EcrTilloraWithoutADisplaySaysHowToRunIt) {
  // env -u removes every variable that would give Qt a display, so the program must stop with
  // status 2 and point to xvfb-run.
  const CommandResult run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " ECR_BIN_DIR "/EcrTillora");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("xvfb-run"), std::string::npos) << run.output;
}

TEST(Programs, DemoArtWritesBothPicturesAndNothingElse) {
  TempFolder folder;
  const CommandResult run = RunCommand(ECR_BIN_DIR "/ecrdemoart " + folder.Path());
  ASSERT_EQ(run.status, 0) << run.output;
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) names.insert(entry.path().filename());
  // Exactly the two pictures and nothing else, each starting with the BMP signature BM.
  EXPECT_EQ(names, (std::set<std::string>{"Arvo.bmp", "Ecr.bmp"}));
  for (const std::string& name : names) {
    const std::string bytes = folder.Read(name);
    EXPECT_EQ(bytes.compare(0, 2, "BM"), 0) << name;
  }
}

TEST(Programs, DemoArtIntoAMissingFolderFailsAndSaysWhere) {
  TempFolder folder;
  const CommandResult run = RunCommand(ECR_BIN_DIR "/ecrdemoart " + folder.File("missing"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("ecrdemoart: cannot write the pictures into " + folder.File("missing")), std::string::npos)
      << run.output;
  // The program must not create the folder it was pointed at.
  EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
}

TEST(Programs, EcrTilloraRefusesAFolderOptionWithoutAFolder) {
  const CommandResult run = RunCommand("QT_QPA_PLATFORM=offscreen " ECR_BIN_DIR "/EcrTillora --folder");
  EXPECT_EQ(run.status, 1);
  // rfind from position 0 tests that the output begins with the program's prefix.
  EXPECT_EQ(run.output.rfind("EcrTillora: ", 0), 0u) << run.output;
  EXPECT_NE(run.output.find("--folder"), std::string::npos) << run.output;
}

}  // namespace
