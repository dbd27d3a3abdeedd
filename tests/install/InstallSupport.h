// Running installed programs and the packaging tools as a user runs them:
// arguments as given, standard output and error captured, the exit status.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "testing/ProgramRun.h"
#include "testing/TransferHarness.h"
#include "testing/TempFolder.h"

// Runs `program` in the folder `workingDir`; the captured output passes
// through a scratch folder of its own.
inline ProgramResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workingDir = std::string()) {
  TempFolder scratch;
  return RunProgramAt(program, args, scratch.Path(), workingDir);
}

inline std::string Describe(const ProgramResult& result) {
  return "exit " + std::to_string(result.nExitCode) + "\n" + result.strOut + result.strErr;
}

// The names of the installed programs, as the install rules list them.
inline std::vector<std::string> InstalledPrograms() {
  std::istringstream names(ECR_INSTALLED_PROGRAMS);
  std::vector<std::string> programs;
  for (std::string name; names >> name;) programs.push_back(name);
  return programs;
}
