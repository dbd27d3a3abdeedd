#include "platform/FolderIndex.h"

#include "platform/TextCodec.h"

namespace platform {
namespace {

// Any entry made or removed changes the folder's modification time.
int64_t FolderStamp(const std::wstring& folder) {
  return GetFileStatusExact(folder.empty() ? L"." : folder).nModifiedNs;
}

}  // namespace

void CFolderIndex::List() {
  // The stamp is taken first: a change during the listing shows at the next look-up.
  m_nStamp = FolderStamp(m_strFolder);
  m_mapByUpperName.clear();
  for (std::wstring& name : ListNames(m_strFolder)) m_mapByUpperName.emplace(ToUpper(name), std::move(name));
  ++m_nListings;
}

bool CFolderIndex::FolderChanged() const {
  return FolderStamp(m_strFolder) != m_nStamp;
}

bool CFolderIndex::Lookup(const std::wstring& name, std::wstring& entry) const {
  auto found = m_mapByUpperName.find(ToUpper(name));
  if (found == m_mapByUpperName.end()) return false;
  entry = found->second;
  return true;
}

std::wstring CFolderIndex::Resolve(const std::wstring& name) {
  std::wstring exact = JoinPath(m_strFolder, name);
  if (GetFileStatusExact(exact).bExists) return exact;
  if (m_nListings == 0 || FolderChanged()) List();
  std::wstring entry;
  if (!Lookup(name, entry)) return exact;
  std::wstring path = JoinPath(m_strFolder, entry);
  if (GetFileStatusExact(path).bExists) return path;
  // The entry went away since the listing; another spelling may have come.
  List();
  return Lookup(name, entry) ? JoinPath(m_strFolder, entry) : exact;
}

void CFolderIndex::NoteWritten(const std::wstring& name) {
  if (m_nListings == 0) return;  // the first listing will see it
  m_mapByUpperName.emplace(ToUpper(name), name);
  // The folder changed by this write; the listing is still current.
  m_nStamp = FolderStamp(m_strFolder);
}

void CFolderIndex::PrepareForWrites() {
  if (m_bPreparedForWrites) return;
  RemoveStaleWriteTemporaries(m_strFolder);
  m_bPreparedForWrites = true;
}

}  // namespace platform
