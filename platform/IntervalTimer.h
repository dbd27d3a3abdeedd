// A periodic timer that a wait watches as a descriptor: readable each time
// an interval has passed.
#pragma once

#include <cstdint>

namespace platform {

class CIntervalTimer {
 public:
  CIntervalTimer();
  ~CIntervalTimer();
  CIntervalTimer(const CIntervalTimer&) = delete;
  CIntervalTimer& operator=(const CIntervalTimer&) = delete;

  // Fires every `intervalMs` milliseconds from now on; 0 stops it.
  void Start(long intervalMs);
  void Stop() { Start(0); }
  int Descriptor() const { return m_nFd; }
  // The intervals passed since the last call (0 when none); makes the
  // descriptor unreadable again.
  uint64_t TakeExpirations();

 private:
  int m_nFd = -1;
};

}  // namespace platform
