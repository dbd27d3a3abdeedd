// The close request (SIGTERM, or SIGINT from the terminal) handed to a
// callback instead of ending the program, so that a program waiting for
// children can stop them first and end with its own result.
#pragma once

namespace platform {

// The callback runs inside the signal handler: it may only do what is safe
// there (a CWakeEvent's Signal is). Null restores the default handling.
void RouteStopSignals(void (*onStop)());

}  // namespace platform
