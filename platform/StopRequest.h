// The close request of a program that works in steps: SIGTERM, SIGINT or
// SIGHUP only raise a flag, which the work asks between its steps, so the
// program can end cleanly (nothing half-written left behind) with its own
// result code. A program that blocks in a wait watches the request's
// descriptor among the others.
#pragma once

namespace platform {

// Installs the handlers of SIGTERM, SIGINT and SIGHUP. Safe to call more than once.
void InstallStopRequestHandlers();

// True once one of those signals came after the handlers were installed.
bool StopRequested();

// Readable (and stays so) once a close request came; -1 before the handlers
// are installed.
int StopRequestDescriptor();

// Writing to a pipe whose reader has gone fails with EPIPE instead of ending
// the program, so that it can still close its files and report.
void IgnoreBrokenPipe();

}  // namespace platform
