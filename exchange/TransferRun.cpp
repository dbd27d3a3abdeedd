/*
 * Runs the transfer program once per checked row, one after another, holding the machine-wide
 * named event as a lock for the whole run. Prepare takes the lock, checks the program and writes
 * the transfer list. Execute then walks the rows: RunItem starts the child, and AwaitEnd polls the
 * cancel event, the child's output pipe and the child's end. ReadOutput cuts the output into lines
 * for the progress callback, and the exit status is mapped back to a result code. Start runs
 * Execute on a worker thread, so Join must come before a new Start.
 */
#include "exchange/TransferRun.h"

#include <cstdlib>
#include <system_error>

#include "exchange/TransferList.h"
#include "platform/TransferResult.h"

namespace exchange {

const char kCancelEventName[] = "EV_SENDRIX_CANCEL";

namespace {

// Without a process descriptor (an old kernel) the end is looked for this often.
constexpr int kEndCheckMs = 50;

// "done/total" with both numbers; false for any other line.
bool ParseProgress(const std::string& line, long& done, long& total) {
  // Exactly one slash with digits on both sides is accepted: a slash first or last is refused
  // here, and a second slash fails the digit check below. Example: "37/120" gives 37 and 120;
  // "/5", "5/" and "1/2/3" are refused.
  const size_t slash = line.find('/');
  if (slash == 0 || slash == std::string::npos || slash + 1 >= line.size()) return false;
  for (size_t i = 0; i < line.size(); ++i)
    if (i != slash && (line[i] < '0' || line[i] > '9')) return false;
  done = std::strtol(line.c_str(), nullptr, 10);
  total = std::strtol(line.c_str() + slash + 1, nullptr, 10);
  return true;
}

}  // namespace

CTransferRun::CTransferRun(TransferRunCallbacks callbacks) : m_callbacks(std::move(callbacks)) {}

// Cancel comes first so a running item gets its close request; then Join, because destroying a
// joinable std::thread ends the program.
CTransferRun::~CTransferRun() {
  Cancel();
  Join();
}

int CTransferRun::Prepare(const std::vector<TransferRow>& rows, const TransferSettings& settings) {
  // A lock held by this object and one held by any other process both count as a run in progress.
  if (m_lock.IsCreated() || platform::CNamedEvent::Exists(kCancelEventName)) return RUN_IN_PROGRESS;
  if (!m_lock.Create(kCancelEventName))
    return platform::CNamedEvent::Exists(kCancelEventName) ? RUN_IN_PROGRESS : RUN_NO_LOCK;
  int result = RUN_STARTED;
  if (!platform::IsExecutableFile(settings.strProgram))
    result = RUN_NO_PROGRAM;
  else if (!WriteTransferList(TransferListPath(settings.strProgram), rows))
    result = RUN_NO_LIST;
  if (result != RUN_STARTED) {
    m_lock.Close();
    return result;
  }
  // The cancel is cleared only once the lock is held, so a cancel left from the previous run
  // cannot stop this one before its first item.
  m_cancel.Take();  // a cancel meant for an earlier run
  m_rows = rows;
  m_settings = settings;
  return RUN_STARTED;
}

void CTransferRun::Execute() {
  int counter = 0;
  for (const TransferRow& row : m_rows)
    if (row.bChecked && !RunItem(row, counter)) break;
  // The lock is released however the loop ends, so the next Prepare can take it.
  m_lock.Close();
}

bool CTransferRun::RunItem(const TransferRow& row, int& counter) {
  bool bStopping = false;
  // A cancel that came between items stops the run before another program starts; no child runs,
  // hence the null.
  if (m_cancel.Take()) {
    StopFor(nullptr, bStopping);
    return false;
  }
  const std::vector<std::string> arguments = ItemArguments(row, m_settings);
  Log(StartLogLine(CommandLineText(m_settings.strProgram, arguments)));
  platform::CChildProcess child;
  platform::ProcessOptions options;
  options.bPipeStdout = true;
  ItemOutcome outcome;
  // A program that does not start reports TR_NOT_COMPLETED without itemStarted or a counter step,
  // and the run goes on with the next row.
  if (!child.Start(m_settings.strProgram, arguments, options)) {
    outcome.nResult = platform::TR_NOT_COMPLETED;
    if (m_callbacks.itemFinished) m_callbacks.itemFinished(row, outcome);
    return true;
  }
  outcome.bStarted = true;
  if (m_callbacks.itemStarted) m_callbacks.itemStarted(++counter, row);
  const int status = AwaitEnd(child, bStopping);
  outcome.nResult = platform::TransferResultFromExitStatus(status);
  outcome.bCancelled = bStopping;
  Log(EndLogLine(outcome.nResult));
  if (m_callbacks.itemFinished) m_callbacks.itemFinished(row, outcome);
  if (bStopping) return false;
  // A result above TR_NOT_COMPLETED asks keepGoing; without that callback the run stops.
  if (outcome.nResult > platform::TR_NOT_COMPLETED)
    return m_callbacks.keepGoing && m_callbacks.keepGoing(outcome.nResult);
  return true;
}

int CTransferRun::AwaitEnd(platform::CChildProcess& child, bool& bStopping) {
  m_strPendingOutput.clear();
  for (;;) {
    const int fds[] = {m_cancel.Descriptor(), child.OutputDescriptor(), child.Descriptor()};
    bool ready[3];
    // With a negative process descriptor, poll wakes every kEndCheckMs and TryWait is tried on
    // each pass; otherwise it blocks until a descriptor is ready.
    if (!platform::WaitReadable(fds, ready, 3, fds[2] < 0 ? kEndCheckMs : -1)) {
      // Nothing can be waited for any more: the program must not outlive
      // the run, and the run ends with this item.
      bStopping = true;
      child.RequestClose();
      return child.Wait();
    }
    // Output is drained before the end is checked, so lines written just before the exit still
    // reach the progress callback.
    if (ready[1]) ReadOutput(child);
    // After a cancel the loop keeps waiting, so the item ends only once the program has exited,
    // with bStopping set.
    if (ready[0] && m_cancel.Take()) StopFor(&child, bStopping);
    int status = 0;
    if ((ready[2] || fds[2] < 0) && child.TryWait(status)) {
      ReadOutput(child);  // what it wrote last
      return status;
    }
  }
}

void CTransferRun::ReadOutput(platform::CChildProcess& child) {
  char buffer[512];
  long count;
  while ((count = child.ReadOutput(buffer, sizeof buffer)) > 0) {
    m_strPendingOutput.append(buffer, static_cast<size_t>(count));
    size_t end;
    // Only complete lines are taken, and a partial line waits for the next read. Example:
    // "12/40\r\n3" delivers "12/40" and keeps "3".
    while ((end = m_strPendingOutput.find('\n')) != std::string::npos) {
      std::string line = m_strPendingOutput.substr(0, end);
      m_strPendingOutput.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      TakeProgressLine(line);
    }
  }
}

void CTransferRun::TakeProgressLine(const std::string& line) {
  long done = 0, total = 0;
  if (m_callbacks.progress && ParseProgress(line, done, total)) m_callbacks.progress(done, total);
}

void CTransferRun::StopFor(platform::CChildProcess* child, bool& bStopping) {
  bStopping = true;
  if (child) child->RequestClose();
  Log(kStopLogLine);
}

void CTransferRun::Log(const std::string& line) {
  if (m_callbacks.log) m_callbacks.log(line);
}

int CTransferRun::Start(const std::vector<TransferRow>& rows, const TransferSettings& settings) {
  // A finished worker from the last run is joined before m_worker is assigned again, because
  // assigning to a joinable std::thread ends the program.
  Join();
  int result = Prepare(rows, settings);
  if (result != RUN_STARTED) return result;
  try {
    m_worker = std::thread([this] { Execute(); });
  } catch (const std::system_error&) {
    m_lock.Close();
    return RUN_NO_THREAD;
  }
  return RUN_STARTED;
}

void CTransferRun::Join() {
  if (m_worker.joinable()) m_worker.join();
}

}  // namespace exchange
