// Running installed programs and the packaging tools as a user runs them:
// arguments as given, standard output and error captured, the exit status.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "testing/TempFolder.h"

struct RunResult {
  int nExitCode = -1;
  std::string strOut;
  std::string strErr;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `program` in the folder `workingDir`; the captured output passes
// through a scratch folder of its own.
inline RunResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDir = std::string()) {
  TempFolder scratch;
  platform::ProcessOptions options;
  options.strWorkingDir = workingDir;
  options.strStdoutPath = scratch.File("out");
  options.strStderrPath = scratch.File("err");
  platform::CChildProcess child;
  RunResult result;
  if (!child.Start(program, args, options)) return result;
  result.nExitCode = child.Wait();
  result.strOut = ReadWholeFile(options.strStdoutPath);
  result.strErr = ReadWholeFile(options.strStderrPath);
  return result;
}

inline std::string Describe(const RunResult& result) {
  return "exit " + std::to_string(result.nExitCode) + "\n" + result.strOut + result.strErr;
}

// The names of the installed programs, as the install rules list them.
inline std::vector<std::string> InstalledPrograms() {
  std::istringstream names(ECR_INSTALLED_PROGRAMS);
  std::vector<std::string> programs;
  for (std::string name; names >> name;) programs.push_back(name);
  return programs;
}
