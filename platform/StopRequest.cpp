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
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() { return g_bStopRequested != 0; }

}  // namespace platform
