// ecrtool send, receive and ports run as a user runs them: from a folder
// whose Tillora.ini names a copy of Sendrix, against ecrsim on a
// pseudo-terminal, checking the log, progress, exit codes and what became
// of the files on both sides.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "testing/TransferHarness.h"
#include "exchange/TransferRun.h"
#include "platform/NamedEvent.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

// The path of the tool under test; ECR_BIN_DIR comes from the build.
const char kTool[] = ECR_BIN_DIR "/ecrtool";
// Used only when the tests run as root, to start the tool without root's rights.
const char kSetpriv[] = "/usr/bin/setpriv";

// The register files of the seven objects, as ecrtool names them.
const struct {
  // The object is the name given on the command line; the file is its name both in the data folder
  // and in the simulator's memory folder. The table order sets the order in which AllObjects
  // passes them.
  const char* object;
  const char* file;
} kRegisterFiles[] = {{"DEPT", "DEPT.ECR"},       {"PLU", "PLU.ECR"},          {"CLERK", "CLERK.ECR"},
                      {"SMODE", "S_MODE.ECR"},    {"PRGMODE", "PRG_MODE.ECR"}, {"HEAD", "GRP_HEAD.ECR"},
                      {"FOOT", "GRP_FOOT.ECR"}};

// nExit stays -1 when the process could not be started, as Tool returns a default ToolRun then.
struct ToolRun {
  int nExit = -1;
  std::string strOut;
  std::string strErr;

  // Splits on '\n'. A last line without a line end still counts, but no empty line is added after
  // a final '\n'.
  std::vector<std::string> OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(strOut);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Gives an empty string when there is no output, so comparisons fail cleanly instead of reading
  // past the end.
  std::string LastLine() const { return OutLines().empty() ? std::string() : OutLines().back(); }
  // Looks in both streams, for messages whose stream the test does not pin down.
  bool Says(const std::string& text) const {
    return strOut.find(text) != std::string::npos || strErr.find(text) != std::string::npos;
  }
};

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

class EcrToolTransfer : public ::testing::Test {
 public:
  // Each test gets its own scratch tree: the runtime folder, a private copy of Sendrix, the
  // settings, a demo data folder and an empty memory folder for the simulator.
  void SetUp() override {
    // The run's lock in a folder of this test's own; ecrtool inherits it.
    fs::create_directories(Root() + "runtime");
    ::setenv("XDG_RUNTIME_DIR", (Root() + "runtime").c_str(), 1);
    // The copy lets the tests check whether bin/Sendrix.ini appeared, which is their sign that a
    // transfer was started.
    fs::create_directories(Root() + "bin");
    fs::create_directories(Memory());
    fs::copy_file(ECR_BIN_DIR "/Sendrix", Root() + "bin/Sendrix");
    WriteSettings("");
    platform::CChildProcess demo;
    // ecrdemo fills the data folder; without a successful run the tests would have nothing to
    // send.
    ASSERT_TRUE(demo.Start(ECR_BIN_DIR "/ecrdemo", {Data()}));
    ASSERT_EQ(0, demo.Wait());
    // The demo has no logos; any bytes do for the link.
    WriteBytes(Data() + "GRP_HEAD.ECR", PatternBytes(4000));
    WriteBytes(Data() + "GRP_FOOT.ECR", PatternBytes(2000));
  }

  // Each of the three paths ends in '/', so callers append file names directly.
  std::string Root() const { return m_scratch.Path() + "/"; }
  std::string Data() const { return Root() + "data/"; }
  std::string Memory() const { return Root() + "memory/"; }

  // Rewrites Tillora.ini from scratch with CRLF line ends on every call. The Sendrix key names the
  // private copy unless another program is given, and the COM SETTING section is written only when
  // extra ports are given.
  void WriteSettings(const std::string& extraPorts, const std::string& program = std::string()) {
    std::string text = "[EXEC PATH]\r\nSendrix=" + (program.empty() ? Root() + "bin/Sendrix" : program) + "\r\n";
    if (!extraPorts.empty()) text += "[COM SETTING]\r\nExtraPorts=" + extraPorts + "\r\n";
    WriteBytes(Root() + "Tillora.ini", std::vector<uint8_t>(text.begin(), text.end()));
  }

  // The tool runs in Root, where Tillora.ini lies. Its output goes to files that Finish reads
  // back; standard error can be sent elsewhere, as CancelReceive does with a FIFO.
  platform::ProcessOptions Options(const std::string& stderrPath = std::string()) const {
    platform::ProcessOptions options;
    options.strWorkingDir = Root();
    options.strStdoutPath = Root() + "out.txt";
    options.strStderrPath = stderrPath.empty() ? Root() + "err.txt" : stderrPath;
    return options;
  }

  // The Wait comes first, so both files are complete before they are read.
  ToolRun Finish(platform::CChildProcess& process) const {
    ToolRun run;
    run.nExit = process.Wait();
    run.strOut = ReadText(Root() + "out.txt");
    run.strErr = ReadText(Root() + "err.txt");
    return run;
  }

  // The program parameter lets setpriv wrap the tool, with the tool and its arguments then passed
  // as arguments.
  ToolRun Tool(const std::vector<std::string>& args, const std::string& program = kTool) const {
    platform::CChildProcess process;
    if (!process.Start(program, args, Options())) return ToolRun();
    return Finish(process);
  }

  // Every transfer runs at 115200 baud; objects and options in `more` follow the fixed arguments
  // in the order given.
  static std::vector<std::string> Transfer(const char* command, const std::string& folder, const std::string& port,
                                           std::vector<std::string> more) {
    std::vector<std::string> args = {command, folder, "--port", port, "--baud", "115200"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  static std::vector<std::string> AllObjects() {
    std::vector<std::string> objects;
    for (const auto& file : kRegisterFiles) objects.push_back(file.object);
    return objects;
  }

  CScratchFolder m_scratch;
};

// Going by the expected lines, the output is a start line and an end line for each of the seven
// files, then the result line: 15 in all.
TEST_F(EcrToolTransfer, SendsAllSevenFilesAndReceivesThemBackByteForByte) {
  CSimulator sim(Memory());
  ToolRun send = Tool(Transfer("send", Data(), sim.Device(), AllObjects()));
  ASSERT_EQ(0, send.nExit) << send.strOut << send.strErr;
  const std::vector<std::string> lines = send.OutLines();
  ASSERT_EQ(15u, lines.size()) << send.strOut;
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(0u, lines[2 * i].find("[Start]:\"" + Root() + "bin/Sendrix\" " + sim.Device() + " 115200 1 \""))
        << lines[2 * i];
    EXPECT_EQ("[End  ]: Code=00000000H", lines[2 * i + 1]);
  }
  EXPECT_EQ("result 0x00000000", lines.back());
  // Progress goes to standard error; here PLU has reached its full byte count.
  EXPECT_NE(std::string::npos, send.strErr.find("PLU 14982/14982")) << send.strErr;
  for (const auto& file : kRegisterFiles)
    EXPECT_EQ(ReadBytes(Data() + file.file), ReadBytes(Memory() + file.file)) << file.file;

  fs::create_directories(Root() + "back");
  // The files are received into an empty folder, so equality with the data folder proves the round
  // trip through the simulator.
  ToolRun receive = Tool(Transfer("receive", Root() + "back", sim.Device(), AllObjects()));
  ASSERT_EQ(0, receive.nExit) << receive.strOut << receive.strErr;
  EXPECT_EQ("result 0x00000000", receive.LastLine());
  for (const auto& file : kRegisterFiles) {
    EXPECT_EQ(ReadBytes(Data() + file.file), ReadBytes(Root() + "back/" + file.file)) << file.file;
    // No ".part" file may remain once a file has arrived.
    EXPECT_FALSE(FileExists(Root() + "back/" + file.file + ".part")) << file.file;
  }
}

TEST_F(EcrToolTransfer, ReceivesReportsAsZReportsOnRequest) {
  const std::vector<uint8_t> report = PatternBytes(1342);
  // The report exists only in the simulator's memory; its name there does not have to match the
  // name the tool gives it.
  WriteBytes(Memory() + "FINC0900.ecr", report);
  fs::create_directories(Root() + "reports");
  CSimulator sim(Memory());
  ToolRun receive = Tool(Transfer("receive", Root() + "reports", sim.Device(), {"--report", "finc", "--z-clear"}));
  ASSERT_EQ(0, receive.nExit) << receive.strOut << receive.strErr;
  // The tool's standard output must contain this line ending.
  EXPECT_NE(std::string::npos, receive.strOut.find(" 16 ECR 1 32768 0 1\n")) << receive.strOut;
  std::vector<std::string> received;
  for (const auto& entry : fs::directory_iterator(Root() + "reports")) received.push_back(entry.path().string());
  // Exactly one file may arrive, so nothing else, such as a partial file, is left in the folder.
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ(0u, fs::path(received[0]).filename().string().find("FINC"));
  EXPECT_EQ(report, ReadBytes(received[0]));
}

// ecrtool's standard error as it comes, through a FIFO.
class CErrorLines {
 public:
  // Opening the read end with O_NONBLOCK returns at once, although no writer exists yet. The tool
  // started later can then open its standard error for writing without blocking.
  explicit CErrorLines(const std::string& path) : m_strPath(path) {
    ::mkfifo(path.c_str(), 0600);
    m_nFd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // no writer yet: do not wait for one
  }
  // Closing the read end is left to the destructor; the FIFO file itself stays in the scratch
  // folder.
  ~CErrorLines() { ::close(m_nFd); }
  // After the writer opened its end: reads block from now on.
  void Block() { ::fcntl(m_nFd, F_SETFL, ::fcntl(m_nFd, F_GETFL) & ~O_NONBLOCK); }
  // The next line, false at the end.
  bool Next(std::string& line) {
    // The line buffer is cleared first, so a caller never sees text left over from the previous
    // line.
    line.clear();
    char ch;
    // Reads one byte at a time, so nothing after the line end is consumed. read returns 0 once
    // every writer has closed, and -1 on error; both end the loop.
    while (::read(m_nFd, &ch, 1) == 1) {
      if (ch == '\n') return true;
      line += ch;
    }
    // A last fragment without '\n' is left in `line`, but the result is still false.
    return false;
  }

 private:
  // Only stored; the FIFO is neither removed nor reopened by this class.
  std::string m_strPath;
  // Opened in the constructor and never reopened; -1 if the open failed, in which case every read
  // fails.
  int m_nFd = -1;
};

// Starts receiving PLU and CLERK, waits until `ready` says so, then gives
// ecrtool the close request that Ctrl-C or a service manager gives.
ToolRun CancelReceive(const EcrToolTransfer& test, const CSimulator& sim,
                      const std::function<bool(CErrorLines&)>& ready) {
  // Created and opened before the tool starts; see the constructor for why this order matters.
  CErrorLines errors(test.Root() + "err.fifo");
  platform::CChildProcess tool;
  ToolRun run;
  // The tool receives into the data folder itself, so the old PLU.ECR there shows whether a cancel
  // spared it. If the start fails, the returned run keeps nExit at -1.
  if (!tool.Start(kTool, EcrToolTransfer::Transfer("receive", test.Data(), sim.Device(), {"PLU", "CLERK"}),
                  test.Options(test.Root() + "err.fifo")))
    return run;
  // Without this, Next would stop as soon as no byte is ready, not at the real end.
  errors.Block();
  // Whatever `ready` returns, the tool is still signalled and waited for below, so no test leaves
  // it running.
  const bool bReady = ready(errors);
  // SIGTERM stands for the close request that Ctrl-C or a service manager sends.
  tool.Signal(SIGTERM);
  run.nExit = tool.Wait();
  // Only standard output is read, because standard error went into the FIFO.
  run.strOut = ReadText(test.Root() + "out.txt");
  // The check comes after the tool has ended, so a missed moment still yields the tool's output
  // for the other checks.
  EXPECT_TRUE(bReady) << "the moment to cancel never came";
  return run;
}

// A cancel must end with exit 1, logged as a stop followed by end code 1 and result 1.
void ExpectCancelled(const ToolRun& run) {
  EXPECT_EQ(1, run.nExit) << run.strOut;
  EXPECT_NE(std::string::npos,
            run.strOut.find("\n[Stop ]: Cancel by User\n[End  ]: Code=00000001H\nresult 0x00000001\n"))
      << run.strOut;
  // The test's own message states that " 7 ECR" marks the CLERK transfer.
  EXPECT_EQ(std::string::npos, run.strOut.find(" 7 ECR")) << "CLERK is not started after the cancel";
}

TEST_F(EcrToolTransfer, CancelInTheMiddleOfAFileKeepsTheOldFile) {
  WriteBytes(Memory() + "PLU.ECR", PatternBytes(67784));
  const std::vector<uint8_t> old = ReadBytes(Data() + "PLU.ECR");
  CSimulator sim(Memory(), {"--baud", "19200"});  // about a minute for the whole file
  ExpectCancelled(CancelReceive(*this, sim, [](CErrorLines& errors) {
    std::string line;
    while (errors.Next(line)) {
      long done = 0, total = 0;
      // sscanf gives 2 only when both numbers were read. A count above 0 and below 67784 means PLU
      // is part way through.
      if (std::sscanf(line.c_str(), "PLU %ld/%ld", &done, &total) == 2 && done > 0 && done < 67784) return true;
    }
    // Standard error ended before any such line appeared.
    return false;
  }));
  EXPECT_EQ(old, ReadBytes(Data() + "PLU.ECR")) << "the old file stays";
}

TEST_F(EcrToolTransfer, CancelWorksWhileTheRegisterIsSilent) {
  WriteBytes(Memory() + "PLU.ECR", PatternBytes(67784));
  const std::vector<uint8_t> old = ReadBytes(Data() + "PLU.ECR");
  // The simulator goes silent, so the cancel has to work while the tool waits on a register that
  // does not answer.
  CSimulator sim(Memory(), {"--silent-after", "3"});
  // The moment comes from the simulator's log, not from the tool's progress lines.
  ExpectCancelled(CancelReceive(*this, sim, [&sim](CErrorLines&) { return sim.WaitForLog("silent"); }));
  EXPECT_EQ(old, ReadBytes(Data() + "PLU.ECR"));
}

TEST_F(EcrToolTransfer, AFailedItemStopsTheRunUnlessToldToKeepGoing) {
  CSimulator sim(Memory(), {"--refuse", "1"});
  ToolRun stop = Tool(Transfer("send", Data(), sim.Device(), {"DEPT", "PLU"}));
  // The prompt is answered "no" on standard error, and the run ends with the code of the failed
  // item.
  EXPECT_EQ(0xA1, stop.nExit) << stop.strOut << stop.strErr;
  EXPECT_EQ("result 0x00001001", stop.LastLine());
  EXPECT_NE(std::string::npos, stop.strErr.find("Communication Fail.. Code=00001001H\n Do you keep processing it? no"));
  // The test's own message states that " 6 ECR" marks the PLU transfer.
  EXPECT_EQ(std::string::npos, stop.strOut.find(" 6 ECR")) << "PLU is not started";

  // With --keep-going PLU is started after all, but the exit code and result still report the
  // failure.
  ToolRun keepGoing = Tool(Transfer("send", Data(), sim.Device(), {"DEPT", "PLU", "--keep-going"}));
  EXPECT_EQ(0xA1, keepGoing.nExit);
  EXPECT_NE(std::string::npos, keepGoing.strOut.find(" 6 ECR")) << keepGoing.strOut;
  EXPECT_EQ("result 0x00001001", keepGoing.LastLine());
}

TEST_F(EcrToolTransfer, ASecondRunFromAnotherProcessIsRefused) {
  platform::CNamedEvent running;
  // This process holds the event the tool uses to detect a run. The port is /dev/null because the
  // refusal must come before any port is opened.
  ASSERT_TRUE(running.Create(exchange::kCancelEventName));
  ToolRun refused = Tool(Transfer("send", Data(), "/dev/null", {"DEPT"}));
  EXPECT_EQ(6, refused.nExit);
  EXPECT_TRUE(refused.Says("Tillora communicated with ECR exists")) << refused.strErr;
  // No Sendrix.ini appears, so Sendrix was never started.
  EXPECT_FALSE(FileExists(Root() + "bin/Sendrix.ini"));
}

TEST_F(EcrToolTransfer, RefusesToStartWithoutAProgramOrItsList) {
  // A two-byte file standing for a program that cannot run.
  WriteBytes(Root() + "NotAProgram", {'#', '!'});
  WriteSettings("", Root() + "NotAProgram");
  ToolRun noProgram = Tool(Transfer("send", Data(), "/dev/null", {"DEPT"}));
  EXPECT_EQ(6, noProgram.nExit);
  EXPECT_TRUE(noProgram.Says("Please confirm the setting of Sendrix KEY of Tillora.ini")) << noProgram.strErr;

  WriteSettings("");
  // A directory named Sendrix.ini cannot be opened as a file.
  fs::create_directories(Root() + "bin/Sendrix.ini");
  ToolRun noList = Tool(Transfer("send", Data(), "/dev/null", {"DEPT"}));
  EXPECT_EQ(6, noList.nExit);
  EXPECT_TRUE(noList.Says("Sendrix.ini was not able to be opened")) << noList.strErr;
}

TEST_F(EcrToolTransfer, APortWithoutPermissionExplainsHowToGetAccess) {
  // A fresh pseudo-terminal gives a port whose permissions the test can set as it likes.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ::grantpt(master);
  ::unlockpt(master);
  const std::string port = ::ptsname(master);
  ToolRun run;
  if (::geteuid() == 0) {
    // Root opens anything: run ecrtool as nobody, who may read the scratch
    // folder but not the pseudo-terminal.
    if (!platform::IsExecutableFile(kSetpriv)) GTEST_SKIP() << "no setpriv to run ecrtool unprivileged";
    // nobody must be able to reach everything in the scratch tree, so that the pseudo-terminal is
    // the only thing it cannot open.
    for (const auto& entry : fs::recursive_directory_iterator(Root()))
      fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(Root(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    ::chmod(port.c_str(), 0600);
    std::vector<std::string> args = {"--reuid=65534", "--regid=65534", "--clear-groups", kTool};
    for (const std::string& arg : Transfer("send", Data(), port, {"DEPT"})) args.push_back(arg);
    // setpriv drops to nobody with no supplementary groups and then runs the tool with the same
    // transfer arguments.
    run = Tool(args, kSetpriv);
  } else {
    ::chmod(port.c_str(), 0);
    // Mode 0 denies even the owner when not root.
    run = Tool(Transfer("send", Data(), port, {"DEPT"}));
  }
  ::close(master);
  EXPECT_EQ(0x41, run.nExit) << run.strOut << run.strErr;
  EXPECT_EQ("result 0x00000401", run.LastLine());
  // The message names the port and goes on to explain how to get access, mentioning the dialout
  // group and a udev rule.
  EXPECT_NE(std::string::npos, run.strErr.find("cannot open " + port + ": Permission denied. To get access")) << run.strErr;
  EXPECT_NE(std::string::npos, run.strErr.find("dialout"));
  EXPECT_NE(std::string::npos, run.strErr.find("udev rule"));
}

TEST_F(EcrToolTransfer, ListsPortsWithExtraPortsFromTheSettings) {
  CSimulator sim(Memory());
  // Extra ports are separated by ';'; one exists and one does not.
  WriteSettings(sim.Device() + ";/nonexistent/register");
  ToolRun ports = Tool({"ports"});
  ASSERT_EQ(0, ports.nExit) << ports.strErr;
  const std::vector<std::string> lines = ports.OutLines();
  ASSERT_GE(lines.size(), 3u);
  // USB comes first, and the two extra ports take the last two lines in the order the settings
  // give them.
  EXPECT_EQ("USB\t\tavailable", lines.front());
  EXPECT_EQ(sim.Device() + "\t\tavailable", lines[lines.size() - 2]);
  // A missing port is still listed, with the system's error text.
  EXPECT_EQ("/nonexistent/register\t\tnot available: No such file or directory", lines.back());
}

TEST_F(EcrToolTransfer, ExplainsWhatIsWrongWithACommandLine) {
  // Removing GRP_HEAD.ECR gives the HEAD case its missing-file error.
  fs::remove(Data() + "GRP_HEAD.ECR");
  // Exit 1 means a faulty command line; 2 means the data folder or a file in it is missing.
  const struct {
    std::vector<std::string> args;
    int nExit;
    const char* message;
  } cases[] = {
      {{"send", Data()}, 1, "send needs a data folder and what to send"},
      {{"send", Data(), "DEPT"}, 1, "send needs --port"},
      {Transfer("send", Data(), "/dev/null", {"TAX"}), 1, "unknown object TAX"},
      {Transfer("send", Data(), "/dev/null", {"DEPT", "--report", "FINC"}), 1, "reports can only be received"},
      {Transfer("send", Data(), "/dev/null", {"DEPT", "--z-clear"}), 1, "reports can only be received"},
      {Transfer("receive", Data(), "/dev/null", {"--report", "OT1C"}), 1, "The parameter is false: OT1C needs a number"},
      {Transfer("receive", Data(), "/dev/null", {"--report", "OT1C:0"}), 1, "The parameter is false: OT1C needs"},
      {Transfer("receive", Data(), "/dev/null", {"--report", "OT1C:x"}), 1, "The parameter is false: the numbers"},
      {Transfer("receive", Data(), "/dev/null", {"--report", "FINC:3"}), 1, "report FINC takes 0 number(s), not 1"},
      {Transfer("receive", Data(), "/dev/null", {"--report", "SALES"}), 1, "unknown report SALES"},
      {Transfer("receive", Data(), "/dev/null", {"DEPT", "--baud", "0"}), 1, "the baud rate 0 is not a positive number"},
      {Transfer("receive", Data(), "/dev/null", {"DEPT", "--parity", "odd"}), 1, "unknown option --parity"},
      {Transfer("receive", Data(), "/dev/null", {"DEPT", "--report"}), 1, "--report needs a value"},
      {Transfer("send", Root() + "nowhere", "/dev/null", {"DEPT"}), 2, "no data folder"},
      {Transfer("send", Data(), "/dev/null", {"HEAD"}), 2, "no GRP_HEAD.ECR in the data folder to send"},
      {{"ports", "extra"}, 1, "ports takes no arguments"},
      {{"--cap", "send", "ports"}, 1, "--cap does not apply to send, receive and ports"},
  };
  for (const auto& c : cases) {
    ToolRun run = Tool(c.args);
    EXPECT_EQ(c.nExit, run.nExit) << c.message;
    EXPECT_NE(std::string::npos, run.strErr.find(c.message)) << run.strErr;
    // Every case must fail before Sendrix is started, so no Sendrix.ini appears.
    EXPECT_FALSE(FileExists(Root() + "bin/Sendrix.ini")) << c.message << ": nothing was started";
  }
}

TEST_F(EcrToolTransfer, HelpDescribesTheExchange) {
  // Both the general help and the help of a command must list the whole exchange, and each must
  // exit with 0.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                std::vector<std::string>{"send", "--help"}}) {
    ToolRun help = Tool(args);
    EXPECT_EQ(0, help.nExit);
    for (const char* word : {"Usage:", "ecrtool send DATA --port PORT", "ecrtool receive DATA", "ecrtool ports",
                             "--report CODE[:FIRST[:LAST]]", "--z-clear", "--keep-going", "HEAD", "FOOT",
                             "result 0x%08x", "Exit codes of send and receive"})
      EXPECT_NE(std::string::npos, help.strOut.find(word)) << word;
  }
}

}  // namespace
