#include "platform/StopRequest.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_bStopRequested = 0;

void OnStopSignal(int) { g_bStopRequested = 1; }

}  // namespace

namespace platform {

void InstallStopRequestHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the flag is the whole answer: no call needs to fail with EINTR
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() { return g_bStopRequested != 0; }

}  // namespace platform
