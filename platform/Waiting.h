// Blocking waits on descriptors. The console programs never spin: every wait
// sleeps in the kernel until a descriptor is ready or its time-out passes.
#pragma once

#include <chrono>
#include <cstddef>

namespace platform {

enum WaitEvents : short {
  kWaitRead = 1,   // bytes to read, or the far end hung up
  kWaitWrite = 2,  // room to write
};

// The time left of a time-out in milliseconds, for a wait made of several
// waits; a time-out of -1 never runs out.
class CDeadline {
 public:
  explicit CDeadline(int timeoutMs)
      : m_nTimeoutMs(timeoutMs), m_end(Clock::now() + std::chrono::milliseconds(timeoutMs)) {}
  // -1 for no time-out, else 0 or more.
  int RemainingMs() const {
    if (m_nTimeoutMs < 0) return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
  }

 private:
  using Clock = std::chrono::steady_clock;
  int m_nTimeoutMs;
  Clock::time_point m_end;
};

struct WaitEntry {
  int nFd = -1;
  short nEvents = kWaitRead;
  bool bReady = false;  // set by the wait; also for an error or hang-up, which the next call reports
};

// Blocks until at least one entry is ready or `timeoutMs` milliseconds have
// passed (-1 waits as long as it takes). A signal does not end the wait early
// unless it makes an entry ready. Returns the number of ready entries, 0 after
// the time-out, -1 when the wait itself failed.
int WaitForAny(WaitEntry* entries, size_t nEntries, int timeoutMs);

// One descriptor: true when it became ready within the time-out.
bool WaitForDescriptor(int fd, short events, int timeoutMs);

// Timers of this thread wake it as close to their time as the kernel can,
// for output that must be paced like a real line.
void RequestPreciseWakeups();

}  // namespace platform
