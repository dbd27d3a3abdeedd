// The history of a data folder as a user meets it: ecrtool set, import,
// receive and restore run as programs, then the versions they left in
// History/ listed, compared and put back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "testing/TransferHarness.h"

namespace {

namespace fs = std::filesystem;

const char kPlu[] = "PLU.ECR";
// The PLU records fill the end of the file, so a record offset is the file size minus 200 × 66 =
// 13200 bytes plus the byte's place in the record; the tests add 32 for PRICE1 and 59 for a byte
// no field shows.
constexpr size_t kPluRecords = 200;    // records of the demo's PLU file
constexpr size_t kPluRecordSize = 66;  // bytes of one PLU record in the file
constexpr size_t kPluKeptByte = 59;    // a byte of a PLU record that no field shows

// nExit stays -1 when the program could not be started, so every ASSERT_EQ(0, ...nExit) on such a
// run fails instead of passing.
struct ToolRun {
  int nExit = -1;
  std::string strOut;
  std::string strErr;
  // getline stops at the end of the text without an empty trailing line, so "a\nb\n" gives two
  // lines; the tests count listed versions this way.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(strOut);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Copies the bytes one to one, including zero and high bytes, so file contents can be searched and
// compared as strings.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each test gets a scratch root of its own, holding the runtime folder, Tillora.ini and a data
// folder filled by ecrdemo; every program is started in that root.
class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The transfer lock in a folder of this test's own, so tests may run side by side.
    fs::create_directories(Root() + "runtime");
    ::setenv("XDG_RUNTIME_DIR", (Root() + "runtime").c_str(), 1);
    fs::create_directories(Data());
    // The empty first argument is ignored because programArgs is not empty, so ecrdemo runs with
    // the data folder as its only argument.
    ASSERT_EQ(0, Tool({}, ECR_BIN_DIR "/ecrdemo", {Data()}).nExit);
  }

  // Ends in a slash, so the other paths are built by plain concatenation.
  std::string Root() const { return m_scratch.Path() + "/"; }
  std::string Data() const { return Root() + "data/"; }
  std::vector<uint8_t> Plu() const { return ReadBytes(Data() + kPlu); }

  // Tillora.ini goes in the root because Tool starts every program there; the tests write CRLF
  // line ends.
  void WriteSettings(const std::string& text) {
    WriteBytes(Root() + "Tillora.ini", std::vector<uint8_t>(text.begin(), text.end()));
  }

  // ecrtool (or another program) run in the root folder, where Tillora.ini lies.
  ToolRun Tool(const std::vector<std::string>& args, const std::string& program = ECR_BIN_DIR "/ecrtool",
               std::vector<std::string> programArgs = {}) const {
    // Standard output and error go to fixed files in the root, which are read back only after Wait
    // has returned.
    platform::ProcessOptions options;
    options.strWorkingDir = Root();
    options.strStdoutPath = Root() + "out.txt";
    options.strStderrPath = Root() + "err.txt";
    platform::CChildProcess process;
    ToolRun run;
    // When the start fails, the run returns with nExit -1 and empty output.
    if (!process.Start(program, programArgs.empty() ? args : programArgs, options)) return run;
    run.nExit = process.Wait();
    run.strOut = Text(ReadBytes(Root() + "out.txt"));
    run.strErr = Text(ReadBytes(Root() + "err.txt"));
    return run;
  }

  // Sets column 5 of a row in PLU table 1; the diff test shows that column is reported as PRICE1.
  ToolRun SetPrice(const std::string& row, const std::string& price) {
    return Tool({"set", Data(), "PLU", "1", row, "5", price});
  }

  // The kept bytes of a version as the history lists it.
  std::vector<uint8_t> Version(int number) const {
    char name[16];
    // Pads to six digits, so version 1 is "000001.ver"; 16 bytes hold six digits, ".ver" and the
    // terminator.
    std::snprintf(name, sizeof name, "%06d.ver", number);
    return ReadBytes(Data() + "History/PLU.ECR/" + name);
  }

  CScratchFolder m_scratch;
};

// Each change keeps the bytes it replaced: version 1 holds the demo file, version 2 the result of
// the first set, version 3 what the import replaced.
TEST_F(HistoryTest, SetAndImportKeepThePreviousBytesWithTheirAction) {
  const std::vector<uint8_t> original = Plu();
  ASSERT_EQ(0, SetPrice("0", "1999").nExit);
  const std::vector<uint8_t> afterSet = Plu();
  // The export holds price 1999, so the import after the second set changes the file back and
  // leaves a third version.
  ASSERT_EQ(0, Tool({"export", Data(), "PLU", "1", Root() + "plu.txt"}).nExit);
  ASSERT_EQ(0, SetPrice("0", "2500").nExit);
  const std::vector<uint8_t> beforeImport = Plu();
  ToolRun import = Tool({"import", Data(), "PLU", "1", Root() + "plu.txt"});
  ASSERT_EQ(0, import.nExit) << import.strErr;

  EXPECT_EQ(original, Version(1));
  EXPECT_EQ(afterSet, Version(2));
  EXPECT_EQ(beforeImport, Version(3));
  ToolRun list = Tool({"history", Data(), "PLU"});
  ASSERT_EQ(0, list.nExit) << list.strErr;
  const std::vector<std::string> lines = list.Lines();
  ASSERT_EQ(3u, lines.size()) << list.strOut;
  // A listing line holds the action, then the size of the kept bytes, then the summary of what
  // changed.
  EXPECT_NE(std::string::npos, lines[0].find("\tupdate\t" + std::to_string(original.size()) +
                                             "\tPLU SETTING: 1 record changed"))
      << lines[0];
  EXPECT_NE(std::string::npos, lines[2].find("\timport\t")) << lines[2];
  // Without a file name the history lists each file with its number of versions, here one line
  // "PLU.ECR" and 3.
  EXPECT_EQ("PLU.ECR\t3\n", Tool({"history", Data()}).strOut);
}

TEST_F(HistoryTest, LaterListingsReadWhatTheFirstFoundAndCompareAgainWhereThatIsDamaged) {
  ASSERT_EQ(0, SetPrice("0", "1999").nExit);
  ASSERT_EQ(0, SetPrice("1", "2999").nExit);
  const ToolRun first = Tool({"history", Data(), "PLU"});
  ASSERT_EQ(0, first.nExit) << first.strErr;
  ASSERT_EQ(2u, first.Lines().size()) << first.strOut;
  // Listing twice without a change in between gives the same output.
  EXPECT_EQ(first.strOut, Tool({"history", Data(), "PLU"}).strOut);

  // What was found is read back, not found again: a kept outcome altered by
  // hand shows.
  const std::string summaries = Data() + "History/PLU.ECR/summaries.lst";
  // The stored outcome of the first set holds its one changed record as ":1:0:0"; making the 1 a 7
  // and seeing "7 records changed" proves the listing reads the stored outcome.
  std::string kept = Text(ReadBytes(summaries));
  const size_t count = kept.find(":1:0:0");
  ASSERT_NE(std::string::npos, count) << kept;
  // Six characters are replaced by six, so nothing else in the file moves.
  kept.replace(count, 6, ":7:0:0");
  WriteBytes(summaries, std::vector<uint8_t>(kept.begin(), kept.end()));
  EXPECT_NE(std::string::npos, Tool({"history", Data(), "PLU"}).strOut.find("PLU SETTING: 7 records changed"));

  // A line that is no key, a line of empty fields and 40 bytes of 0xFF: none of it can be read as
  // a stored outcome.
  const std::string damaged = "0123\tnot\ta\tkey\n\t\t\t\t9\t2\tx:y\n" + std::string(40, '\xff');
  WriteBytes(summaries, std::vector<uint8_t>(damaged.begin(), damaged.end()));
  // The damaged outcomes are computed again, so the listing matches the first one.
  EXPECT_EQ(first.strOut, Tool({"history", Data(), "PLU"}).strOut);
  // The second listing checks that the rewritten file reads back to the same text.
  EXPECT_EQ(first.strOut, Tool({"history", Data(), "PLU"}).strOut) << "the damaged lines were replaced";
}

TEST_F(HistoryTest, IdenticalConsecutiveVersionsAreKeptOnce) {
  // Only the first set changes the file; the later ones leave identical bytes, so two versions are
  // listed: the demo file and the result of the first set.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(0, SetPrice("0", "1999").nExit);
  EXPECT_EQ(2u, Tool({"history", Data(), kPlu}).Lines().size());
}

TEST_F(HistoryTest, RetentionPrunesTheOldestAndKeepsTheNewest) {
  // Days=0 and KeepLast=2, so after five sets only the two newest of the five versions remain.
  WriteSettings("[History]\r\nDays=0\r\nKeepLast=2\r\n");
  std::vector<std::vector<uint8_t>> replaced;
  for (const char* price : {"101", "102", "103", "104", "105"}) {
    // replaced[i] holds the bytes set number i+1 replaced, which become version i+1; replaced[4]
    // is the file after price 104.
    replaced.push_back(Plu());
    ASSERT_EQ(0, SetPrice("0", price).nExit);
  }
  const std::vector<std::string> lines = Tool({"history", Data(), kPlu}).Lines();
  ASSERT_EQ(2u, lines.size());
  // A line starting with "4\t" carries version number 4: the numbers stay as they were after the
  // older versions are pruned.
  EXPECT_EQ(0u, lines[0].find("4\t"));
  EXPECT_EQ(0u, lines[1].find("5\t"));
  EXPECT_EQ(replaced[4], Version(5));
  // Pruning removes the kept file from disk, not just its line from the listing.
  EXPECT_FALSE(FileExists(Data() + "History/PLU.ECR/000001.ver"));
}

TEST_F(HistoryTest, AHistoryThatCannotBeWrittenStopsTheActionAndKeepsTheFile) {
  // With a regular file named History, the history folder cannot be created.
  WriteBytes(Data() + "History", {'x'});  // a file where the folder belongs
  const std::vector<uint8_t> before = Plu();
  ToolRun set = SetPrice("0", "1999");
  // Exit 4 reports that the previous version could not be kept; the file is then left unchanged.
  EXPECT_EQ(4, set.nExit);
  EXPECT_NE(std::string::npos, set.strErr.find("cannot keep the previous version of")) << set.strErr;
  EXPECT_NE(std::string::npos, set.strErr.find("the file was left as it was")) << set.strErr;
  EXPECT_EQ(before, Plu());
}

TEST_F(HistoryTest, RestorePutsTheExactBytesBackAndKeepsTheCurrentFile) {
  const std::vector<uint8_t> original = Plu();
  ASSERT_EQ(0, SetPrice("0", "1999").nExit);
  const std::vector<uint8_t> changed = Plu();
  // The version is named by its number in the listing.
  ToolRun restore = Tool({"restore", Data(), kPlu, "1"});
  ASSERT_EQ(0, restore.nExit) << restore.strErr;
  EXPECT_EQ(original, Plu());
  // The file the restore replaced is kept as version 2, so a restore can itself be undone.
  EXPECT_EQ(changed, Version(2));
  const std::vector<std::string> lines = Tool({"history", Data(), kPlu}).Lines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_NE(std::string::npos, lines[1].find("\trestore\t")) << lines[1];
  // Only versions 1 and 2 exist, so version 9 ends with exit 1.
  EXPECT_EQ(1, Tool({"restore", Data(), kPlu, "9"}).nExit);
}

TEST_F(HistoryTest, DiffNamesEachChangedField) {
  const struct {
    const char* name;
    std::vector<std::string> set;  // ecrtool set arguments after DATA PLU 1
    std::string line;              // the expected output line
  } kCases[] = {
      {"price", {"0", "5", "1999"}, "PLU SETTING\t0\tPRICE1\t189\t1999"},
      {"name", {"2", "1", "RYE"}, "PLU SETTING\t2\tNAME\tWHITE BREAD L\tRYE"},
      // The PLUs are sorted by code on saving: the new one comes first, and
      // the others, moved down, are not reported as changed.
      {"added PLU", {"250", "0", "777"}, "PLU SETTING\t0\tFREE CODE\t\t00000000000777"},
  };
  // The data folder is not reset between cases, so each case changes the file left by the one
  // before and takes its own before bytes.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> before = Plu();
    std::vector<std::string> args = {"set", Data(), "PLU", "1"};
    args.insert(args.end(), c.set.begin(), c.set.end());
    ToolRun set = Tool(args);
    ASSERT_EQ(0, set.nExit) << set.strErr;
    WriteBytes(Root() + "before.ecr", before);
    // The diff exits 1 when the files differ.
    ToolRun diff = Tool({"diff", Data(), "PLU", Root() + "before.ecr"});
    EXPECT_EQ(1, diff.nExit) << diff.strErr;
    EXPECT_NE(std::string::npos, diff.strOut.find(c.line + "\n")) << diff.strOut;
    // Without a file argument the diff compares with the newest kept version, which the set has
    // just written with the before bytes.
    EXPECT_EQ(diff.strOut, Tool({"diff", Data(), "PLU"}).strOut) << "the newest version is the same file";
    // No record moved down by the added PLU may be reported as a changed FREE CODE, nor may any
    // other case report one.
    EXPECT_EQ(std::string::npos, diff.strOut.find("\t1\tFREE CODE")) << diff.strOut;
  }
}

TEST_F(HistoryTest, DiffListsBytesNoFieldShowsAndAnswersEqualFiles) {
  std::vector<uint8_t> bytes = Plu();
  WriteBytes(Root() + "same.ecr", bytes);
  // Identical files give exit 0 and no output.
  ToolRun same = Tool({"diff", Data(), kPlu, Root() + "same.ecr"});
  EXPECT_EQ(0, same.nExit) << same.strErr;
  EXPECT_EQ("", same.strOut);

  // For a file of N bytes the first record starts at N − 13200 and the changed byte lies at N −
  // 13141.
  const size_t offset = bytes.size() - kPluRecords * kPluRecordSize + kPluKeptByte;
  // XOR with 0x5A changes the byte whatever its value.
  bytes[offset] ^= 0x5A;
  WriteBytes(Root() + "kept.ecr", bytes);
  ToolRun kept = Tool({"diff", Data(), kPlu, Root() + "kept.ecr"});
  EXPECT_EQ(1, kept.nExit) << kept.strErr;
  char line[64];
  // %zX prints the offset of type size_t in upper-case hexadecimal.
  std::snprintf(line, sizeof line, "byte\t0x%zX\tno field shows it\n", offset);
  // The whole output must be this one line.
  EXPECT_EQ(line, kept.strOut);
}

TEST_F(HistoryTest, DiffOfAFileOfAnotherKindOrSizeSaysSoAndExitsTwo) {
  std::vector<uint8_t> cut = Plu();
  // Seven bytes short, so the size no longer fits a PLU file.
  cut.resize(cut.size() - 7);
  WriteBytes(Root() + "cut.ecr", cut);
  // A file of another kind and a PLU file of the wrong size are rejected the same way.
  for (const std::string& other : {Data() + "DEPT.ECR", Root() + "cut.ecr"}) {
    ToolRun diff = Tool({"diff", Data(), kPlu, other});
    EXPECT_EQ(2, diff.nExit) << other;
    EXPECT_NE(std::string::npos, diff.strErr.find("is no PLU.ECR")) << diff.strErr;
  }
  // The fresh data folder has no kept version yet, so the diff against the newest version exits 2.
  EXPECT_EQ(2, Tool({"diff", Data(), kPlu}).nExit) << "no kept version yet";
  EXPECT_EQ(2, Tool({"diff", Data(), "FINC1830.ECR"}).nExit) << "a report is no register file";
}

TEST_F(HistoryTest, DamagedAndForeignEntriesAreListedAsSuch) {
  ASSERT_EQ(0, SetPrice("0", "1999").nExit);
  const std::string folder = Data() + "History/PLU.ECR/";
  // A garbage line appended to versions.lst and an unknown file in the folder each become one
  // listed damaged entry beside the one real version.
  std::vector<uint8_t> index = ReadBytes(folder + "versions.lst");
  const std::string garbage = "not a version line\n";
  index.insert(index.end(), garbage.begin(), garbage.end());
  WriteBytes(folder + "versions.lst", index);
  WriteBytes(folder + "stray.bin", PatternBytes(10));
  ToolRun list = Tool({"history", Data(), kPlu});
  EXPECT_EQ(0, list.nExit);
  EXPECT_EQ(3u, list.Lines().size()) << list.strOut;
  EXPECT_NE(std::string::npos, list.strOut.find("damaged\tunreadable index line")) << list.strOut;
  EXPECT_NE(std::string::npos, list.strOut.find("damaged\tnot a kept version: stray.bin")) << list.strOut;
  // The stray file stays untouched and the next version is written as 000003.ver.
  WriteBytes(folder + "000002.ver", PatternBytes(10));  // a stray file where the next version would go
  ASSERT_EQ(0, SetPrice("0", "2000").nExit) << "a damaged entry does not stop keeping";
  EXPECT_EQ(PatternBytes(10), ReadBytes(folder + "000002.ver"));
  EXPECT_TRUE(FileExists(folder + "000003.ver"));
}

TEST_F(HistoryTest, FolderListingsNeverSeeTheHistory) {
  ASSERT_EQ(0, SetPrice("0", "1999").nExit);
  // Searching the data folder with the pattern "*" must return no path inside History.
  for (const std::wstring& path : platform::FindFiles(platform::FromNativePath(Data()), L"*"))
    EXPECT_EQ(std::wstring::npos, path.find(L"History")) << platform::NativePath(path);
}

TEST_F(HistoryTest, AReceiveKeepsTheReplacedFileWithItsPort) {
  const std::vector<uint8_t> ours = Plu();
  fs::create_directories(Root() + "memory");
  std::vector<uint8_t> registers = ours;
  // Flipping bits of PRICE1 in the first record makes the registers' file differ from ours.
  registers[registers.size() - kPluRecords * kPluRecordSize + 32] ^= 0x11;  // PRICE1 of a record
  WriteBytes(Root() + "memory/PLU.ECR", registers);
  CSimulator sim(Root() + "memory/");
  ToolRun receive = Tool({"receive", Data(), "--port", sim.Device(), "--baud", "115200", "PLU"});
  ASSERT_EQ(0, receive.nExit) << receive.strOut << receive.strErr;
  EXPECT_EQ(registers, Plu());
  // The file the receive replaced is kept as version 1, and its listing names the action with the
  // device.
  EXPECT_EQ(ours, Version(1));
  const std::vector<std::string> lines = Tool({"history", Data(), kPlu}).Lines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("\treceive " + sim.Device() + "\t")) << lines[0];
}

}  // namespace

namespace {

// A PLU file sent with --verify, to ecrsim that stores what it gets (or,
// with --alter-stored, a byte of it changed, as a register whose memory went bad).
class VerifyTest : public HistoryTest {
 protected:
  // check is "--verify" or "--diff-only".
  ToolRun Send(const CSimulator& sim, const std::string& check) {
    return Tool({"send", Data(), "--port", sim.Device(), "--baud", "115200", check, "PLU"});
  }
  // Creating the memory folder again on a later call changes nothing.
  std::string Memory() {
    fs::create_directories(Root() + "memory");
    return Root() + "memory/";
  }
};

TEST_F(VerifyTest, AFileThatArrivedAsSentVerifiesOk) {
  CSimulator sim(Memory());
  ToolRun send = Send(sim, "--verify");
  ASSERT_EQ(0, send.nExit) << send.strOut << send.strErr;
  EXPECT_NE(std::string::npos, send.strOut.find("[Verify]: PLU.ECR OK\n")) << send.strOut;
  // The last line of output is the result code; all zeros here.
  EXPECT_EQ("result 0x00000000", send.Lines().back());
}

TEST_F(VerifyTest, AFileChangedInTheRegisterFailsWithTheFieldNamed) {
  // PRICE1 of the first PLU record: the file's header and the group block come first.
  const size_t price = Plu().size() - kPluRecords * kPluRecordSize + 32;
  // The simulator stores the file with the byte at PRICE1 of the first record changed.
  CSimulator sim(Memory(), {"--alter-stored", std::to_string(price)});
  ToolRun send = Send(sim, "--verify");
  // Exit 7 reports the failed verification; the old price 189 is named, the stored value not.
  EXPECT_EQ(7, send.nExit) << send.strOut << send.strErr;
  EXPECT_NE(std::string::npos, send.strOut.find("[Verify]: PLU.ECR differs\n  PLU SETTING\t0\tPRICE1\t189\t")) << send.strOut;
}

TEST_F(VerifyTest, DiffOnlyShowsWhatSendingWouldChangeAndSendsNothing) {
  std::vector<uint8_t> registers = Plu();
  // The registers hold the demo file, and the local set then changes price 1999 in the data
  // folder.
  WriteBytes(Memory() + kPlu, registers);
  ASSERT_EQ(0, SetPrice("0", "1999").nExit);
  CSimulator sim(Memory());
  ToolRun compare = Send(sim, "--diff-only");
  ASSERT_EQ(0, compare.nExit) << compare.strOut << compare.strErr;
  EXPECT_NE(std::string::npos, compare.strOut.find("[Compare]: PLU.ECR differs\n  PLU SETTING\t0\tPRICE1\t189\t1999\n"))
      << compare.strOut;
  // The register memory is left as it was: nothing was sent.
  EXPECT_EQ(registers, ReadBytes(Memory() + kPlu));
}

}  // namespace

namespace {

// The name the transfer program gives a report received at `when`: CODEhhmm.ECR.
std::string ReportName(const char* code, std::time_t when) {
  std::tm local{};
  // localtime_r fills the caller's struct instead of shared storage; the hour and minute are local
  // time.
  localtime_r(&when, &local);
  char name[32];
  // A four-letter code plus hour and minute give names such as FINC0930.ECR, well within 32 bytes.
  std::snprintf(name, sizeof name, "%s%02d%02d.ECR", code, local.tm_hour, local.tm_min);
  return name;
}

TEST_F(HistoryTest, AReceivedReportNeverReplacesOneOfTheSameName) {
  const std::time_t now = std::time(nullptr);
  // 1342 and 1340 bytes, so the two reports never compare equal.
  const std::vector<uint8_t> yesterdays = PatternBytes(1342);
  // The receive may start in this minute or the next.
  const std::vector<std::string> names = {ReportName("FINC", now), ReportName("FINC", now + 60)};
  for (const std::string& name : names) WriteBytes(Data() + name, yesterdays);
  fs::create_directories(Root() + "memory");
  const std::vector<uint8_t> todays = PatternBytes(1340);
  // The report is stored under an old time in its name and arrives under the name of the time
  // received.
  WriteBytes(Root() + "memory/FINC0900.ECR", todays);
  CSimulator sim(Root() + "memory/");
  ToolRun receive = Tool({"receive", Data(), "--port", sim.Device(), "--baud", "115200", "--report", "FINC"});
  ASSERT_EQ(0, receive.nExit) << receive.strOut << receive.strErr;
  int replaced = 0;
  for (const std::string& name : names) {
    // Names whose file the receive did not replace are skipped.
    if (ReadBytes(Data() + name) != todays) continue;
    ++replaced;
    EXPECT_EQ(yesterdays, ReadBytes(Data() + "History/" + name + "/000001.ver")) << name;
    EXPECT_NE(std::string::npos, Tool({"history", Data(), name}).strOut.find("\treceive ")) << name;
  }
  // Exactly one of the two names was replaced, and that one kept the old report as version 1.
  EXPECT_EQ(1, replaced);
}

TEST_F(HistoryTest, AReceiveThatCannotKeepTheOldFileReceivesNothing) {
  // A file named History blocks the history folder, as in the set test above.
  WriteBytes(Data() + "History", {'x'});
  const std::vector<uint8_t> ours = Plu();
  fs::create_directories(Root() + "memory");
  WriteBytes(Root() + "memory/PLU.ECR", PatternBytes(ours.size()));
  CSimulator sim(Root() + "memory/");
  ToolRun receive = Tool({"receive", Data(), "--port", sim.Device(), "--baud", "115200", "PLU"});
  EXPECT_EQ(4, receive.nExit) << receive.strOut << receive.strErr;
  // The receive stops and the data file keeps its bytes.
  EXPECT_NE(std::string::npos, receive.strOut.find("[Stop ]: PLU not received")) << receive.strOut;
  EXPECT_NE(std::string::npos, receive.strErr.find("cannot keep the previous version")) << receive.strErr;
  EXPECT_EQ(ours, Plu());
}

}  // namespace

namespace {

TEST_F(HistoryTest, VersionsOlderThanTheRetentionDaysGoTheRecentOnesStay) {
  // Days=90 and KeepLast=1: versions are removed once they are older than 90 days.
  WriteSettings("[History]\r\nDays=90\r\nKeepLast=1\r\n");
  for (const char* price : {"101", "102", "103"}) ASSERT_EQ(0, SetPrice("0", price).nExit);
  // Versions 1 and 2 as if kept 100 days ago.
  const std::string index = Data() + "History/PLU.ECR/versions.lst";
  std::istringstream lines(Text(ReadBytes(index)));
  // The timestamp is in nanoseconds: 100 days is 8 640 000 seconds before now, times 10⁹.
  const long long old = (static_cast<long long>(std::time(nullptr)) - 100LL * 86400) * 1000000000LL;
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t'), next = line.find('\t', tab + 1);
    // Only the first character is tested, which here is the one-digit version number; versions 1
    // and 2 get the old time in their second tab field, version 3 keeps its own.
    if (line[0] != '3') line = line.substr(0, tab + 1) + std::to_string(old) + line.substr(next);
    text += line + "\n";
  }
  WriteBytes(index, std::vector<uint8_t>(text.begin(), text.end()));
  // This set keeps version 4 and prunes versions 1 and 2 as too old; version 3 stays though
  // KeepLast is 1, because it is recent.
  ASSERT_EQ(0, SetPrice("0", "104").nExit);
  const std::vector<std::string> listed = Tool({"history", Data(), kPlu}).Lines();
  ASSERT_EQ(2u, listed.size());
  EXPECT_EQ(0u, listed[0].find("3\t"));
  EXPECT_EQ(0u, listed[1].find("4\t"));
}

TEST_F(HistoryTest, HelpDescribesTheHistoryCommandsAndSendChecks) {
  ToolRun help = Tool({"--help"});
  EXPECT_EQ(0, help.nExit);
  for (const char* word : {"history DATA", "restore DATA", "diff DATA", "KeepLast", "--verify", "--diff-only"})
    EXPECT_NE(std::string::npos, help.strOut.find(word)) << word;
  // "history --help" prints the same text as the general help.
  EXPECT_EQ(help.strOut, Tool({"history", "--help"}).strOut);
}

}  // namespace
