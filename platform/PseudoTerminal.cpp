/*
 * Opens a non-blocking pty master and keeps its slave open in raw mode. Read and Write map the
 * master's results to a count, 0 for try again, or -1.
 */
#include "platform/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

CPseudoTerminal::~CPseudoTerminal() {
  ReleaseSlave();
  if (m_nMaster >= 0) ::close(m_nMaster);
}

bool CPseudoTerminal::Create() {
  m_nMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (m_nMaster < 0 || ::grantpt(m_nMaster) != 0 || ::unlockpt(m_nMaster) != 0) return false;
  char name[128];
  if (::ptsname_r(m_nMaster, name, sizeof name) != 0) return false;
  m_strDevice = name;
  // O_NOCTTY keeps the slave from becoming this process's controlling terminal.
  m_nSlave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m_nSlave < 0) return false;
  termios tio{};
  if (::tcgetattr(m_nSlave, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  return ::tcsetattr(m_nSlave, TCSANOW, &tio) == 0;
}

long CPseudoTerminal::Read(uint8_t* buffer, size_t size) {
  ssize_t n = ::read(m_nMaster, buffer, size);
  if (n > 0) return static_cast<long>(n);
  // EINTR is reported as 0, like EAGAIN. Any other error, including the EIO that follows once
  // nobody holds the slave, gives -1, and so does a read of 0 bytes.
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  return -1;
}

long CPseudoTerminal::Write(const uint8_t* data, size_t size) {
  ssize_t n = ::write(m_nMaster, data, size);
  if (n >= 0) return static_cast<long>(n);
  return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
}

void CPseudoTerminal::DiscardInput() { (void)::tcflush(m_nMaster, TCIFLUSH); }

void CPseudoTerminal::ReleaseExclusive() {
  if (m_nSlave >= 0) (void)::ioctl(m_nSlave, TIOCNXCL);
}

void CPseudoTerminal::ReleaseSlave() {
  if (m_nSlave >= 0) ::close(m_nSlave);
  m_nSlave = -1;
}

}  // namespace platform
