// A folder of its own under the system's temporary folder, for files that
// must never land in a data folder (the register's copies read back, a kept
// report converted again). It goes away with everything in it.
#pragma once

#include <string>

namespace exchange {

class CScratchFolder {
 public:
  // `prefix` begins the folder's name, so a left-over folder tells whose it was.
  explicit CScratchFolder(const std::string& prefix);
  ~CScratchFolder();
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  bool Made() const { return !m_strPath.empty(); }
  const std::string& Path() const { return m_strPath; }  // with a trailing "/"
  std::wstring WPath() const;
  // A folder inside it, made when missing; "" when it cannot be made.
  std::wstring Subfolder(const std::string& name) const;

 private:
  std::string m_strPath;
};

}  // namespace exchange
