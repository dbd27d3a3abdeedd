// What ecrtool does with files it is not meant to damage: import files that
// are not what they should be, targets that are links, devices, FIFOs,
// standard output, protected files and directories, temporary files that a
// killed save left behind, and register files it cannot read.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "DemoFolderTest.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;

namespace {

// Puts the UTF-16 little-endian byte order mark in front of the encoded text, giving an import
// file in the form that export writes.
std::string Utf16File(const std::wstring& text) { return "\xFF\xFE" + platform::WideToUtf16Le(text); }

// The reverse of Utf16File: it drops the first two bytes without checking that they are the mark.
// Input shorter than two bytes gives an empty string, so a failed or empty export compares unequal
// instead of crashing.
std::wstring TextOfUtf16File(const std::string& bytes) {
  if (bytes.size() < 2) return L"";
  return platform::Utf16LeToWide(reinterpret_cast<const uint8_t*>(bytes.data()) + 2, bytes.size() - 2);
}

// The fixed seed 19 makes every run feed the importer the same 4096 bytes, so a failure repeats.
// Each byte is the low eight bits of one generator output.
std::string RandomBytes(size_t count) {
  std::mt19937 generator(19);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// Gives 0 when stat fails, so a later S_ISCHR, S_ISFIFO or mode comparison on a vanished path
// fails as an expectation instead of reading garbage.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

class FileSafetyTest : public EcrToolTest {
 protected:
  // Exports one table to scratch/export.txt and returns it decoded. Tests use it as the known-good
  // text they edit and compare against.
  std::wstring Export(const std::string& object, const std::string& table) {
    const std::string path = scratch.File("export.txt");
    ProgramResult result = Tool({"export", data.Path(), object, table, path});
    EXPECT_EQ(0, result.nExitCode) << result.strErr;
    return TextOfUtf16File(ReadText(path));
  }
  // Only the top level of the folder is searched; rfind with position 0 is a prefix test. Any name
  // that starts with ".ecr-write-" counts, whatever follows.
  std::vector<std::string> TemporaryFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().rfind(".ecr-write-", 0) == 0) names.push_back(entry.path().filename());
    return names;
  }
};

TEST_F(FileSafetyTest, BadImportFilesAreRefusedAndTheRegisterFileKept) {
  const std::wstring plus = Export("PLU", "1");
  std::wstring cutShort = plus.substr(0, plus.size() - 5);
  // Every case expects exit code 3 and a message fragment that follows the input path and ": ".
  const struct {
    const char* what;
    std::string bytes;
    int exitCode;
    const char* message;
  } cases[] = {
      {"empty", "", 3, "the file is empty"},
      {"no line end", "abc", 3, "the file has no line end"},
      {"random bytes", RandomBytes(4096), 3, "the file is not text"},
      {"a non-decimal code", "000000000000F,X\r\n", 3,
       "line 1, cell 1 \"000000000000F\": Range is 0 - 99999999999999"},
      {"a department beyond the last", Utf16File(L"1234,NAME,81\r\n"), 3,
       "line 1, cell 3 \"81\": Range is 0 - 80"},
      {"too many rows", Utf16File(plus + L"1,EXTRA\r\n"), 3, "line 1003: the table has only 1000 rows"},
      {"a last line cut short", Utf16File(cutShort), 3, "line 1002: the line has no line end"},
  };
  // One snapshot taken before all the cases; each case compares against it, so a partial write by
  // any earlier case also shows.
  const std::string before = data.Read("PLU.ECR");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same file name is overwritten for each case, so the command line is identical and only
    // the content differs.
    scratch.Write("in.txt", c.bytes);
    ProgramResult result = Tool({"import", data.Path(), "PLU", "1", scratch.File("in.txt")});
    EXPECT_EQ(c.exitCode, result.nExitCode);
    EXPECT_NE(std::string::npos, result.strErr.find(scratch.File("in.txt") + ": " + c.message)) << result.strErr;
    // Besides naming the fault, the tool must say that the register file was left alone.
    EXPECT_NE(std::string::npos, result.strErr.find("PLU.ECR is unchanged")) << result.strErr;
    EXPECT_TRUE(data.Read("PLU.ECR") == before);
  }
}

TEST_F(FileSafetyTest, FilesThatCannotBeReadOrAreHugeAreRefused) {
  scratch.Write("huge.txt", "");
  // 300ull << 20 is 314572800 bytes.
  fs::resize_file(scratch.File("huge.txt"), 300ull << 20);  // sparse: no disk space, read never
  fs::create_directory(scratch.File("folder.txt"));
  // Here exit code 3 is for a file that opens but is too large, and 4 for a path that cannot be
  // opened as a file at all.
  const struct {
    std::string file;
    int exitCode;
    const char* message;
  } cases[] = {
      {"huge.txt", 3, "the file is larger than this table could need"},
      {"folder.txt", 4, "is a directory"},
      {"missing.txt", 4, "no such file"},
  };
  const std::string before = data.Read("PLU.ECR");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The import argument is the full path, and the message must repeat it exactly.
    ProgramResult result = Tool({"import", data.Path(), "PLU", "1", scratch.File(c.file)});
    EXPECT_EQ(c.exitCode, result.nExitCode);
    EXPECT_NE(std::string::npos, result.strErr.find(scratch.File(c.file) + ": " + c.message)) << result.strErr;
    EXPECT_TRUE(data.Read("PLU.ECR") == before);
  }
}

// An export followed by an import of the same text must reproduce the register file byte for byte,
// for both tables of each of the three files. The comparison comes only after both tables have
// gone through, so table 1 is imported over the result of table 0.
TEST_F(FileSafetyTest, OurOwnExportImportsBackToTheSameBytes) {
  for (const char* file : {"DEPT.ECR", "PLU.ECR", "CLERK.ECR"}) {
    SCOPED_TRACE(file);
    // Maps the file name to the object name the command line needs; only these three names occur.
    const std::string object = std::string(file) == "DEPT.ECR" ? "DEPT" : std::string(file) == "PLU.ECR" ? "PLU" : "CLERK";
    const std::string before = data.Read(file);
    for (const char* table : {"0", "1"}) {
      ProgramResult exported = Tool({"export", data.Path(), object, table, scratch.File("t.txt")});
      // ASSERT ends the whole test, not just this iteration, because importing a stale t.txt would
      // test nothing.
      ASSERT_EQ(0, exported.nExitCode) << exported.strErr;
      ProgramResult imported = Tool({"import", data.Path(), object, table, scratch.File("t.txt")});
      EXPECT_EQ(0, imported.nExitCode) << imported.strErr;
    }
    EXPECT_TRUE(data.Read(file) == before);
  }
}

TEST_F(FileSafetyTest, AnExportEditedInASpreadsheetChangesOnlyWhatWasEdited) {
  // The edits below mimic a spreadsheet save. The header line is replaced by one padded with
  // commas, and one name is given a comma so that it must be quoted. Every carriage return is then
  // removed, and the text is written as UTF-8 without a mark.
  std::wstring text = Export("DEPT", "1");
  // What a spreadsheet saves: UTF-8 without a mark, line feeds, every line
  // padded to the widest, a cell with a comma quoted.
  std::wstring edited = text;
  // The replacement covers the first line up to its CRLF, which stays in place.
  edited.replace(0, edited.find(L"\r\n"), L"DEPARTMENT SETTING,,,,,,,,,");
  const std::wstring bread = L"\r\nBREAD,";
  // The demo data must have a row starting with BREAD after a line end; without it the edit below
  // would silently change nothing.
  ASSERT_NE(std::wstring::npos, edited.find(bread));
  // Only the first match is replaced, and the same replacement is applied to the expected text
  // below.
  edited.replace(edited.find(bread), bread.size(), L"\r\n\"BREAD, WHITE\",");
  std::wstring spreadsheet;
  // Removing every '\r' turns each CRLF into a bare line feed.
  for (wchar_t ch : edited)
    if (ch != L'\r') spreadsheet += ch;
  scratch.Write("edited.csv", platform::WideToUtf8(spreadsheet));

  ProgramResult result = Tool({"import", data.Path(), "DEPT", "1", scratch.File("edited.csv")});
  ASSERT_EQ(0, result.nExitCode) << result.strErr;
  // The quotes are gone on read-back, and the embedded comma did not split the cell.
  EXPECT_EQ("BREAD, WHITE", Get("DEPT", "1", "0", "0"));
  // The expected text keeps the original header, so the padded header line must not alter any
  // data.
  std::wstring expected = text;
  expected.replace(expected.find(bread), bread.size(), L"\r\n\"BREAD, WHITE\",");
  EXPECT_TRUE(Export("DEPT", "1") == expected) << "every other cell as it was";
}

TEST_F(FileSafetyTest, SavesWriteThroughSymbolicLinks) {
  TempFolder shared;
  // The real file moves to another folder, and a symbolic link takes its place in the data folder.
  fs::rename(data.File("PLU.ECR"), shared.File("PLU.ECR"));
  fs::create_symlink(shared.File("PLU.ECR"), data.File("PLU.ECR"));
  const std::string before = shared.Read("PLU.ECR");
  ProgramResult set = Tool({"set", data.Path(), "PLU", "1", "0", "5", "1999"});
  ASSERT_EQ(0, set.nExitCode) << set.strErr;
  // The save must write through the link rather than replace the link with a regular file.
  EXPECT_TRUE(fs::is_symlink(data.File("PLU.ECR")));
  EXPECT_FALSE(shared.Read("PLU.ECR") == before) << "the shared file took the change";
  EXPECT_EQ("1999", Get("PLU", "1", "0", "5"));
  // Neither folder may keep a temporary file, whether the save staged it next to the link or next
  // to the target.
  EXPECT_TRUE(TemporaryFiles(data.Path()).empty());
  EXPECT_TRUE(TemporaryFiles(shared.Path()).empty());
}

TEST_F(FileSafetyTest, ExportsGoStraightToStandardOutputDevicesAndFifos) {
  // Output must begin with the byte order mark and the two header lines of DEPT table 0. An offset
  // of 0 from find means it starts the stream.
  const std::string start = Utf16File(L"DEPARTMENT GROUP SETTING\r\nNAME,OUTPUT\r\n");
  for (const char* target : {"-", "/dev/stdout"}) {
    ProgramResult result = Tool({"export", data.Path(), "DEPT", "0", target});
    EXPECT_EQ(0, result.nExitCode) << target << result.strErr;
    EXPECT_EQ(0u, result.strOut.find(start)) << target;
  }
  // The export to /dev/null must succeed, and /dev/null must still be a character device
  // afterwards, not a regular file put in its place.
  ProgramResult null = Tool({"export", data.Path(), "DEPT", "0", "/dev/null"});
  EXPECT_EQ(0, null.nExitCode) << null.strErr;
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));

  const std::string fifo = scratch.File("fifo");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  std::string received;
  // The reader runs on its own thread because opening a FIFO blocks until the other end is opened
  // too. Reading on this thread before starting the tool would never return.
  std::thread reader([&] { received = ReadText(fifo); });
  ProgramResult piped = Tool({"export", data.Path(), "DEPT", "0", fifo});
  // The join comes after the tool finishes, so the reader has seen the tool's end of the FIFO
  // close.
  reader.join();
  EXPECT_EQ(0, piped.nExitCode) << piped.strErr;
  EXPECT_EQ(0u, received.find(start));
  // A save that replaced the target would have left a regular file here.
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo))) << "still a FIFO";
}

TEST_F(FileSafetyTest, ProtectedAndOddTargetsAreRefusedAndKept) {
  scratch.Write("readonly.txt", "keep");
  chmod(scratch.File("readonly.txt").c_str(), 0444);
  fs::create_directory(scratch.File("folder.txt"));
  const std::string socketPath = scratch.File("socket");
  // Binding a Unix socket creates a socket file at socketPath, giving a target that is neither a
  // regular file nor a directory.
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The value-initialised address keeps its last byte zero, so copying at most size minus one
  // bytes always leaves the path terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(0, bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address));
  const struct {
    std::string target;
    const char* message;
  } cases[] = {
      {scratch.File("readonly.txt"), "is write-protected"},
      {scratch.File("folder.txt"), "is a directory"},
      {socketPath, "is not a regular file"},
      {scratch.Path() + "/no/such/folder.txt", "no such folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ProgramResult result = Tool({"export", data.Path(), "DEPT", "0", c.target});
    EXPECT_EQ(4, result.nExitCode);
    // The whole standard error must be this single line, with the path exactly as given.
    EXPECT_EQ("ecrtool: cannot write " + c.target + ": " + c.message + "\n", result.strErr);
  }
  // Closing the descriptor leaves the socket file in place; the folder goes with the scratch
  // folder.
  close(sock);
  EXPECT_EQ("keep", scratch.Read("readonly.txt"));
  // Masking with 07777 keeps only the permission, set-id and sticky bits, so the file type does
  // not spoil the comparison.
  EXPECT_EQ(0444u, ModeOf(scratch.File("readonly.txt")) & 07777);
  EXPECT_TRUE(fs::is_directory(scratch.File("folder.txt")));

  // The register file itself is made read-only. A save must then refuse with exit 4, keep both
  // content and mode, and leave no temporary file behind.
  chmod(data.File("DEPT.ECR").c_str(), 0444);
  const std::string before = data.Read("DEPT.ECR");
  ProgramResult set = Tool({"set", data.Path(), "DEPT", "1", "0", "0", "RYE"});
  EXPECT_EQ(4, set.nExitCode);
  EXPECT_EQ("ecrtool: cannot save " + data.File("DEPT.ECR") + ": is write-protected\n", set.strErr);
  EXPECT_TRUE(data.Read("DEPT.ECR") == before);
  EXPECT_EQ(0444u, ModeOf(data.File("DEPT.ECR")) & 07777);
  EXPECT_TRUE(TemporaryFiles(data.Path()).empty());
}

TEST_F(FileSafetyTest, SavesKeepThePermissionBits) {
  // std::to_string prints the mode in decimal, so the three saves store 384, 416 and 436. Each
  // save therefore changes the file while the mode is checked.
  for (mode_t mode : {0600, 0640, 0664}) {
    SCOPED_TRACE(mode);
    chmod(data.File("PLU.ECR").c_str(), mode);
    ASSERT_EQ(0, Tool({"set", data.Path(), "PLU", "1", "0", "5", std::to_string(mode)}).nExitCode);
    EXPECT_EQ(mode, ModeOf(data.File("PLU.ECR")) & 07777);
  }
}

TEST_F(FileSafetyTest, TheNextSaveRemovesTemporaryFilesOfKilledSaves) {
  // A killed save leaves its temporary file unlocked; a running one holds the lock.
  data.Write(".ecr-write-Ab12Cd", "torn");
  // A name with a holder of an exclusive flock, standing for a save still running.
  data.Write(".ecr-write-Ef34Gh", "in progress");
  // Has the prefix but another kind of suffix; the save must leave it alone.
  data.Write(".ecr-write-notours", "other");
  int running = open(data.File(".ecr-write-Ef34Gh").c_str(), O_RDONLY);
  ASSERT_EQ(0, flock(running, LOCK_EX));
  // A read-only command must not clean up, even leftovers that are unlocked.
  ASSERT_EQ(0, Tool({"tables", data.Path(), "PLU"}).nExitCode);
  EXPECT_TRUE(data.Exists(".ecr-write-Ab12Cd")) << "reading changes nothing";

  ASSERT_EQ(0, Tool({"set", data.Path(), "PLU", "1", "0", "5", "1999"}).nExitCode);
  EXPECT_FALSE(data.Exists(".ecr-write-Ab12Cd"));
  EXPECT_TRUE(data.Exists(".ecr-write-Ef34Gh"));
  EXPECT_TRUE(data.Exists(".ecr-write-notours"));
  // The lock is held until after the save, so the save always finds that file in use.
  close(running);
}

// Starts ecrtool and kills it after `delay`, wherever it is by then.
void RunAndKill(const std::vector<std::string>& args, std::chrono::microseconds delay) {
  // Standard error goes to /dev/null because a killed run's messages are of no interest.
  platform::ProcessOptions options;
  options.strStderrPath = "/dev/null";
  platform::CChildProcess tool;
  // If the start fails the call simply returns, and the caller's checks still run against the
  // unchanged file.
  if (!tool.Start(std::string(ECR_BIN_DIR) + "/ecrtool", args, options)) return;
  std::this_thread::sleep_for(delay);
  // SIGKILL cannot be caught, so the tool gets no chance to finish or tidy up; Wait then reaps the
  // child.
  tool.Signal(SIGKILL);
  tool.Wait();
}

TEST_F(FileSafetyTest, KilledSavesNeverTearTheFileAndTheirLeftoversGo) {
  // One uninterrupted save is timed, so that the kill delays spread over the span in which a save
  // is actually working.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(0, Tool({"set", data.Path(), "PLU", "1", "0", "5", "1"}).nExitCode);
  const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  // The size of the saved file is the check for tearing: every completed or abandoned save must
  // leave exactly this size.
  const size_t size = data.Read("PLU.ECR").size();
  std::mt19937 generator(7);
  for (int i = 0; i < 30; ++i) {
    const std::string price = std::to_string(100 + i);
    RunAndKill({"set", data.Path(), "PLU", "1", "0", "5", price},
               std::chrono::microseconds(generator() % (runTime.count() + 1)));
    EXPECT_EQ(size, data.Read("PLU.ECR").size()) << "never torn";
  }
  const std::string price = Get("PLU", "1", "0", "5");
  // Either no killed save got through and the value is still "1", or one did and it is one of
  // "100" to "129": three characters starting with '1'.
  EXPECT_TRUE(price == "1" || (price.size() == 3 && price[0] == '1')) << price;
  // A completed save after the kills must remove what every killed save left behind.
  ASSERT_EQ(0, Tool({"set", data.Path(), "PLU", "1", "0", "5", "2"}).nExitCode);
  EXPECT_TRUE(TemporaryFiles(data.Path()).empty());
}

TEST_F(FileSafetyTest, MessagesSayWhatIsWrongWithARegisterFile) {
  // The register file is replaced by a directory of the same name.
  fs::remove(data.File("DEPT.ECR"));
  fs::create_directory(data.File("DEPT.ECR"));
  ProgramResult directory = Tool({"get", data.Path(), "DEPT", "1", "0", "0"});
  EXPECT_EQ(2, directory.nExitCode);
  EXPECT_EQ("ecrtool: cannot load " + data.File("DEPT.ECR") + ": is a directory\n", directory.strErr);
  // A failed load prints nothing on standard output.
  EXPECT_EQ("", directory.strOut);

  // As a user without root's rights: the data folder is open to all, the
  // clerk file to nobody.
  chmod(data.Path().c_str(), 0755);
  // Mode 0 keeps out every user but root. When the tests run as root, RunProgramUnprivileged runs
  // the tool as nobody, so the read fails either way.
  chmod(data.File("CLERK.ECR").c_str(), 0);
  ProgramResult unreadable = RunProgramUnprivileged("ecrtool", {"get", data.Path(), "CLERK", "1", "0", "0"}, scratch.Path());
  EXPECT_EQ(2, unreadable.nExitCode);
  EXPECT_EQ("ecrtool: cannot load " + data.File("CLERK.ECR") + ": permission denied\n", unreadable.strErr);

  const std::string before = data.Read("PLU.ECR");
  ProgramResult unwritable =
      RunProgramUnprivileged("ecrtool", {"set", data.Path(), "PLU", "1", "0", "5", "1999"}, scratch.Path());
  // When the tests are not root, the tool runs as the folder's owner and may be allowed to save,
  // so the outcome is checked only under root.
  if (geteuid() == 0) {  // the folder belongs to root: nobody may not replace its files
    EXPECT_EQ(4, unwritable.nExitCode);
    EXPECT_EQ("ecrtool: cannot save " + data.File("PLU.ECR") + ": permission denied\n", unwritable.strErr);
    EXPECT_TRUE(data.Read("PLU.ECR") == before);
  }
}

}  // namespace
