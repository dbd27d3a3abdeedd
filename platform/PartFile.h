// A file that arrives in pieces: it is written to "<target>.part" and renamed
// over the target only when it is complete, so a failed or cancelled transfer
// keeps the previous file. A part file that received data stays for the user
// to look at; one that received nothing is removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class CPartFile {
 public:
  CPartFile() = default;
  ~CPartFile() { Abandon(); }
  CPartFile(const CPartFile&) = delete;
  CPartFile& operator=(const CPartFile&) = delete;

  // Creates "<target>.part" anew (a path in the file system's own spelling).
  bool Create(const std::string& target);
  bool Append(const uint8_t* data, size_t n);
  // Flushes the part file to the disk and renames it over the target.
  bool Commit();
  // Ends an unfinished file: closes it, and removes it when nothing was appended.
  void Abandon();
  const std::string& PartPath() const { return m_strPartPath; }

 private:
  int m_nFd = -1;
  bool m_bHasData = false;
  std::string m_strTarget;
  std::string m_strPartPath;
};

}  // namespace platform
