/*
 * Writes arriving data into a sibling part file through a raw descriptor, then fsyncs it, closes
 * it and renames it over the target. Create starts over by abandoning any part file still open.
 */
#include "platform/PartFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool CPartFile::Create(const std::string& target) {
  Abandon();
  m_strTarget = target;
  m_strPartPath = target + ".part";
  m_bHasData = false;
  m_nFd = ::open(m_strPartPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return m_nFd >= 0;
}

bool CPartFile::Append(const uint8_t* data, size_t n) {
  if (m_nFd < 0) return false;
  while (n > 0) {
    ssize_t written = ::write(m_nFd, data, n);
    // A signal that interrupts the write before any byte is written is retried; a write of 0 bytes
    // counts as a failure, so the loop cannot spin.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    m_bHasData = true;
    data += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

bool CPartFile::Commit() {
  if (m_nFd < 0) return false;
  bool bDone = ::fsync(m_nFd) == 0;
  // Close runs even when fsync failed, so the descriptor is not leaked, and either failure keeps
  // the rename from happening.
  bDone = ::close(m_nFd) == 0 && bDone;
  m_nFd = -1;
  // Whatever happens now, the part file is no longer ours to remove.
  m_bHasData = true;
  return bDone && std::rename(m_strPartPath.c_str(), m_strTarget.c_str()) == 0;
}

void CPartFile::Abandon() {
  if (m_nFd < 0) return;
  ::close(m_nFd);
  m_nFd = -1;
  if (!m_bHasData) ::unlink(m_strPartPath.c_str());
}

}  // namespace platform
