// One transfer run: the transfer program started for every checked row in
// order, its progress read, its end or the user's cancel awaited, its exit
// status turned back into the result code, and everything reported through
// callbacks. Only one run exists at a time on the machine: it holds the lock
// of the named event "EV_SENDRIX_CANCEL" from its start to its end.
//
// The run waits in poll() and owns nothing global, so it may run on a worker
// thread of its own; the callbacks are then called on that thread. Cancel()
// may be called from any thread and from a signal handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "exchange/RunMessages.h"
#include "exchange/TransferCommand.h"
#include "exchange/TransferRow.h"
#include "platform/NamedEvent.h"
#include "platform/Process.h"
#include "platform/WakeEvent.h"

namespace exchange {

extern const char kCancelEventName[];

struct ItemOutcome {
  bool bStarted = false;    // false: the program could not be started
  uint32_t nResult = 0;     // the result code; 1 when it did not start
  bool bCancelled = false;  // the user cancelled during this item
};

struct TransferRunCallbacks {
  std::function<void(const std::string& line)> log;
  // The program runs for the row; nCounter counts the items started (1, 2, ...).
  std::function<void(int nCounter, const TransferRow& row)> itemStarted;
  // The program's "done/total", about every 500 ms.
  std::function<void(long nDone, long nTotal)> progress;
  std::function<void(const TransferRow& row, const ItemOutcome& outcome)> itemFinished;
  // Asked after an item ended with a result above 1: true goes on with the
  // next item. Without it the run stops.
  std::function<bool(uint32_t nResult)> keepGoing;
};

class CTransferRun {
 public:
  explicit CTransferRun(TransferRunCallbacks callbacks);
  ~CTransferRun();  // cancels and waits for a run still going
  CTransferRun(const CTransferRun&) = delete;
  CTransferRun& operator=(const CTransferRun&) = delete;

  // The first steps of a start: takes the lock, checks the program and
  // writes the transfer list. RUN_STARTED when Execute may follow; any other
  // result leaves nothing held.
  int Prepare(const std::vector<TransferRow>& rows, const TransferSettings& settings);
  // The prepared run on the calling thread, until every checked row is done
  // or the run stops; then the lock is released.
  void Execute();

  // Prepare, then Execute on a thread of its own; Join waits for its end.
  int Start(const std::vector<TransferRow>& rows, const TransferSettings& settings);
  void Join();

  // Asks the run to stop: the running program gets its close request and the
  // run ends after it. A cancel before the next item starts stops the run there.
  void Cancel() { m_cancel.Signal(); }

 private:
  // Waits for the program's end, serving its output and the cancel; its exit status.
  int AwaitEnd(platform::CChildProcess& child, bool& bStopping);
  void ReadOutput(platform::CChildProcess& child);
  void TakeProgressLine(const std::string& line);
  // A cancel that came: the program (if any) gets its close request.
  void StopFor(platform::CChildProcess* child, bool& bStopping);
  void Log(const std::string& line);
  bool RunItem(const TransferRow& row, int& counter);

  TransferRunCallbacks m_callbacks;
  std::vector<TransferRow> m_rows;
  TransferSettings m_settings;
  platform::CNamedEvent m_lock;
  platform::CWakeEvent m_cancel;
  std::string m_strPendingOutput;
  std::thread m_worker;
};

}  // namespace exchange
