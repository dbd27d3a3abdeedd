// Runs a program of build/bin as a user would: arguments as given, standard
// output and standard error captured, the exit code returned.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

struct ProgramResult {
  int nExitCode = -1;
  std::string strOut;
  std::string strErr;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline ProgramResult CollectOutput(const std::string& outPath, const std::string& errPath, ProgramResult result) {
  result.strOut = ReadWholeFile(outPath);
  result.strErr = ReadWholeFile(errPath);
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  return result;
}

inline std::vector<char*> ArgumentVector(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// `scratch` is a folder for the captured output.
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& scratch) {
  const std::string path = std::string(ECR_BIN_DIR) + "/" + program;
  const std::string outPath = scratch + "/.stdout", errPath = scratch + "/.stderr";
  std::vector<char*> argv = ArgumentVector(path, args);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ProgramResult result;
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
      waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.nExitCode = WEXITSTATUS(status);
  posix_spawn_file_actions_destroy(&actions);
  return CollectOutput(outPath, errPath, result);
}

// The same as an ordinary user: when the tests run as root, which may read
// and write anything, the program runs as "nobody" so that file permissions
// count. The files it is to reach must be open to others.
constexpr uid_t kNobody = 65534;
inline ProgramResult RunProgramUnprivileged(const std::string& program, const std::vector<std::string>& args,
                                            const std::string& scratch) {
  if (geteuid() != 0) return RunProgram(program, args, scratch);
  const std::string path = std::string(ECR_BIN_DIR) + "/" + program;
  const std::string outPath = scratch + "/.stdout", errPath = scratch + "/.stderr";
  std::vector<char*> argv = ArgumentVector(path, args);
  ProgramResult result;
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || setgroups(0, nullptr) != 0 ||
        setgid(kNobody) != 0 || setuid(kNobody) != 0)
      _exit(127);
    execve(path.c_str(), argv.data(), environ);
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.nExitCode = WEXITSTATUS(status);
  return CollectOutput(outPath, errPath, result);
}
