// The events a run serves while it waits for the register: the close request
// (SIGTERM, SIGINT or SIGHUP) and the 500 ms progress timer. Every wait blocks
// on the port, the close request and the timer at once, so nothing spins and
// nothing sleeps.
#pragma once

#include <cstdio>
#include <string>

#include "platform/IntervalTimer.h"
#include "transfer/ComPort.h"
#include "transfer/FileTransfer.h"

class CRunEvents : public CLinkWaiter, public CTransferProgress {
 public:
  static constexpr long kProgressIntervalMs = 500;

  // Installs the close request's signal handlers; progress lines go to `out`.
  explicit CRunEvents(std::FILE* out);
  CRunEvents(const CRunEvents&) = delete;
  CRunEvents& operator=(const CRunEvents&) = delete;

  // True once a close request came (also one that came while no wait ran).
  bool CloseRequested();

  WaitResult WaitFor(int fd, short events, int timeoutMs) override;

  // Progress: "done/total" every 500 ms while started, and once more at the
  // stop when the counters moved since the last line.
  void Start(long nDone, long nTotal) override;
  void Update(long nDone, long nTotal) override;
  void Stop() override;
  // Writes a progress line at once ("0/0" for an empty file to send).
  void ShowProgress(long nDone, long nTotal);

 private:
  void ServeTimer();

  std::FILE* m_pOut;
  platform::CIntervalTimer m_timer;
  bool m_bRunning = false;
  long m_nDone = 0;
  long m_nTotal = 0;
  std::string m_strLastLine;
};
