#include "model_library/contract/EcrReport.h"

#include "platform/FileSystem.h"

namespace {

// The report files of one listing of the folder that belong to a kind, in
// directory order, empty ones skipped.
std::vector<std::wstring> ReportsOfKind(const std::vector<platform::FoundFile>& listing, const wchar_t* code) {
  std::vector<std::wstring> found;
  if (!code) return found;
  const std::wstring pattern = std::wstring(code) + L"*.ecr";
  for (const platform::FoundFile& file : listing)
    if (file.status.nSize != 0 && platform::MatchWildcard(pattern, platform::FileNameOf(file.strPath)))
      found.push_back(file.strPath);
  return found;
}

// Every report file of the folder, from one listing for all the kinds.
std::vector<platform::FoundFile> ListReports(const std::wstring& folder) {
  return folder.empty() ? std::vector<platform::FoundFile>() : platform::FindFilesWithStatus(folder, L"*.ecr");
}

}  // namespace

std::vector<std::wstring> CEcrReport::FindReports(const std::wstring& folder, int kind) {
  return ReportsOfKind(ListReports(folder), GetReportCode(kind));
}

int CEcrReport::SetFolder(const wchar_t* folder) {
  m_bExists = 0;
  m_strFolder = folder ? folder : L"";
  const std::vector<platform::FoundFile> listing = ListReports(m_strFolder);
  for (int kind = 0; kind < GetTableCount() && !m_bExists; ++kind)
    if (!ReportsOfKind(listing, GetReportCode(kind)).empty()) m_bExists = 1;
  return m_bExists;
}

int CEcrReport::Reset() {
  m_lstReports.clear();
  return CEcrData::Reset();
}

int CEcrReport::Load(const wchar_t* folder) {
  m_lstReports.clear();
  if (!BeginLoad(folder)) return 0;
  const std::vector<platform::FoundFile> listing = ListReports(m_strFolder);
  for (int kind = 0; kind < GetTableCount(); ++kind)
    for (std::wstring& path : ReportsOfKind(listing, GetReportCode(kind))) m_lstReports.push_back({kind, std::move(path)});
  m_bLoaded = m_lstReports.empty() ? 0 : 1;
  return m_bLoaded;
}

int CEcrReport::Save(const wchar_t* folder) {
  int converted = 0;
  for (int index = 0; index < static_cast<int>(m_lstReports.size()); ++index)
    converted |= ConvertReport(index, folder);
  return converted;
}
