/*
 * Wraps an eventfd as a wake flag: Signal adds 1 to its counter, Take reads it back to zero, and
 * WaitReadable polls such descriptors among others.
 */
#include "platform/WakeEvent.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace platform {

CWakeEvent::CWakeEvent() : m_nFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CWakeEvent::~CWakeEvent() {
  if (m_nFd >= 0) ::close(m_nFd);
}

void CWakeEvent::Signal() {
  uint64_t one = 1;
  if (m_nFd >= 0) (void)!::write(m_nFd, &one, sizeof one);
}

// Reading an eventfd returns and zeroes the whole counter, so three Signals are taken by one Take;
// a flag that was not raised fails the non-blocking read and gives false.
bool CWakeEvent::Take() {
  uint64_t count = 0;
  return m_nFd >= 0 && ::read(m_nFd, &count, sizeof count) == sizeof count;
}

bool WaitReadable(const int* fds, bool* ready, size_t count, int timeoutMs) {
  std::vector<pollfd> polled(count);
  for (size_t i = 0; i < count; ++i) {
    polled[i] = pollfd{fds[i], POLLIN, 0};  // poll() skips negative descriptors
    ready[i] = false;
  }
  int result = ::poll(polled.data(), polled.size(), timeoutMs);
  if (result < 0) return errno == EINTR;
  for (size_t i = 0; i < count; ++i) ready[i] = fds[i] >= 0 && polled[i].revents != 0;
  return true;
}

}  // namespace platform
