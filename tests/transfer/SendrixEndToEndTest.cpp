// Sendrix against ecrsim over a pseudo-terminal, run the way the main tool
// runs it: files of every edge size both ways, the result code of every
// cause, every fault the simulator injects, and the close request.
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PseudoTerminal.h"
#include "platform/TransferResult.h"
#include "testing/ProgramRun.h"
#include "testing/TransferHarness.h"

namespace {

using platform::ExitStatusFromTransferResult;

std::string ResultLine(uint32_t code) {
  char line[32];
  // Produces e.g. "result 0x00000804": eight lowercase hex digits, zero-padded.
  std::snprintf(line, sizeof line, "result 0x%08x", code);
  return line;
}

void ExpectResult(const SendrixOutcome& outcome, uint32_t code) {
  // Both the exit status (through the mapping table) and the last line of stdout must name the
  // same code.
  EXPECT_EQ(outcome.nExitStatus, ExitStatusFromTransferResult(code)) << ResultLine(code);
  EXPECT_EQ(outcome.LastLine(), ResultLine(code));
}

class SendrixEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder under Memory() is where CSimulator is given its storage. Sent files are checked
    // there, and files to receive are placed there.
    m_sandbox.WriteStandardList();
    std::filesystem::create_directories(Memory());
  }
  std::string Memory() const { return m_sandbox.Scratch() + "memory/"; }
  std::string Data(const std::string& name) const { return m_sandbox.DataFolder() + name; }

  CSendrixSandbox m_sandbox;
};

// Item 1 (S_MODE.ECR) goes without the header step, item 6 (PLU.ECR) with it.
struct SizeCase {
  size_t nSize;
  bool bHeaderStep;
};

std::vector<SizeCase> SizeCases() {
  std::vector<SizeCase> cases;
  // Eight sizes in two variants give 16 cases. 64 bytes fill one 128-character frame, and 0, 1 and
  // 2 probe the empty file and the header step's two bytes.
  for (size_t size : {0, 1, 2, 63, 64, 65, 128, 67784})
    for (bool bHeader : {false, true}) cases.push_back({size, bHeader});
  return cases;
}

class SendrixSizes : public SendrixEndToEnd, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SendrixSizes, SendArrivesByteForByte) {
  const SizeCase& c = GetParam();
  const char* name = c.bHeaderStep ? "PLU.ECR" : "S_MODE.ECR";
  std::vector<uint8_t> content = PatternBytes(c.nSize);
  WriteBytes(Data(name), content);
  CSimulator sim(Memory());
  SendrixOutcome outcome =
      m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 1, c.bHeaderStep ? 6 : 1, 1, c.bHeaderStep, 0));
  // An empty file is refused before the link, and the header step needs 2 bytes.
  if (c.nSize == 0 || (c.bHeaderStep && c.nSize < 2)) {
    ExpectResult(outcome, platform::TR_FILE_READ);
    EXPECT_FALSE(FileExists(Memory() + name));
    return;
  }
  // Every other size must arrive in the simulator's memory byte for byte.
  ExpectResult(outcome, platform::TR_DONE);
  EXPECT_EQ(ReadBytes(Memory() + name), content);
}

TEST_P(SendrixSizes, ReceiveArrivesByteForByte) {
  const SizeCase& c = GetParam();
  const char* name = c.bHeaderStep ? "PLU.ECR" : "S_MODE.ECR";
  std::vector<uint8_t> content = PatternBytes(c.nSize);
  WriteBytes(Memory() + name, content);
  WriteBytes(Data(name), {1, 2, 3});  // the previous file, to be replaced
  CSimulator sim(Memory());
  SendrixOutcome outcome =
      m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 0, c.bHeaderStep ? 6 : 1, 1, c.bHeaderStep, 0));
  ExpectResult(outcome, platform::TR_DONE);
  // The received file replaces the old three bytes, and no .part file remains beside it.
  EXPECT_EQ(ReadBytes(Data(name)), content);
  EXPECT_FALSE(FileExists(Data(name) + ".part"));
}

INSTANTIATE_TEST_SUITE_P(EdgeSizes, SendrixSizes, ::testing::ValuesIn(SizeCases()),
                         [](const ::testing::TestParamInfo<SizeCase>& param) {
                           // Each case is named by size and variant, e.g. "64_header".
                           return std::to_string(param.param.nSize) +
                                  (param.param.bHeaderStep ? "_header" : "_plain");
                         });

TEST_F(SendrixEndToEnd, ProgressAndTraceShowTheTransfer) {
  WriteBytes(Data("PLU.ECR"), PatternBytes(67784));
  CSimulator sim(Memory());
  std::vector<std::string> args = m_sandbox.Arguments(sim.Device(), 1, 6, 1, 1, 0);
  args.insert(args.begin(), {"--trace", m_sandbox.Scratch() + "trace.txt"});
  SendrixOutcome outcome = m_sandbox.Run(args);
  ExpectResult(outcome, platform::TR_DONE);
  ASSERT_GE(outcome.lines.size(), 2u);
  // The second-to-last line is the final progress line. It reads 67782/67782 because the header
  // step's 2 bytes are not counted, as with 6 bytes giving 4/4 in the link tests.
  EXPECT_EQ(outcome.lines[outcome.lines.size() - 2], "67782/67782");
  std::ifstream trace(m_sandbox.Scratch() + "trace.txt");
  std::string first, second, third;
  std::getline(trace, first);
  std::getline(trace, second);
  std::getline(trace, third);
  // The first trace line holds the four-byte command frame and the second its sum alone (0xD0 +
  // 0x06 = 0xD6). Frames of a multiple of 8 bytes go out in pieces, but a 4-byte frame is written
  // whole. The third line is the register's ACK.
  EXPECT_NE(first.find("> D0 06 00 00"), std::string::npos) << first;
  EXPECT_NE(second.find("> D6 00"), std::string::npos) << second;
  EXPECT_NE(third.find("< D9 06 DF 00"), std::string::npos) << third;
}

TEST_F(SendrixEndToEnd, ReportIsNamedAfterItsTimeAndComesFromTheNewestFile) {
  WriteBytes(Memory() + "FINC0900.ecr", PatternBytes(100));
  WriteBytes(Memory() + "finc1000.ECR", PatternBytes(1342));
  // The first file is the older one.
  std::filesystem::last_write_time(Memory() + "FINC0900.ecr",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  CSimulator sim(Memory());
  for (bool bMarker : {false, true}) {
    // The marker file is created only on the second pass. It switches the stamp from HHMM to
    // MMDDHHMM.
    if (bMarker) WriteBytes(m_sandbox.BinFolder() + "Sendrix_RepName.ini", {});
    std::time_t before = std::time(nullptr);
    SendrixOutcome outcome = m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 0, 16, 1, 1, 0));
    std::time_t after = std::time(nullptr);
    ExpectResult(outcome, platform::TR_DONE);
    bool bFound = false;
    // The stamp is built from the time both before and after the run, so a minute that turns over
    // during the run still finds the file.
    for (std::time_t t : {before, after}) {
      std::tm local{};
      ::localtime_r(&t, &local);
      char stamp[48];
      if (bMarker)
        std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday,
                      local.tm_hour, local.tm_min);
      else
        std::snprintf(stamp, sizeof stamp, "%02d%02d", local.tm_hour, local.tm_min);
      std::string path = Data("FINC" + std::string(stamp) + ".ECR");
      if (FileExists(path)) {
        EXPECT_EQ(ReadBytes(path), PatternBytes(1342));
        bFound = true;
      }
    }
    EXPECT_TRUE(bFound) << (bMarker ? "with" : "without") << " the marker";
  }
}

// Causes that end the run before any port is opened, in the order they are checked.
struct CodeCase {
  const char* pszName;
  std::vector<std::string> args;
  uint32_t nCode;
};

TEST_F(SendrixEndToEnd, ArgumentAndListChecksGiveTheirCodes) {
  auto args = [&](const char* direction, const char* item, const char* mode, const char* first,
                  const char* last) {
    // "/nonexistent/tty" cannot be opened, so arguments that pass every earlier check end with
    // TR_PORT_OPEN.
    return std::vector<std::string>{"/nonexistent/tty", "115200", direction, m_sandbox.DataFolder(),
                                    item, "ECR", mode, first, last, "1"};
  };
  std::vector<std::string> nine = args("1", "5", "1", "1", "0");
  nine.pop_back();
  std::vector<std::string> eleven = args("1", "5", "1", "1", "0");
  eleven.push_back("x");
  // Items are counted from 0: item 2 ("2ODD") has kind digit 2, item 3 ("1FINC") is a report that
  // cannot be sent, and item 6 is past the last of the six lines.
  m_sandbox.WriteList({"0DUMMY", "0S_MODE", "2ODD", "1FINC", "0DUMMY", "0DEPT"});
  const CodeCase cases[] = {
      {"nine tokens", nine, platform::TR_ARG_COUNT},
      {"eleven tokens", eleven, platform::TR_ARG_COUNT},
      {"direction 2", args("2", "5", "9", "10", "5"), platform::TR_DIRECTION},
      {"mode 0 before numbers", args("1", "5", "0", "10", "5"), platform::TR_MODE},
      {"mode 3", args("1", "5", "3", "0", "0"), platform::TR_MODE},
      {"mode 2 first above last", args("1", "5", "2", "10", "5"), platform::TR_NUMBERS},
      {"mode 1 passes the numbers", args("0", "5", "1", "10", "5"), platform::TR_PORT_OPEN},
      {"no line for item 6 of 6", args("1", "6", "1", "0", "0"), platform::TR_LIST_LINE},
      {"kind digit 2", args("1", "2", "1", "0", "0"), platform::TR_KIND},
      {"report sent", args("1", "3", "1", "0", "0"), platform::TR_REPORT_SEND},
      {"port cannot be opened", args("1", "5", "1", "1", "0"), platform::TR_PORT_OPEN},
      {"port 0 names only the USB adapter", {"0", "115200", "1", m_sandbox.DataFolder(), "5",
                                             "ECR", "1", "1", "0", "1"}, platform::TR_PORT_OPEN},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    ExpectResult(m_sandbox.Run(c.args), c.nCode);
  }
  // Without its list file every run stops with TR_LIST_OPEN, before the port is touched.
  std::remove((m_sandbox.BinFolder() + "Sendrix.ini").c_str());
  ExpectResult(m_sandbox.Run(args("1", "5", "1", "1", "0")), platform::TR_LIST_OPEN);
}

TEST_F(SendrixEndToEnd, FileProblemsGiveTheirCodes) {
  CSimulator sim(Memory());
  // Nothing to send.
  ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 1, 5, 1, 1, 0)), platform::TR_FILE_OPEN);
  // A FIFO in the file's place is no file to send (opening it would wait for a writer).
  ASSERT_EQ(::mkfifo(Data("CLERK.ECR").c_str(), 0600), 0);
  // Item 7 (CLERK.ECR) is now a FIFO, and it is rejected with the same code as a missing file.
  ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 1, 7, 1, 1, 0)), platform::TR_FILE_OPEN);
  // An empty file shows 0/0 and is not sent.
  WriteBytes(Data("DEPT.ECR"), {});
  SendrixOutcome empty = m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 1, 5, 1, 1, 0));
  ExpectResult(empty, platform::TR_FILE_READ);
  ASSERT_GE(empty.lines.size(), 2u);
  // The first output line shows 0/0 before the run fails with TR_FILE_READ.
  EXPECT_EQ(empty.lines[0], "0/0");
  // A data folder that does not exist cannot take the received file.
  WriteBytes(Memory() + "DEPT.ECR", PatternBytes(10));
  std::vector<std::string> args = m_sandbox.Arguments(sim.Device(), 0, 5, 1, 1, 0);
  args[3] = m_sandbox.Scratch() + "missing/";
  ExpectResult(m_sandbox.Run(args), platform::TR_FILE_CREATE);
  // Received data that cannot be written: the partial file is a full disk.
  std::filesystem::create_symlink("/dev/full", Data("DEPT.ECR.part"));
  WriteBytes(Data("DEPT.ECR"), {9, 9});
  ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 0, 5, 1, 1, 0)), platform::TR_FILE_WRITE);
  EXPECT_EQ(ReadBytes(Data("DEPT.ECR")), std::vector<uint8_t>({9, 9}));
  EXPECT_FALSE(std::filesystem::is_symlink(Data("DEPT.ECR.part"))) << "the empty part file is removed";
}

// Rates without a standard speed constant among them; the simulator paces
// its line at the same rate. At 110 baud a few bytes take seconds.
struct RateCase {
  uint32_t nBaudRate;
  size_t nSize;
};

TEST_F(SendrixEndToEnd, AnyRateARegisterMayUseWorksBothWays) {
  // 110 baud carries only 3 bytes to keep the run short; the other rates carry 200 bytes.
  const RateCase cases[] = {{110, 3}, {14400, 200}, {56000, 200}, {128000, 200}, {256000, 200}};
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.nBaudRate);
    const std::vector<uint8_t> content = PatternBytes(c.nSize);
    WriteBytes(Data("S_MODE.ECR"), content);
    // Each direction deletes the destination first, so the comparison can only pass if that run
    // created the file.
    std::filesystem::remove(Memory() + "S_MODE.ECR");
    CSimulator sim(Memory(), {"--baud", std::to_string(c.nBaudRate)});
    ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 1, 1, 1, 0, 0, c.nBaudRate)),
                 platform::TR_DONE);
    EXPECT_EQ(ReadBytes(Memory() + "S_MODE.ECR"), content);
    std::filesystem::remove(Data("S_MODE.ECR"));
    ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 0, 1, 1, 0, 0, c.nBaudRate)),
                 platform::TR_DONE);
    EXPECT_EQ(ReadBytes(Data("S_MODE.ECR")), content);
  }
}

TEST_F(SendrixEndToEnd, PortWithoutPermissionSaysHowToGetAccess) {
  platform::CPseudoTerminal pty;
  ASSERT_TRUE(pty.Create());
  WriteBytes(Data("DEPT.ECR"), PatternBytes(10));
  std::vector<std::string> args = m_sandbox.Arguments(pty.DevicePath(), 1, 5, 1, 1, 0);
  SendrixOutcome outcome;
  // Root can open any device, so as root the run is switched to nobody; otherwise every permission
  // bit is removed from the pseudo-terminal.
  if (::geteuid() == 0) {
    outcome = m_sandbox.RunAsNobody(args);  // nobody is not in the tty device's group
  } else {
    std::filesystem::permissions(pty.DevicePath(), std::filesystem::perms::none);
    outcome = m_sandbox.Run(args);
  }
  ExpectResult(outcome, platform::TR_PORT_OPEN);
  EXPECT_NE(outcome.strErrors.find(pty.DevicePath()), std::string::npos) << outcome.strErrors;
  // The error text must name the device, the dialout group and the udev rule.
  EXPECT_NE(outcome.strErrors.find("dialout"), std::string::npos) << outcome.strErrors;
  EXPECT_NE(outcome.strErrors.find("udev rule"), std::string::npos) << outcome.strErrors;
}

TEST_F(SendrixEndToEnd, NextItemStartsCleanWhileTheRegisterStillSendsTheFailedOne) {
  // At 2400 baud a data frame takes half a second on the line.
  constexpr uint32_t kBaudRate = 2400;
  WriteBytes(Memory() + "PLU.ECR", PatternBytes(1000));
  WriteBytes(Data("S_MODE.ECR"), PatternBytes(100));
  // The .part symlink makes the receive of PLU.ECR fail on its first write, while the 1000-byte
  // file still has frames queued on the simulator's side.
  std::filesystem::create_symlink("/dev/full", Data("PLU.ECR.part"));
  CSimulator sim(Memory(), {"--baud", std::to_string(kBaudRate)});
  // The receive fails on writing what its first frame carried, after it
  // acknowledged the frame; the register goes on with the second frame.
  ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 0, 6, 1, 1, 0, kBaudRate)),
               platform::TR_FILE_WRITE);
  // The following send of item 1 must succeed despite what the register was still sending for the
  // failed item.
  ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 1, 1, 1, 0, 0, kBaudRate)),
               platform::TR_DONE);
  EXPECT_EQ(ReadBytes(Memory() + "S_MODE.ECR"), PatternBytes(100));
}

// With --once the simulator serves one transfer and ends once the PC has
// read its last reply and closed the line.
TEST_F(SendrixEndToEnd, OnceSimulatorLetsThePcReadItsLastReply) {
  const std::vector<uint8_t> content = PatternBytes(300);
  WriteBytes(Data("CLERK.ECR"), content);
  for (int direction : {1, 0}) {
    SCOPED_TRACE(direction == 1 ? "send" : "receive");
    // Before the receive pass the data copy is removed, so both files matching afterwards shows
    // that it came back through the link.
    if (direction == 0) std::filesystem::remove(Data("CLERK.ECR"));
    // Each direction gets a fresh --once simulator. WaitForEnd must report 0, meaning it finished
    // only after the PC read its last reply.
    CSimulator sim(Memory(), {"--once"});
    ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), direction, 7, 1, 1, 0)),
                 platform::TR_DONE);
    EXPECT_EQ(sim.WaitForEnd(), 0);
    EXPECT_EQ(ReadBytes(Memory() + "CLERK.ECR"), content);
    EXPECT_EQ(ReadBytes(Data("CLERK.ECR")), content);
  }
}

// Sending PLU.ECR (header step, two data frames) against a simulator with a fault.
struct FaultCase {
  const char* pszName;
  std::vector<std::string> options;
  uint32_t nCode;
};

TEST_F(SendrixEndToEnd, InjectedFaultsWhenSending) {
  const std::vector<uint8_t> content = PatternBytes(100);
  // Bad reply sums are retried just as NAKs are: four failed replies still succeed, and five fail
  // with TR_REJECTED.
  const FaultCase cases[] = {
      {"four NAKs then ACK", {"--nak", "4"}, platform::TR_DONE},
      {"five NAKs", {"--nak", "5"}, platform::TR_REJECTED},
      {"two NAKs and two bad sums", {"--nak", "2", "--bad-reply-sum", "2"}, platform::TR_DONE},
      {"five bad sums", {"--bad-reply-sum", "5"}, platform::TR_REJECTED},
      {"command refused", {"--refuse", "1"}, platform::TR_REFUSED},
      {"data frame refused", {"--refuse", "3"}, platform::TR_REFUSED},
  };
  WriteBytes(Data("PLU.ECR"), content);
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    std::filesystem::remove(Memory() + "PLU.ECR");
    CSimulator sim(Memory(), c.options);
    ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 1, 6, 1, 1, 0)), c.nCode);
    if (c.nCode == platform::TR_DONE)
      EXPECT_EQ(ReadBytes(Memory() + "PLU.ECR"), content);
    else
      EXPECT_FALSE(FileExists(Memory() + "PLU.ECR"));
  }
}

TEST_F(SendrixEndToEnd, InvalidDataFramesAreRejectedAndNeverWritten) {
  const std::vector<uint8_t> content = PatternBytes(200);
  WriteBytes(Memory() + "CLERK.ECR", content);
  // The faults cover an odd character count, a character outside 0x30..0x3F, a wrong sum, and all
  // three together. Each is rejected, and the file must still arrive whole.
  for (const char* kinds : {"odd", "char", "sum", "odd,char,sum"}) {
    SCOPED_TRACE(kinds);
    std::filesystem::remove(Data("CLERK.ECR"));
    CSimulator sim(Memory(), {"--bad-frames", kinds});
    ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 0, 7, 1, 1, 0)), platform::TR_DONE);
    EXPECT_EQ(ReadBytes(Data("CLERK.ECR")), content);
  }
}

TEST_F(SendrixEndToEnd, RefusedReceiveKeepsThePreviousFile) {
  WriteBytes(Data("DEPT.ECR"), {4, 5, 6});
  // Refusal leaves the old three bytes in place, with no partial file.
  CSimulator sim(Memory());  // its memory has no DEPT.ECR: the register refuses
  ExpectResult(m_sandbox.Run(m_sandbox.Arguments(sim.Device(), 0, 5, 1, 1, 0)), platform::TR_REFUSED);
  EXPECT_EQ(ReadBytes(Data("DEPT.ECR")), std::vector<uint8_t>({4, 5, 6}));
  EXPECT_FALSE(FileExists(Data("DEPT.ECR.part"))) << "nothing came, so no part file stays";
}

// Starts a receive against a register that goes silent after `frames` frames,
// waits until the simulator has gone silent, then sends the close request.
SendrixOutcome CloseWhileSilent(const CSendrixSandbox& sandbox, const std::string& memory,
                                int frames) {
  // With --silent-after n the simulator stops answering after n frames.
  CSimulator sim(memory, {"--silent-after", std::to_string(frames)});
  platform::CChildProcess process;
  sandbox.Start(process, sandbox.Arguments(sim.Device(), 0, 6, 1, 1, 0));
  // The simulator logs the moment it stops answering; Sendrix then waits.
  EXPECT_TRUE(sim.WaitForLog("silent"));
  process.Signal(SIGTERM);
  return sandbox.Finish(process);
}

TEST_F(SendrixEndToEnd, CloseRequestWhileTheRegisterIsSilentEndsWithResult1) {
  const std::vector<uint8_t> content = PatternBytes(1000);
  WriteBytes(Memory() + "PLU.ECR", content);
  WriteBytes(Data("PLU.ECR"), {7, 7, 7});
  // Silent from the start, nothing arrives: the old file stays and no .part file is created.
  SendrixOutcome silentFromStart = CloseWhileSilent(m_sandbox, Memory(), 0);
  ExpectResult(silentFromStart, platform::TR_NOT_COMPLETED);
  EXPECT_EQ(ReadBytes(Data("PLU.ECR")), std::vector<uint8_t>({7, 7, 7}));
  EXPECT_FALSE(FileExists(Data("PLU.ECR.part")));

  // Silent after the command and two data frames: 128 bytes came.
  SendrixOutcome silentMidway = CloseWhileSilent(m_sandbox, Memory(), 3);
  ExpectResult(silentMidway, platform::TR_NOT_COMPLETED);
  EXPECT_EQ(ReadBytes(Data("PLU.ECR")), std::vector<uint8_t>({7, 7, 7}));
  // Closed midway, the old file is still untouched, but the .part file keeps the first 128
  // received bytes.
  EXPECT_EQ(ReadBytes(Data("PLU.ECR.part")),
            std::vector<uint8_t>(content.begin(), content.begin() + 128));
}

}  // namespace

TEST_F(SendrixEndToEnd, HelpAndUsageErrors) {
  const std::string scratch = m_sandbox.Scratch();
  ProgramResult help = RunProgram("Sendrix", {"--help"}, scratch);
  EXPECT_EQ(help.nExitCode, 0);
  EXPECT_NE(help.strOut.find("Usage: Sendrix"), std::string::npos);
  help = RunProgram("ecrsim", {"--help"}, scratch);
  EXPECT_EQ(help.nExitCode, 0);
  EXPECT_NE(help.strOut.find("--silent-after"), std::string::npos);
  // Usage errors of ecrsim exit with 2: an option without its value, an unknown kind in
  // --bad-frames, and an unknown option.
  ProgramResult missing = RunProgram("ecrsim", {"--nak"}, scratch);
  EXPECT_EQ(missing.nExitCode, 2);
  EXPECT_NE(missing.strErr.find("needs a value"), std::string::npos);
  EXPECT_EQ(RunProgram("ecrsim", {"--bad-frames", "odd,wrong"}, scratch).nExitCode, 2);
  EXPECT_EQ(RunProgram("ecrsim", {"--frobnicate"}, scratch).nExitCode, 2);
}

TEST_F(SendrixEndToEnd, SimulatorLinkNamesItsDevice) {
  std::string link = m_sandbox.Scratch() + "register";
  WriteBytes(Data("GRP_HEAD.ECR"), PatternBytes(300));
  {
    CSimulator sim(Memory(), {"--link", link});
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.Device());
    // Sendrix is given the link path rather than the device, and the transfer must still work
    // through it.
    ExpectResult(m_sandbox.Run(m_sandbox.Arguments(link, 1, 2, 1, 0, 0)), platform::TR_DONE);
  }
  EXPECT_EQ(ReadBytes(Memory() + "GRP_HEAD.ECR"), PatternBytes(300));
  EXPECT_FALSE(std::filesystem::is_symlink(link));  // removed when the simulator ends
}
