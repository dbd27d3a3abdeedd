#include "platform/StopRequest.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_bStopRequested = 0;
// Written by the handler so that a wait in poll() wakes up: the flag alone
// would only be seen after the wait.
int g_anStopPipe[2] = {-1, -1};

void OnStopSignal(int) {
  int saved = errno;
  g_bStopRequested = 1;
  char byte = 1;
  if (g_anStopPipe[1] >= 0) (void)!::write(g_anStopPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

namespace platform {

void InstallStopRequestHandlers() {
  if (g_anStopPipe[0] < 0) (void)::pipe2(g_anStopPipe, O_CLOEXEC | O_NONBLOCK);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the flag is the whole answer: no call needs to fail with EINTR
  for (int nSignal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(nSignal, &action, nullptr);
}

bool StopRequested() { return g_bStopRequested != 0; }

int StopRequestDescriptor() { return g_anStopPipe[0]; }

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace platform
