/*
 * Wraps a monotonic, non-blocking timerfd: Start arms it with the same first delay and period, and
 * each read of the descriptor returns the periods passed since the previous read.
 */
#include "platform/IntervalTimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

CIntervalTimer::CIntervalTimer()
    : m_nFd(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {}

CIntervalTimer::~CIntervalTimer() {
  if (m_nFd >= 0) ::close(m_nFd);
}

void CIntervalTimer::Start(long intervalMs) {
  itimerspec period{};
  period.it_interval.tv_sec = intervalMs / 1000;
  period.it_interval.tv_nsec = (intervalMs % 1000) * 1000000L;
  // The first expiry comes one interval from now; for example, 1500 ms gives 1 s plus 500000000
  // ns, and all zeros disarm it.
  period.it_value = period.it_interval;
  if (m_nFd >= 0) ::timerfd_settime(m_nFd, 0, &period, nullptr);
}

uint64_t CIntervalTimer::TakeExpirations() {
  uint64_t expirations = 0;
  if (m_nFd < 0 || ::read(m_nFd, &expirations, sizeof expirations) != sizeof expirations) return 0;
  return expirations;
}

}  // namespace platform
