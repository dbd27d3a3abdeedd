// Runs a program of build/bin as a user would: arguments as given, standard
// output and standard error captured, the exit status returned.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
  int nExitCode = -1;  // 128 + the signal number when a signal ended it
  std::string strOut;
  std::string strErr;
};

// `scratch` is a folder for the captured output.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& scratch);
// Any program by its path, run in `workingDir` ("" keeps the current one).
ProgramResult RunProgramAt(const std::string& path, const std::vector<std::string>& args, const std::string& scratch,
                           const std::string& workingDir = std::string());
// The same as an ordinary user: when the tests run as root, which may read and
// write anything, the program runs as "nobody" so that file permissions count.
// The files it is to reach must be open to others.
ProgramResult RunProgramUnprivileged(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& scratch);
