// Convra as a user runs it: a copy of the program in a folder of its own,
// with its settings file beside it, converting a folder of report files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "converter/ConverterRun.h"
#include "history/History.h"
#include "platform/FileSystem.h"
#include "testing/ReportFixtures.h"
#include "testing/TempFolder.h"

// Declared so that the spawned program gets the test's environment.
extern char** environ;

using namespace fixtures;

namespace {

// exitCode stays -1 when the spawn failed or the child did not exit normally.
struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and error
};

// Runs the program without a shell and waits for it. Standard output goes to outputFile, truncated
// first, and standard error is duplicated onto the same file, so both streams land in one text in
// the order they were written.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outputFile) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // This must come after the open, so that descriptor 2 refers to the file just opened as
  // descriptor 1.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  RunResult result;
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(outputFile);
  result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

// UTF-16LE text behind the little-endian byte order mark, the form the character table file is
// written in.
std::string Utf16(const std::wstring& text) { return "\xFF\xFE" + platform::WideToUtf16Le(text); }

class ConvraTest : public ::testing::Test {
 protected:
  // The program is copied into a folder of its own, so the settings file it derives from its own
  // location lies in prog, beside the copy.
  void SetUp() override {
    std::filesystem::create_directories(folder.File("prog"));
    std::filesystem::create_directories(folder.File("in dir"));
    std::filesystem::create_directories(folder.File("out"));
    std::filesystem::create_directories(folder.File("cap"));
    program = folder.File("prog/Convra");
    std::filesystem::copy_file(ECR_BIN_DIR "/Convra", program);
    // The register writes "@" where the character table puts a pound sign.
    folder.Write("cap/ARVODLL_ECR.CNV", Utf16(L"// demo table\r\n\x00A3=40\r\n"));
    WriteSettings(ECR_BIN_DIR "/Arvodll.so");
    // The hourly report holds a count of 3 and an amount of 1250, padded with zero bytes to 240
    // bytes. It converts into 24 lines, the first being "00:00 - 00:59", "3", "1250".
    Bytes hourly = SignedCount(3) + Amount(1250);
    hourly.resize(240, '\0');
    folder.Write("in dir/hour1200.ecr", hourly);
    // The lower-case name hour1200.ecr still gives HOUR1200.CSV, since the CSV name comes out in
    // capitals.
    folder.Write("in dir/FLEJ0101.ECR", Text("TOTAL @12.50", 24));
  }
  // Called again by tests to point the settings at a file that is no library.
  void WriteSettings(const std::string& library) {
    folder.Write("prog/Convra.ini", "[PATH]\nDLL=" + library + "\n[CAP]\nCAP=" + folder.File("cap") + "\n");
  }
  RunResult Convra(const std::vector<std::string>& args) { return RunProgram(program, args, folder.File("output.txt")); }
  // A CSV file that does not parse is recorded as a failure that names the file.
  std::vector<Line> Csv(const std::string& name) {
    std::vector<Line> lines;
    std::string error;
    EXPECT_TRUE(ParseCsv(folder.Read(name), lines, error)) << name << ": " << error;
    return lines;
  }

  TempFolder folder;
  std::string program;
};

TEST_F(ConvraTest, ConvertsEveryReportIntoTheOutputFolder) {
  // A quoted input folder with a blank and a trailing "/", as a shell script may pass it.
  RunResult run = Convra({"\"" + folder.File("in dir") + "/\"", folder.File("out"), "ignored"});
  ASSERT_EQ(0, run.exitCode) << run.output;
  EXPECT_EQ("", run.output);
  std::vector<Line> hourly = Csv("out/HOUR1200.CSV");
  ASSERT_EQ(24u, hourly.size());
  EXPECT_EQ((Line{L"00:00 - 00:59", L"3", L"1250"}), hourly[0]);
  // The "@" in the report comes out as a pound sign, through the character table.
  EXPECT_EQ((std::vector<Line>{{L"TOTAL \x00A3" L"12.50"}}), Csv("out/FLEJ0101.CSV")) << "through the character table";
}

TEST_F(ConvraTest, DecimalPointMarkerBesideTheProgram) {
  // An empty marker file is enough: the amount 1250 becomes "12.50".
  folder.Write("prog/repcnv_ex.ini", "");
  ASSERT_EQ(0, Convra({folder.File("in dir"), folder.File("out")}).exitCode);
  EXPECT_EQ(L"12.50", Csv("out/HOUR1200.CSV").at(0).at(2));
}

TEST_F(ConvraTest, FailuresExitWithOne) {
  // Argument errors: one folder only, a folder of two quotes that strips to nothing, a missing
  // output folder, and a folder (cap) with no report file.
  EXPECT_EQ(1, Convra({folder.File("in dir")}).exitCode) << "one folder only";
  EXPECT_EQ(1, Convra({folder.File("in dir"), "\"\""}).exitCode) << "an empty output folder";
  EXPECT_EQ(1, Convra({folder.File("in dir"), folder.File("missing")}).exitCode) << "output folder missing";
  EXPECT_EQ(1, Convra({folder.File("cap"), folder.File("out")}).exitCode) << "no report file";

  std::filesystem::create_directories(folder.File("empty"));
  // An empty report file counts as no report file, and no CSV file is written for it.
  folder.Write("empty/FINC1530.ECR", "");
  RunResult empty = Convra({folder.File("empty"), folder.File("out")});
  EXPECT_EQ(1, empty.exitCode);
  EXPECT_NE(std::string::npos, empty.output.find("no report file")) << empty.output;
  EXPECT_FALSE(folder.Exists("out/FINC1530.CSV"));

  WriteSettings(folder.File("cap/ARVODLL_ECR.CNV"));
  RunResult notLibrary = Convra({folder.File("in dir"), folder.File("out")});
  EXPECT_EQ(1, notLibrary.exitCode);
  EXPECT_NE(std::string::npos, notLibrary.output.find("cannot load the model library")) << notLibrary.output;

  // Without settings no library is set, and none of these failing runs wrote HOUR1200.CSV.
  std::filesystem::remove(folder.File("prog/Convra.ini"));
  EXPECT_EQ(1, Convra({folder.File("in dir"), folder.File("out")}).exitCode) << "no settings file";
  EXPECT_FALSE(folder.Exists("out/HOUR1200.CSV"));
}

TEST_F(ConvraTest, EachReportThatFailsIsNamedAndTheOthersStillCount) {
  // A folder where the hourly report's CSV file should go cannot be replaced.
  std::filesystem::create_directories(folder.File("out/HOUR1200.CSV"));
  RunResult run = Convra({folder.File("in dir"), folder.File("out")});
  EXPECT_EQ(0, run.exitCode) << "one report was converted";
  EXPECT_EQ("Convra: hour1200.ecr was not converted: it does not convert, or its CSV file cannot be written into " +
                folder.File("out") + "\n",
            run.output);
  EXPECT_TRUE(folder.Exists("out/FLEJ0101.CSV"));

  // With a missing output folder every report is named with "no output folder", and the run exits
  // 1.
  RunResult none = Convra({folder.File("in dir"), folder.File("missing")});
  EXPECT_EQ(1, none.exitCode);
  EXPECT_NE(std::string::npos, none.output.find("hour1200.ecr was not converted: no output folder")) << none.output;
  EXPECT_NE(std::string::npos, none.output.find("FLEJ0101.ECR was not converted: no output folder")) << none.output;
}

// A second run over a report that changed replaces its CSV file: the first
// one goes into the output folder's history.
TEST_F(ConvraTest, ACsvFileReplacedByASecondRunIsKeptInTheHistory) {
  ASSERT_EQ(0, Convra({folder.File("in dir"), folder.File("out")}).exitCode);
  const std::string first = folder.Read("out/FLEJ0101.CSV");
  folder.Write("in dir/FLEJ0101.ECR", Text("TOTAL @99.99", 24));
  RunResult again = Convra({folder.File("in dir"), folder.File("out")});
  ASSERT_EQ(0, again.exitCode) << again.output;
  EXPECT_NE(first, folder.Read("out/FLEJ0101.CSV"));
  // Exactly one version is kept, marked "convert" as KeepReplacedCsv requests, and it holds the
  // first run's CSV.
  const auto versions = history::ListVersions(platform::FromNativePath(folder.File("out")), L"FLEJ0101.CSV");
  ASSERT_EQ(1u, versions.size());
  EXPECT_EQ(L"convert", versions[0].strAction);
  std::vector<uint8_t> kept;
  ASSERT_TRUE(history::ReadVersion(versions[0], kept));
  EXPECT_EQ(first, std::string(kept.begin(), kept.end()));
  // The history is no CSV file of its own and no report.
  EXPECT_FALSE(folder.Exists("out/History.CSV"));
}

TEST_F(ConvraTest, ACsvFileThatCannotBeKeptStopsOnlyThatReport) {
  // A plain file at out/History blocks keeping. Only FLEJ0101 has an old CSV file to keep, so only
  // that report is stopped and its old CSV stays unchanged.
  folder.Write("out/FLEJ0101.CSV", "yesterday's conversion");
  folder.Write("out/History", "a file where the history folder belongs");
  RunResult run = Convra({folder.File("in dir"), folder.File("out")});
  EXPECT_EQ(0, run.exitCode) << "the hourly report was converted";
  EXPECT_NE(std::string::npos,
            run.output.find("Convra: FLEJ0101.ECR was not converted: cannot keep the previous version of "))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find("; its CSV file was left as it was\n")) << run.output;
  EXPECT_EQ("yesterday's conversion", folder.Read("out/FLEJ0101.CSV"));
  EXPECT_TRUE(folder.Exists("out/HOUR1200.CSV"));
}

TEST_F(ConvraTest, AHugeSettingsFileIsNotRead) {
  // A sparse 2 GiB file (2 << 30 bytes). Its settings are not read, so the library path stays
  // empty and Convert answers "no model library is set".
  std::filesystem::resize_file(folder.File("prog/Convra.ini"), 2ull << 30);  // sparse
  RunResult run = Convra({folder.File("in dir"), folder.File("out")});
  EXPECT_EQ(1, run.exitCode);
  EXPECT_NE(std::string::npos, run.output.find("no model library is set")) << run.output;
}

TEST_F(ConvraTest, NewConvertsExactlyTheReportsWithoutACurrentCsvFile) {
  namespace fs = std::filesystem;
  folder.Write("in dir/FINC0101.ECR", Bytes(400, '\0'));
  folder.Write("in dir/ALCL0101.ECR", Bytes(200, '\0'));
  fs::copy_file(folder.File("in dir/hour1200.ecr"), folder.File("in dir/HOUR0102.ECR"));
  const fs::file_time_type received = fs::last_write_time(folder.File("in dir/hour1200.ecr"));
  const auto older = received - std::chrono::hours(1), newer = received + std::chrono::hours(1);
  // All five reports get the same time, so each case below only differs in its CSV file: newer,
  // older, absent, or empty.
  for (const char* report : {"hour1200.ecr", "FLEJ0101.ECR", "FINC0101.ECR", "ALCL0101.ECR", "HOUR0102.ECR"})
    fs::last_write_time(folder.File(std::string("in dir/") + report), received);
  // What each report finds in the output folder, and whether --new converts it.
  const struct {
    const char* csv;  // nullptr: none
    const char* content;
    fs::file_time_type time;
    bool converted;
  } cases[] = {
      {"out/HOUR1200.CSV", "kept", newer, false},  // written after the report
      {"out/flej0101.csv", "kept", newer, false},  // the same, in another case
      {"out/FINC0101.CSV", "kept", older, true},   // the report came again since
      {nullptr, "", older, true},                  // never converted (ALCL0101)
      {"out/HOUR0102.CSV", "", newer, true},       // left empty, as by a crash before the sync
  };
  // The time is set after the write, because writing a file changes its modification time.
  for (const auto& c : cases) {
    if (!c.csv) continue;
    folder.Write(c.csv, c.content);
    fs::last_write_time(folder.File(c.csv), c.time);
  }
  RunResult run = Convra({"--new", folder.File("in dir"), folder.File("out")});
  ASSERT_EQ(0, run.exitCode) << run.output;
  EXPECT_EQ("", run.output);
  for (const auto& c : cases)
    if (c.csv) {
      // Converted means the content placed beforehand was replaced.
      EXPECT_EQ(c.converted, folder.Read(c.csv) != c.content) << c.csv;
    }
  // The lower-case CSV file counts as the report's current CSV, and no upper-case file is added
  // beside it.
  EXPECT_FALSE(folder.Exists("out/FLEJ0101.CSV")) << "the CSV file in another case is the report's";
  EXPECT_FALSE(Csv("out/ALCL0101.CSV").empty());

  // --new is also accepted after the folders. With all 5 reports current, the run prints the count
  // and exits 0.
  RunResult again = Convra({folder.File("in dir"), folder.File("out"), "--new"});
  EXPECT_EQ(0, again.exitCode) << "nothing new is no failure";
  EXPECT_EQ("Convra: every CSV file is up to date (5 reports)\n", again.output);
}

TEST_F(ConvraTest, HelpDescribesTheCommand) {
  RunResult run = Convra({"--help"});
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.output.find("Usage: Convra [--new] INPUT_FOLDER OUTPUT_FOLDER"));
  // The help names the settings path in capitals, CONVRA.ini, beside the copied program.
  EXPECT_NE(std::string::npos, run.output.find(folder.File("prog/CONVRA.ini"))) << run.output;
}

TEST(ConvraSettingsTest, NamesAndArguments) {
  // SettingsPathFor puts the name in capitals and drops ".exe" in any case; ModelName cuts at the
  // first "."; FolderArgument strips quotes and trailing "/" but keeps a lone "/".
  EXPECT_EQ(L"/tools/CONVRA.ini", convra::SettingsPathFor(L"/tools/Convra"));
  EXPECT_EQ(L"/tools/CONVRA.ini", convra::SettingsPathFor(L"/tools/Convra.exe"));
  EXPECT_EQ(L"/Tools/CONVRA.ini", convra::SettingsPathFor(L"/Tools/convra"));
  EXPECT_EQ(L"ARVODLL", convra::ModelName(L"/lib/ARVODLL.DLL"));
  EXPECT_EQ(L"ARVODLL", convra::ModelName(L"./Arvodll.so"));
  EXPECT_EQ(L"/data/in dir", convra::FolderArgument("\"/data/in dir/\""));
  EXPECT_EQ(L"/data/in", convra::FolderArgument("/data/in//"));
  EXPECT_EQ(L"/", convra::FolderArgument("/"));
  EXPECT_EQ(L"", convra::FolderArgument("\"\""));
}

}  // namespace
