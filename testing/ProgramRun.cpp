#include "testing/ProgramRun.h"

#include <cstdio>

#include "platform/Process.h"
#include "testing/TransferHarness.h"

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& scratch) {
  platform::ProcessOptions options;
  options.strStdoutPath = scratch + "/.stdout";
  options.strStderrPath = scratch + "/.stderr";
  ProgramResult result;
  platform::CChildProcess process;
  if (process.Start(std::string(ECR_BIN_DIR) + "/" + program, args, options))
    result.nExitCode = process.Wait();
  result.strOut = ReadText(options.strStdoutPath);
  result.strErr = ReadText(options.strStderrPath);
  std::remove(options.strStdoutPath.c_str());
  std::remove(options.strStderrPath.c_str());
  return result;
}
