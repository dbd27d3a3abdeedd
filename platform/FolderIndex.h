// The names of one folder, listed once for an operation that looks up many
// names in it (a conversion run writing hundreds of CSV files, a store
// reading a folder of reports), instead of listing the folder per name.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/FileSystem.h"

namespace platform {

class CFolderIndex {
 public:
  explicit CFolderIndex(std::wstring folder) : m_strFolder(std::move(folder)) {}

  const std::wstring& Folder() const { return m_strFolder; }

  // The answer of ResolveInFolder(Folder(), name): the exact name when it
  // exists, else the first entry in directory order equal to it ignoring
  // case, else JoinPath(Folder(), name). The folder is listed at the first
  // name that needs it, and again only when it has changed since.
  std::wstring Resolve(const std::wstring& name);
  FileStatus Status(const std::wstring& name) { return GetFileStatusExact(Resolve(name)); }

  // A file this operation has just written under that name (new or
  // replaced): the change it made to the folder needs no new listing.
  void NoteWritten(const std::wstring& name);

  // Removes what killed writes left in the folder, once for all the writes
  // of the operation.
  void PrepareForWrites();

  // How often the folder was listed; a run over many names lists it once.
  int ListingCount() const { return m_nListings; }

 private:
  void List();
  bool FolderChanged() const;
  bool Lookup(const std::wstring& name, std::wstring& entry) const;

  std::wstring m_strFolder;
  std::unordered_map<std::wstring, std::wstring> m_mapByUpperName;  // first entry in directory order
  int64_t m_nStamp = -1;  // the folder's change time when it was listed
  int m_nListings = 0;
  bool m_bPreparedForWrites = false;
};

}  // namespace platform
