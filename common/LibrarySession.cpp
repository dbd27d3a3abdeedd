#include "common/LibrarySession.h"

#include "common/CaptionCell.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

CLibrarySession::~CLibrarySession() {
  // The library must not keep a cell that points at a manager about to go.
  if (m_library.IsLoaded()) m_library.SetGClassAddr(nullptr, nullptr);
  SetCaptionCell(nullptr);
}

bool CLibrarySession::Open(const std::wstring& path, unsigned required, std::string& error) {
  if (!m_library.Load(path, required, &error)) {
    if (error.empty()) error = "cannot load the model library " + platform::WideToUtf8(path);
    return false;
  }
  m_pCaptionCell = &m_captions;
  SetCaptionCell(&m_pCaptionCell);
  m_library.SetGClassAddr(nullptr, &m_pCaptionCell);
  return true;
}

bool CLibrarySession::LoadCharTable(const std::wstring& folder, const std::wstring& model) {
  return m_captions.LoadCharTable(folder.c_str(), model.c_str()) != 0;
}

bool CLibrarySession::OpenCaptions(const std::wstring& folder, const std::wstring& model, const std::wstring& language) {
  // The caption manager would start a new, empty file for a missing one; a
  // command-line run only reads captions.
  std::wstring name = platform::ToUpper(model + L"_" + language + L".Cap");
  if (!platform::GetFileStatus(platform::ResolveInFolder(folder, name)).bExists) return false;
  return m_captions.OpenCaptionFile(folder.c_str(), model.c_str(), language.c_str()) != 0;
}

std::wstring RegisterFilePath(const CEcrData& data) {
  return platform::ResolveInFolder(data.m_strFolder, data.m_strFile);
}
