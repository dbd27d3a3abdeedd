/*
 * Runs a program and returns its exit code together with what it wrote to standard output and
 * standard error, which are captured in two files in the scratch folder that Collect reads and
 * then deletes. RunProgram turns a name into a path under ECR_BIN_DIR and passes it to
 * RunProgramAt, which starts the child through platform::CChildProcess. RunProgramUnprivileged,
 * when the tests run as root, forks and execs the program itself after switching to the user
 * kNobody.
 */
#include "testing/ProgramRun.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Process.h"
#include "testing/TransferHarness.h"

namespace {

constexpr uid_t kNobody = 65534;

std::string ProgramPath(const std::string& program) { return std::string(ECR_BIN_DIR) + "/" + program; }

ProgramResult Collect(int exitCode, const std::string& outPath, const std::string& errPath) {
  ProgramResult result;
  result.nExitCode = exitCode;
  result.strOut = ReadText(outPath);
  result.strErr = ReadText(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

// In the child after fork: output into the files, then the user "nobody".
[[noreturn]] void ExecAsNobody(const std::string& path, const std::vector<std::string>& args,
                               const std::string& outPath, const std::string& errPath) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The groups are cleared and the gid is set before setuid, because once the uid is no longer
  // root the process can no longer change them. If any step fails, execv is never reached.
  if (out >= 0 && err >= 0 && dup2(out, 1) >= 0 && dup2(err, 2) >= 0 && setgroups(0, nullptr) == 0 &&
      setgid(kNobody) == 0 && setuid(kNobody) == 0)
    execv(path.c_str(), argv.data());
  // This is reached only when a step failed or execv returned. _exit skips the atexit handlers and
  // stdio flushing that fork copied from the parent, and 127 becomes the exit code that Collect
  // reports.
  _exit(127);
}

}  // namespace

ProgramResult RunProgramAt(const std::string& path, const std::vector<std::string>& args, const std::string& scratch,
                           const std::string& workingDir) {
  platform::ProcessOptions options;
  options.strWorkingDir = workingDir;
  options.strStdoutPath = scratch + "/.stdout";
  options.strStderrPath = scratch + "/.stderr";
  platform::CChildProcess process;
  const int exitCode = process.Start(path, args, options) ? process.Wait() : -1;
  return Collect(exitCode, options.strStdoutPath, options.strStderrPath);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& scratch) {
  return RunProgramAt(ProgramPath(program), args, scratch);
}

ProgramResult RunProgramUnprivileged(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& scratch) {
  // A process that is not root is already bound by file permissions, so the ordinary run is
  // enough.
  if (geteuid() != 0) return RunProgram(program, args, scratch);
  const std::string outPath = scratch + "/.stdout", errPath = scratch + "/.stderr";
  const pid_t pid = fork();
  if (pid == 0) ExecAsNobody(ProgramPath(program), args, outPath, errPath);
  int status = 0;
  // A failed fork, a failed wait, or a child ended by a signal all give -1 here, not 128 plus the
  // signal number.
  const bool ended = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
  return Collect(ended ? WEXITSTATUS(status) : -1, outPath, errPath);
}
