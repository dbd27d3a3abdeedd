// The close request of a program that works in steps: SIGTERM or SIGINT only
// raise a flag, which the work asks between its steps, so the program can end
// cleanly (nothing half-written left behind) with its own result code.
#pragma once

namespace platform {

// Installs the handlers of SIGTERM and SIGINT. Safe to call more than once.
void InstallStopRequestHandlers();

// True once SIGTERM or SIGINT came after the handlers were installed.
bool StopRequested();

}  // namespace platform
