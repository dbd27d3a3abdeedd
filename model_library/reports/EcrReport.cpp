#include "model_library/contract/EcrReport.h"

#include "platform/FileSystem.h"

namespace {

// The names of a kind's report files; empty for a kind without a code.
std::wstring ReportPattern(const wchar_t* code) { return code ? std::wstring(code) + L"*.ecr" : std::wstring(); }

// Empty report files are skipped.
bool IsReportOfKind(const platform::FoundFile& file, const std::wstring& pattern) {
  return !pattern.empty() && file.status.nSize != 0 && platform::MatchWildcard(pattern, platform::FileNameOf(file.strPath));
}

// The report files of one listing of the folder that belong to a kind, in directory order.
std::vector<std::wstring> ReportsOfKind(const std::vector<platform::FoundFile>& listing, const wchar_t* code) {
  std::vector<std::wstring> found;
  const std::wstring pattern = ReportPattern(code);
  for (const platform::FoundFile& file : listing)
    if (IsReportOfKind(file, pattern)) found.push_back(file.strPath);
  return found;
}

// Every report file of the folder, from one listing for all the kinds.
std::vector<platform::FoundFile> ListReports(const std::wstring& folder) {
  return folder.empty() ? std::vector<platform::FoundFile>() : platform::FindFilesWithStatus(folder, L"*.ecr");
}

}  // namespace

int CEcrReport::SetFolder(const wchar_t* folder) {
  m_bExists = 0;
  m_strFolder = folder ? folder : L"";
  if (m_strFolder.empty()) return 0;
  std::vector<std::wstring> patterns;
  for (int kind = 0; kind < GetTableCount(); ++kind) patterns.push_back(ReportPattern(GetReportCode(kind)));
  // The first report file found answers; the folder is not read further.
  platform::ForEachFoundFile(m_strFolder, L"*.ecr", [this, &patterns](const platform::FoundFile& file) {
    for (const std::wstring& pattern : patterns)
      if (IsReportOfKind(file, pattern)) m_bExists = 1;
    return !m_bExists;
  });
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
