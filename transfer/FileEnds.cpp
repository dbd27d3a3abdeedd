/*
 * Reads the file to send, which is checked to be a regular file and sized before it is opened.
 * Also creates the partial file that a received file is written to; both work on the resolved
 * native path.
 */
#include "transfer/FileEnds.h"

#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"

namespace {

std::wstring ResolvedPath(const std::string& path) {
  return platform::ResolvePath(platform::FromNativePath(path));
}

}  // namespace

bool CFileSource::Open(const std::string& path) {
  Close();
  const std::string native = platform::NativePath(ResolvedPath(path));
  // Only a regular file: a FIFO or a device would block or never end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(native, error)) return false;
  m_nLength = std::filesystem::file_size(native, error);
  if (error) return false;
  m_pFile = std::fopen(native.c_str(), "rb");
  return m_pFile != nullptr;
}

bool CFileSource::Read(uint8_t* data, size_t n) {
  // True only when all n bytes were read; a short file or no open file gives false.
  return m_pFile && std::fread(data, 1, n, m_pFile) == n;
}

void CFileSource::Close() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
}

bool CPartFileSink::Create(const std::string& path) {
  return m_file.Create(platform::NativePath(ResolvedPath(path)));
}
