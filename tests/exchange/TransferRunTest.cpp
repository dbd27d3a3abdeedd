// The transfer run with stand-in transfer programs (shell scripts that
// record their arguments, print progress and end with a chosen status): the
// order of items, the log, progress, decoding of exit statuses, the question
// after a failure, the cancel from another thread, and the refusals of a start.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "exchange/TransferList.h"
#include "exchange/TransferRun.h"
#include "platform/NamedEvent.h"
#include "platform/TransferResult.h"
#include "testing/TempFolder.h"

namespace {

using exchange::TransferRow;

// The Nth start exits with the Nth line of "statuses" (0 when there is none).
const char kRecordingProgram[] = R"(#!/bin/sh
here=$(dirname "$0")
echo "$*" >> "$here/calls.txt"
n=$(wc -l < "$here/calls.txt")
status=$(sed -n "${n}p" "$here/statuses" 2>/dev/null)
echo 10/20
echo "not progress"
echo 20/20
exit ${status:-0}
)";

// Runs until its close request, which it answers like the transfer program.
const char kEndlessProgram[] = R"(#!/bin/sh
trap 'echo "$*" >> "$(dirname "$0")/stopped.txt"; exit 1' TERM
echo 1/67784
while :; do sleep 0.05; done
)";

// Tables get a count prefix and reports do not, so each row's arguments match the run's expected
// lines.
TransferRow Row(const char* name, int item, bool bReport, bool bChecked) {
  TransferRow row;
  row.strListName = name;
  row.nItem = item;
  row.bReport = bReport;
  row.bCountPrefix = !bReport;
  row.bChecked = bChecked;
  return row;
}

// What the callbacks saw.
struct Seen {
  // Guards every field below, since with Start the callbacks run on the run's own thread.
  std::mutex mutex;
  // Notified only on progress, which the cancel test waits for.
  std::condition_variable changed;
  std::vector<std::string> log;
  std::vector<int> counters;
  std::vector<std::pair<long, long>> progress;
  std::vector<exchange::ItemOutcome> outcomes;
  std::vector<uint32_t> questions;
  // Overwritten at each item start, so it ends up holding the last started item's view of the
  // lock.
  bool bLockHeldDuringItem = false;

  bool Started() {
    std::lock_guard<std::mutex> lock(mutex);
    return !counters.empty();
  }
};

class TransferRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A lock of this test's own, so that tests running side by side do not meet.
    std::filesystem::create_directories(folder.File("runtime"));
    ::setenv("XDG_RUNTIME_DIR", folder.File("runtime").c_str(), 1);
    // The program sits in the test folder, where the recording script's dirname "$0" finds
    // statuses and writes calls.txt.
    settings.strProgram = folder.File("Sendrix");
    settings.strPort = "/dev/null";
    settings.nBaudRate = 115200;
    settings.nDirection = exchange::DIRECTION_SEND;
    settings.strDataFolder = folder.File("data");
  }

  // Without the executable bit the run refuses the program with RUN_NO_PROGRAM, as the refusal
  // test shows.
  void InstallProgram(const char* script) {
    folder.Write("Sendrix", script);
    ::chmod(folder.File("Sendrix").c_str(), 0755);
  }
  // Line N is the exit status of the Nth start, counted by lines in calls.txt.
  void Statuses(const std::string& lines) { folder.Write("statuses", lines); }
  std::vector<std::string> Calls() const { return Lines(folder.Read("calls.txt")); }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // bKeepGoing is the fixed answer to every failure question; each result asked about is recorded.
  exchange::TransferRunCallbacks Callbacks(bool bKeepGoing) {
    exchange::TransferRunCallbacks callbacks;
    callbacks.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(seen.mutex);
      seen.log.push_back(line);
    };
    callbacks.itemStarted = [this](int counter, const TransferRow&) {
      std::lock_guard<std::mutex> lock(seen.mutex);
      seen.counters.push_back(counter);
      // The cancel event doubles as the run's lock, so its existence here shows the lock is held
      // while an item runs.
      seen.bLockHeldDuringItem = platform::CNamedEvent::Exists(exchange::kCancelEventName);
    };
    callbacks.progress = [this](long done, long total) {
      std::lock_guard<std::mutex> lock(seen.mutex);
      seen.progress.emplace_back(done, total);
      seen.changed.notify_all();
    };
    callbacks.itemFinished = [this](const TransferRow&, const exchange::ItemOutcome& outcome) {
      std::lock_guard<std::mutex> lock(seen.mutex);
      seen.outcomes.push_back(outcome);
    };
    callbacks.keepGoing = [this, bKeepGoing](uint32_t result) {
      std::lock_guard<std::mutex> lock(seen.mutex);
      seen.questions.push_back(result);
      return bKeepGoing;
    };
    return callbacks;
  }

  // Prepares and executes on this thread; the start's result.
  int Run(const std::vector<TransferRow>& rows, bool bKeepGoing = true) {
    exchange::CTransferRun run(Callbacks(bKeepGoing));
    int start = run.Prepare(rows, settings);
    // Execute only after a successful Prepare; a refused start returns without touching the
    // program.
    if (start == exchange::RUN_STARTED) run.Execute();
    return start;
  }

  TempFolder folder;
  exchange::TransferSettings settings;
  Seen seen;
};

// PLU is unchecked and skipped. The report goes with direction 0 while the tables use the send
// direction 1. The ini still lists every row, checked or not, up to item 16.
TEST_F(TransferRunTest, StartsTheProgramForEveryCheckedRowInOrder) {
  InstallProgram(kRecordingProgram);
  const std::vector<TransferRow> rows = {Row("DEPT", 5, false, true), Row("PLU", 6, false, false),
                                         Row("CLERK", 7, false, true), Row("FINC", 16, true, true)};
  ASSERT_EQ(exchange::RUN_STARTED, Run(rows));

  const std::string data = folder.File("data") + "/";
  EXPECT_EQ((std::vector<std::string>{"/dev/null 115200 1 " + data + " 5 ECR 1 1 0 1",
                                      "/dev/null 115200 1 " + data + " 7 ECR 1 1 0 1",
                                      "/dev/null 115200 0 " + data + " 16 ECR 1 0 0 1"}),
            Calls());
  const std::string program = "\"" + settings.strProgram + "\"";
  EXPECT_EQ((std::vector<std::string>{"[Start]:" + program + " /dev/null 115200 1 \"" + data + "\" 5 ECR 1 1 0 1",
                                      "[End  ]: Code=00000000H",
                                      "[Start]:" + program + " /dev/null 115200 1 \"" + data + "\" 7 ECR 1 1 0 1",
                                      "[End  ]: Code=00000000H",
                                      "[Start]:" + program + " /dev/null 115200 0 \"" + data + "\" 16 ECR 1 0 0 1",
                                      "[End  ]: Code=00000000H"}),
            seen.log);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), seen.counters);
  // Two progress lines per item; "not progress" is ignored.
  EXPECT_EQ(6u, seen.progress.size());
  EXPECT_EQ((std::pair<long, long>(10, 20)), seen.progress.front());
  EXPECT_EQ((std::pair<long, long>(20, 20)), seen.progress.back());
  EXPECT_TRUE(seen.questions.empty());
  EXPECT_TRUE(seen.bLockHeldDuringItem);
  EXPECT_FALSE(platform::CNamedEvent::Exists(exchange::kCancelEventName)) << "the lock goes with the run";
  EXPECT_EQ("0DUMMY\r\n0DUMMY\r\n0DUMMY\r\n0DUMMY\r\n0DUMMY\r\n0DEPT\r\n0PLU\r\n0CLERK\r\n0DUMMY\r\n0DUMMY\r\n"
            "0DUMMY\r\n0DUMMY\r\n0DUMMY\r\n0DUMMY\r\n0DUMMY\r\n0DUMMY\r\n1FINC\r\n",
            folder.Read("Sendrix.ini"));
}

// Traced exit statuses: 0x21 becomes 0x201, 0x42 becomes 0x402, 0x84 becomes 0x804 and 0xA2
// becomes 0x1002, while 0x99 and 0 to 1 pass unchanged. Only results above 1 are asked about, and
// the answer here is yes, so all seven items run.
TEST_F(TransferRunTest, DecodesExitStatusesAndAsksAboutEveryFailure) {
  InstallProgram(kRecordingProgram);
  const struct {
    int nStatus;
    uint32_t nResult;
    const char* endLine;
  } cases[] = {
      {0x00, 0, "[End  ]: Code=00000000H"},          {0x01, 1, "[End  ]: Code=00000001H"},
      {0x21, 0x201, "[End  ]: Code=00000201H"},      {0x42, 0x402, "[End  ]: Code=00000402H"},
      {0x84, 0x804, "[End  ]: Code=00000804H"},      {0xA2, 0x1002, "[End  ]: Code=00001002H"},
      {0x99, 0x99, "[End  ]: Code=00000099H"},
  };
  std::string statuses;
  std::vector<TransferRow> rows;
  std::vector<uint32_t> asked;
  for (size_t i = 0; i < std::size(cases); ++i) {
    statuses += std::to_string(cases[i].nStatus) + "\n";
    rows.push_back(Row("S_MODE", 1, false, true));
    if (cases[i].nResult > 1) asked.push_back(cases[i].nResult);
  }
  Statuses(statuses);
  ASSERT_EQ(exchange::RUN_STARTED, Run(rows, true));
  ASSERT_EQ(std::size(cases), seen.outcomes.size());
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(seen.outcomes[i].bStarted);
    EXPECT_EQ(cases[i].nResult, seen.outcomes[i].nResult) << i;
    // Each item logs a start then an end line, so item i's end is at 2i+1.
    EXPECT_EQ(cases[i].endLine, seen.log[2 * i + 1]);
  }
  EXPECT_EQ(asked, seen.questions) << "results 0 and 1 ask nothing";
}

TEST_F(TransferRunTest, NoToTheQuestionStopsAfterTheFailedItem) {
  InstallProgram(kRecordingProgram);
  // 66 is 0x42, which decodes to the port-write result 0x402; answering no stops before the second
  // status is read.
  Statuses("66\n0\n");
  ASSERT_EQ(exchange::RUN_STARTED,
            Run({Row("DEPT", 5, false, true), Row("PLU", 6, false, true)}, false));
  EXPECT_EQ(1u, Calls().size());
  EXPECT_EQ((std::vector<uint32_t>{platform::TR_PORT_WRITE}), seen.questions);
  EXPECT_EQ("Communication Fail.. Code=00000402H\n Do you keep processing it?",
            exchange::FailureQuestionText(platform::TR_PORT_WRITE));
}

// The list is still written, with all rows, but no program starts and the lock is released.
TEST_F(TransferRunTest, WithoutCheckedRowsEndsAtOnceAndLogsNothing) {
  InstallProgram(kRecordingProgram);
  ASSERT_EQ(exchange::RUN_STARTED, Run({Row("DEPT", 5, false, false)}));
  EXPECT_TRUE(seen.log.empty());
  EXPECT_FALSE(folder.Exists("calls.txt"));
  EXPECT_EQ("0DUMMY\r\n0DUMMY\r\n0DUMMY\r\n0DUMMY\r\n0DUMMY\r\n0DEPT\r\n", folder.Read("Sendrix.ini"));
  EXPECT_FALSE(platform::CNamedEvent::Exists(exchange::kCancelEventName));
}

// Each failed start logs only its start line, never calls itemStarted, and the next item still
// runs.
TEST_F(TransferRunTest, AProgramThatCannotStartLogsItsStartAndTheRunGoesOn) {
  InstallProgram("#!/nonexistent/interpreter\n");
  ASSERT_EQ(exchange::RUN_STARTED, Run({Row("DEPT", 5, false, true), Row("PLU", 6, false, true)}));
  ASSERT_EQ(2u, seen.log.size());
  EXPECT_EQ(0u, seen.log[1].find("[Start]:"));
  ASSERT_EQ(2u, seen.outcomes.size());
  EXPECT_FALSE(seen.outcomes[1].bStarted);
  EXPECT_TRUE(seen.counters.empty());
}

// An empty path, a missing file, a file without the executable bit and a folder are all refused
// before the lock is taken.
TEST_F(TransferRunTest, RefusesAProgramThatIsNotAnExecutable) {
  folder.Write("NotExecutable", "#!/bin/sh\n");
  std::filesystem::create_directories(folder.File("Folder"));
  for (const std::string& program : {std::string(), folder.File("Missing"), folder.File("NotExecutable"),
                                     folder.File("Folder")}) {
    settings.strProgram = program;
    EXPECT_EQ(exchange::RUN_NO_PROGRAM, Run({Row("DEPT", 5, false, true)})) << program;
    EXPECT_FALSE(platform::CNamedEvent::Exists(exchange::kCancelEventName)) << program;
  }
  EXPECT_EQ("Please confirm the setting of Sendrix KEY of Tillora.ini",
            exchange::StartFailureText(exchange::RUN_NO_PROGRAM));
}

TEST_F(TransferRunTest, RefusesATransferListThatCannotBeWritten) {
  InstallProgram(kRecordingProgram);
  // A folder at the list's path makes writing fail before any program starts.
  std::filesystem::create_directories(folder.File("Sendrix.ini"));
  EXPECT_EQ(exchange::RUN_NO_LIST, Run({Row("DEPT", 5, false, true)}));
  EXPECT_FALSE(folder.Exists("calls.txt"));
  EXPECT_FALSE(platform::CNamedEvent::Exists(exchange::kCancelEventName));
  EXPECT_EQ("Sendrix.ini was not able to be opened", exchange::StartFailureText(exchange::RUN_NO_LIST));
}

TEST_F(TransferRunTest, RefusesASecondRunWhileTheLockIsHeld) {
  InstallProgram(kRecordingProgram);
  {
    // Another holder of the event makes the run refuse before writing the list.
    platform::CNamedEvent other;
    ASSERT_TRUE(other.Create(exchange::kCancelEventName));
    EXPECT_EQ(exchange::RUN_IN_PROGRESS, Run({Row("DEPT", 5, false, true)}));
    EXPECT_FALSE(folder.Exists("Sendrix.ini")) << "a refused run writes nothing";
  }
  exchange::CTransferRun run(Callbacks(true));
  ASSERT_EQ(exchange::RUN_STARTED, run.Prepare({Row("DEPT", 5, false, true)}, settings));
  // A prepared run holds the lock until Execute, so a second Prepare on it is refused too.
  EXPECT_EQ(exchange::RUN_IN_PROGRESS, run.Prepare({Row("DEPT", 5, false, true)}, settings));
  run.Execute();
  EXPECT_EQ("Tillora communicated with ECR exists", exchange::StartFailureText(exchange::RUN_IN_PROGRESS));
}

TEST_F(TransferRunTest, CancelFromAnotherThreadClosesTheProgramAndEndsTheRun) {
  InstallProgram(kEndlessProgram);
  exchange::CTransferRun run(Callbacks(true));
  // Start runs the items on another thread; Join below waits for it.
  ASSERT_EQ(exchange::RUN_STARTED, run.Start({Row("PLU", 6, false, true), Row("CLERK", 7, false, true)}, settings));
  {
    // Its first progress line comes once it answers the close request.
    std::unique_lock<std::mutex> lock(seen.mutex);
    // The predicate covers progress that arrived before the wait began.
    seen.changed.wait(lock, [this] { return !seen.progress.empty(); });
  }
  run.Cancel();
  run.Join();
  ASSERT_EQ(3u, seen.log.size());
  EXPECT_EQ("[Stop ]: Cancel by User", seen.log[1]);
  EXPECT_EQ("[End  ]: Code=00000001H", seen.log[2]);
  ASSERT_EQ(1u, seen.outcomes.size());
  EXPECT_TRUE(seen.outcomes[0].bCancelled);
  EXPECT_TRUE(seen.questions.empty());
  // The TERM trap wrote stopped.txt, so the child was closed rather than left running.
  EXPECT_TRUE(folder.Exists("stopped.txt")) << "the program got its close request";
  EXPECT_FALSE(platform::CNamedEvent::Exists(exchange::kCancelEventName));
}

TEST_F(TransferRunTest, ACancelBeforeAnItemStopsTheRunThere) {
  InstallProgram(kRecordingProgram);
  exchange::TransferRunCallbacks callbacks = Callbacks(true);
  // The callbacks are copied into the run before it exists, so the lambda reaches it through this
  // pointer, set once it is constructed.
  exchange::CTransferRun* self = nullptr;
  callbacks.itemFinished = [&self](const TransferRow&, const exchange::ItemOutcome&) { self->Cancel(); };
  exchange::CTransferRun run(callbacks);
  self = &run;
  ASSERT_EQ(exchange::RUN_STARTED, run.Prepare({Row("DEPT", 5, false, true), Row("PLU", 6, false, true)}, settings));
  run.Execute();
  EXPECT_EQ(1u, Calls().size());
  ASSERT_EQ(3u, seen.log.size());
  // Start and end of the first item come first; the cancel is noticed before the second item
  // starts.
  EXPECT_EQ("[Stop ]: Cancel by User", seen.log[2]);
}

// The child process as the run starts it: output through a pipe that still
// holds the last lines after the child ended; relative output paths belong
// to the child's working folder.
TEST(ChildProcess, PipedOutputOutlivesTheChild) {
  platform::CChildProcess child;
  platform::ProcessOptions options;
  options.bPipeStdout = true;
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "echo first; echo last; exit 3"}, options));
  EXPECT_EQ(3, child.Wait());
  std::string output;
  // Four bytes force several reads, showing the output is drained in pieces.
  char buffer[4];
  long count;
  while ((count = child.ReadOutput(buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(count));
  EXPECT_EQ("first\nlast\n", output);
  // ReadOutput returns 0 at the end of the output, after which the descriptor is closed and
  // reported as -1.
  EXPECT_EQ(0, count) << "the end of the output";
  EXPECT_EQ(-1, child.OutputDescriptor());
}

TEST(ChildProcess, RelativeOutputPathsAreInTheWorkingFolder) {
  TempFolder folder;
  platform::CChildProcess child;
  platform::ProcessOptions options;
  // Relative stdout and stderr paths are opened inside this folder, not the test's own working
  // folder.
  options.strWorkingDir = folder.Path();
  options.strStdoutPath = "out.txt";
  options.strStderrPath = "err.txt";
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "echo out; echo err >&2"}, options));
  EXPECT_EQ(0, child.Wait());
  EXPECT_EQ("out\n", folder.Read("out.txt"));
  EXPECT_EQ("err\n", folder.Read("err.txt"));
}

}  // namespace
