/*
 * Starts a child with posix_spawn, using file actions that change its folder and redirect or pipe
 * its output, and then tracks it by pid and pidfd. Reap is the one path that collects the child:
 * Wait blocks in it and TryWait polls it with WNOHANG. Once the child is collected, its pid and
 * pidfd are dropped, so IsRunning turns false. The piped output is a separate descriptor that
 * stays open after the child is collected, until ReadOutput reaches its end.
 */
#include "platform/Process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// File actions of posix_spawn, released whatever happens.
class CSpawnActions {
 public:
  CSpawnActions() { posix_spawn_file_actions_init(&m_actions); }
  ~CSpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
  CSpawnActions(const CSpawnActions&) = delete;
  CSpawnActions& operator=(const CSpawnActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &m_actions; }

  // An empty path adds no action, so the child inherits the parent's descriptor. A non-empty path
  // is opened by the child after any folder change, because file actions run in the order they
  // were added.
  bool Redirect(int fd, const std::string& path) {
    return path.empty() ||
           posix_spawn_file_actions_addopen(&m_actions, fd, path.c_str(),
                                            O_WRONLY | O_CREAT | O_TRUNC, 0644) == 0;
  }
  bool Duplicate(int fdFrom, int fdTo) {
    return posix_spawn_file_actions_adddup2(&m_actions, fdFrom, fdTo) == 0;
  }
  bool ChangeDir(const std::string& dir) {
    return dir.empty() || posix_spawn_file_actions_addchdir_np(&m_actions, dir.c_str()) == 0;
  }

 private:
  posix_spawn_file_actions_t m_actions;
};

int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  // A signal ending maps to 128 plus the signal number, as shells report it; for example, SIGTERM
  // (15) gives 143.
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

// Both ends close on exec, so that no other child started meanwhile (by
// another thread) keeps the pipe open; the child's copy on its standard
// output is made by dup2, which clears that flag.
class CPipe {
 public:
  ~CPipe() {
    for (int fd : m_fds)
      if (fd >= 0) ::close(fd);
  }
  bool Open() { return ::pipe2(m_fds, O_CLOEXEC) == 0; }
  int ReadEnd() const { return m_fds[0]; }
  int WriteEnd() const { return m_fds[1]; }
  // The read end for the caller to keep, non-blocking.
  int ReleaseReadEnd() {
    int fd = m_fds[0];
    m_fds[0] = -1;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
  }

 private:
  int m_fds[2] = {-1, -1};
};

}  // namespace

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

CChildProcess::~CChildProcess() {
  if (m_nPidFd >= 0) ::close(m_nPidFd);
  CloseOutput();
}

bool CChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                          const ProcessOptions& options) {
  // A child not yet collected keeps its place, and a pipe left from an earlier run is closed
  // before a new one is made.
  if (IsRunning()) return false;
  CloseOutput();
  CSpawnActions actions;
  CPipe output;
  // The folder changes first, so that relative output paths are the child's.
  if (!actions.ChangeDir(options.strWorkingDir)) return false;
  const bool bOutputReady = options.bPipeStdout
                                ? output.Open() && actions.Duplicate(output.WriteEnd(), STDOUT_FILENO)
                                : actions.Redirect(STDOUT_FILENO, options.strStdoutPath);
  if (!bOutputReady || !actions.Redirect(STDERR_FILENO, options.strStderrPath)) return false;
  std::vector<char*> argv;
  // argv[0] is the program path itself, and the array points into strings that outlive the spawn
  // call.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ) != 0)
    return false;
  if (options.bPipeStdout) m_nOutputFd = output.ReleaseReadEnd();
  m_nPid = pid;
  // pidfd_open is reached through syscall; when it returns -1, Descriptor cannot be polled, but
  // Wait and TryWait still work through the pid.
  m_nPidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  return true;
}

bool CChildProcess::Signal(int nSignal) {
  return IsRunning() && ::kill(m_nPid, nSignal) == 0;
}

bool CChildProcess::RequestClose() { return Signal(SIGTERM); }

int CChildProcess::Reap(int options, bool& bEnded) {
  bEnded = false;
  if (!IsRunning()) return -1;
  int waitStatus = 0;
  pid_t result;
  do {
    result = ::waitpid(m_nPid, &waitStatus, options);
  } while (result < 0 && errno == EINTR);
  // With WNOHANG, 0 means the child still runs. A waitpid error still counts as an end: the child
  // is forgotten and -1 is returned.
  if (result == 0) return -1;
  bEnded = true;
  Forget();
  return result < 0 ? -1 : StatusOf(waitStatus);
}

int CChildProcess::Wait() {
  bool bEnded = false;
  return Reap(0, bEnded);
}

bool CChildProcess::TryWait(int& nStatus) {
  bool bEnded = false;
  nStatus = Reap(WNOHANG, bEnded);
  return bEnded;
}

long CChildProcess::ReadOutput(char* buffer, size_t size) {
  if (m_nOutputFd < 0) return 0;
  ssize_t count;
  do {
    count = ::read(m_nOutputFd, buffer, size);
  } while (count < 0 && errno == EINTR);
  // The read end is non-blocking, so nothing waiting yet gives -1, which is distinct from 0 at the
  // end of the output.
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return -1;
  if (count <= 0) CloseOutput();  // the end, or a pipe that cannot be read any more
  return count < 0 ? 0 : static_cast<long>(count);
}

void CChildProcess::CloseOutput() {
  if (m_nOutputFd >= 0) ::close(m_nOutputFd);
  m_nOutputFd = -1;
}

void CChildProcess::Forget() {
  if (m_nPidFd >= 0) ::close(m_nPidFd);
  m_nPidFd = -1;
  m_nPid = -1;
}

}  // namespace platform
