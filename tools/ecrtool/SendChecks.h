// Checks of a send against the register's own copies of the files, read
// back into a scratch folder (never the data folder): what sending would
// change, and whether what was sent arrived.
#pragma once

#include <string>
#include <vector>

#include "common/LibrarySession.h"
#include "exchange/TransferRow.h"

// A folder of its own under the system's temporary folder, removed with everything in it.
class CReadBackFolder {
 public:
  CReadBackFolder();
  ~CReadBackFolder();
  CReadBackFolder(const CReadBackFolder&) = delete;
  CReadBackFolder& operator=(const CReadBackFolder&) = delete;
  bool Made() const { return !m_strPath.empty(); }
  const std::string& Path() const { return m_strPath; }  // with a trailing "/"

 private:
  std::string m_strPath;
};

// For every checked register file, prints "LABEL: FILE OK" or "LABEL: FILE
// differs" and the differing fields between the file in `olderFolder` and
// the one in `newerFolder`. The number of files that differ or are missing.
int ReportDifferences(CLibrarySession& library, const std::vector<exchange::TransferRow>& rows,
                      const std::wstring& olderFolder, const std::wstring& newerFolder, const char* label);
