/*
 * WaitFor blocks on the port, the stop descriptor and the progress timer together. It prints
 * progress on each timer tick while Start has run, and returns once the port is ready, the
 * deadline passes or a stop comes. Start, Update and Stop only keep the counters that the timer
 * prints.
 */
#include "transfer/RunEvents.h"

#include "platform/StopRequest.h"
#include "platform/Waiting.h"

namespace {

std::string ProgressText(long nDone, long nTotal) {
  return std::to_string(nDone) + "/" + std::to_string(nTotal);
}

}  // namespace

// Installing the handlers here lets CloseRequested see a stop that came before any wait.
CRunEvents::CRunEvents(std::FILE* out) : m_pOut(out) { platform::InstallStopRequestHandlers(); }

bool CRunEvents::CloseRequested() { return platform::StopRequested(); }

WaitResult CRunEvents::WaitFor(int fd, short events, int timeoutMs) {
  const platform::CDeadline deadline(timeoutMs);
  while (!CloseRequested()) {
    platform::WaitEntry entries[] = {{fd, events, false},
                                     {platform::StopRequestDescriptor(), platform::kWaitRead, false},
                                     {m_timer.Descriptor(), platform::kWaitRead, false}};
    int nReady = platform::WaitForAny(entries, 3, deadline.RemainingMs());
    if (nReady < 0) return WaitResult::Ready;  // let the caller's read or write report the failure
    if (nReady == 0) return WaitResult::TimedOut;
    if (entries[2].bReady) ServeTimer();
    // A stop seen in the same wakeup beats port readiness, so the loop then ends Cancelled.
    if (entries[0].bReady && !CloseRequested()) return WaitResult::Ready;
  }
  return WaitResult::Cancelled;
}

void CRunEvents::ServeTimer() {
  m_timer.TakeExpirations();
  if (m_bRunning) ShowProgress(m_nDone, m_nTotal);
}

void CRunEvents::Start(long nDone, long nTotal) {
  m_nDone = nDone;
  m_nTotal = nTotal;
  m_bRunning = true;
  m_timer.Start(kProgressIntervalMs);
}

void CRunEvents::Update(long nDone, long nTotal) {
  m_nDone = nDone;
  m_nTotal = nTotal;
}

void CRunEvents::Stop() {
  if (!m_bRunning) return;
  m_bRunning = false;
  m_timer.Stop();
  // If the last line was "40/100" and the counters are 100/100, this prints "100/100"; unchanged
  // counters print nothing more.
  if (ProgressText(m_nDone, m_nTotal) != m_strLastLine) ShowProgress(m_nDone, m_nTotal);
}

void CRunEvents::ShowProgress(long nDone, long nTotal) {
  m_strLastLine = ProgressText(nDone, nTotal);
  std::fprintf(m_pOut, "%s\n", m_strLastLine.c_str());
  std::fflush(m_pOut);
}
