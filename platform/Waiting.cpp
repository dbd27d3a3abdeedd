/*
 * Maps WaitEntry requests onto poll(), retries after a signal interrupts it, and copies the
 * readiness back into the entries.
 */
#include "platform/Waiting.h"

#include <cerrno>
#include <poll.h>
#include <sys/prctl.h>
#include <vector>

namespace platform {

namespace {

short PollEvents(short events) {
  return static_cast<short>(((events & kWaitRead) ? POLLIN : 0) | ((events & kWaitWrite) ? POLLOUT : 0));
}

}  // namespace

int WaitForAny(WaitEntry* entries, size_t nEntries, int timeoutMs) {
  std::vector<pollfd> fds(nEntries);
  for (size_t i = 0; i < nEntries; ++i) fds[i] = {entries[i].nFd, PollEvents(entries[i].nEvents), 0};
  // One deadline for all retries: a 500 ms wait interrupted after 300 ms resumes with about 200 ms
  // left, not 500.
  const CDeadline deadline(timeoutMs);
  int nReady;
  do {
    nReady = ::poll(fds.data(), fds.size(), deadline.RemainingMs());
  } while (nReady < 0 && errno == EINTR);
  // Any revents counts, so POLLERR, POLLHUP or POLLNVAL also mark an entry ready; after a time-out
  // or a failure every entry is cleared.
  for (size_t i = 0; i < nEntries; ++i) entries[i].bReady = nReady > 0 && fds[i].revents != 0;
  return nReady;
}

bool WaitForDescriptor(int fd, short events, int timeoutMs) {
  WaitEntry entry{fd, events, false};
  return WaitForAny(&entry, 1, timeoutMs) > 0;
}

void RequestPreciseWakeups() { (void)::prctl(PR_SET_TIMERSLACK, 1UL); }

}  // namespace platform
