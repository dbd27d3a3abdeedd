/*
 * Installs one handler for SIGTERM and SIGINT that calls the stored callback; a null callback
 * brings back the default handling.
 */
#include "platform/StopSignals.h"

#include <csignal>

namespace platform {

namespace {

void (*volatile g_pfnOnStop)() = nullptr;

void OnStopSignal(int) {
  if (auto onStop = g_pfnOnStop) onStop();
}

}  // namespace

void RouteStopSignals(void (*onStop)()) {
  // Stored before the handler is installed, so a signal that arrives in between finds the
  // callback.
  g_pfnOnStop = onStop;
  struct sigaction action {};
  action.sa_handler = onStop ? OnStopSignal : SIG_DFL;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace platform
