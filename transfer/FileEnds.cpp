#include "transfer/FileEnds.h"

#include "platform/FileSystem.h"

namespace {

std::wstring ResolvedPath(const std::string& path) {
  return platform::ResolvePath(platform::FromNativePath(path));
}

}  // namespace

bool CFileSource::Open(const std::string& path) {
  Close();
  std::wstring resolved = ResolvedPath(path);
  platform::FileStatus status = platform::GetFileStatus(resolved);
  if (!status.bExists || status.bDirectory) return false;
  m_pFile = std::fopen(platform::NativePath(resolved).c_str(), "rb");
  m_nLength = status.nSize;
  return m_pFile != nullptr;
}

bool CFileSource::Read(uint8_t* data, size_t n) {
  return m_pFile && std::fread(data, 1, n, m_pFile) == n;
}

void CFileSource::Close() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
}

bool CPartFileSink::Create(const std::string& path) {
  return m_file.Create(platform::NativePath(ResolvedPath(path)));
}
