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
