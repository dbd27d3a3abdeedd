// A flag that another thread, or a signal handler, raises to wake a thread
// that waits in poll(): an eventfd that stays readable until it is taken.
#pragma once

#include <cstddef>

namespace platform {

class CWakeEvent {
 public:
  CWakeEvent();
  ~CWakeEvent();
  CWakeEvent(const CWakeEvent&) = delete;
  CWakeEvent& operator=(const CWakeEvent&) = delete;

  bool IsValid() const { return m_nFd >= 0; }
  // Raises the flag. One write(), so it may be called from any thread and
  // from a signal handler.
  void Signal();
  // True when the flag was raised; lowers it.
  bool Take();
  int Descriptor() const { return m_nFd; }

 private:
  int m_nFd = -1;
};

// Waits until one of the descriptors is readable (or has hung up), at most
// timeoutMs milliseconds (-1: no limit). ready[i] tells which; descriptors
// below 0 are ignored. False only when poll() itself fails; an interrupting
// signal returns true with nothing ready.
bool WaitReadable(const int* fds, bool* ready, size_t count, int timeoutMs);

}  // namespace platform
