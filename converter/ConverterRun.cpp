#include "converter/ConverterRun.h"

#include "common/LibrarySession.h"
#include "common/Profile.h"
#include "model_library/contract/EcrReport.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace convra {
namespace {

// The number the library's report store answers as its kind.
constexpr int REPORT_STORE_WINDOW = 3;
constexpr int REPORT_STORE_KIND = 3;
// Settings values are read as the private-profile calls read them: at most 259 characters.
constexpr size_t kSettingChars = 259;

bool EndsWithNoCase(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && platform::EqualsNoCase(text.substr(text.size() - end.size()), end);
}

// Settings written for the Windows tool name the library "....DLL".
std::wstring LinuxLibraryPath(std::wstring path) {
  if (EndsWithNoCase(path, L".dll")) path.replace(path.size() - 4, 4, L".so");
  return path;
}

std::string Narrow(const std::wstring& text) { return platform::NativePath(text); }

// Why a report did not convert, as far as the files tell.
std::string ConversionProblem(const std::wstring& report, const std::wstring& outputFolder) {
  std::string problem = platform::ReadProblem(report);
  if (!problem.empty()) return problem;
  if (!platform::GetFileStatus(outputFolder).bDirectory) return "no output folder " + Narrow(outputFolder);
  return "it does not convert, or its CSV file cannot be written into " + Narrow(outputFolder);
}

// The report store's Save, one report at a time, so that each report that
// fails is named: the result is 1 when any report was converted.
int ConvertEach(CEcrReport& store, const std::wstring& outputFolder, std::vector<std::string>& failures) {
  int converted = 0;
  for (size_t i = 0; i < store.m_lstReports.size(); ++i) {
    if (store.ConvertReport(static_cast<int>(i), outputFolder.c_str())) {
      converted = 1;
      continue;
    }
    const std::wstring& report = store.m_lstReports[i].strPath;
    failures.push_back(Narrow(platform::FileNameOf(report)) + " was not converted: " + ConversionProblem(report, outputFolder));
  }
  return converted;
}

}  // namespace

std::wstring FolderArgument(const std::string& argument) {
  std::wstring folder = platform::FromNativePath(argument);
  size_t first = folder.find_first_not_of(L'"');
  folder = first == std::wstring::npos ? std::wstring() : folder.substr(first, folder.find_last_not_of(L'"') - first + 1);
  while (folder.size() > 1 && folder.back() == L'/') folder.pop_back();
  return folder;
}

std::wstring SettingsPathFor(const std::wstring& programPath) {
  std::wstring name = platform::ToUpper(platform::FileNameOf(programPath));
  if (EndsWithNoCase(name, L".EXE")) name.erase(name.size() - 4);
  return platform::JoinPath(platform::FolderOf(programPath), name + L".ini");
}

Settings ReadSettings(const std::wstring& settingsPath) {
  CProfile profile;
  profile.Load(settingsPath);
  return Settings{profile.GetString(L"PATH", L"DLL", L"", kSettingChars),
                  profile.GetString(L"CAP", L"CAP", L"", kSettingChars)};
}

std::wstring ModelName(const std::wstring& libraryPath) {
  std::wstring name = platform::ToUpper(platform::FileNameOf(libraryPath));
  return name.substr(0, name.find(L'.'));
}

int Convert(const std::wstring& inputFolder, const std::wstring& outputFolder, const Settings& settings,
            std::string& error, std::vector<std::string>& failures) {
  if (settings.strLibrary.empty()) {
    error = "no model library is set (section [PATH], key DLL)";
    return EXIT_NOTHING_CONVERTED;
  }
  CLibrarySession library;
  if (!library.Open(platform::ResolvePath(LinuxLibraryPath(settings.strLibrary)), kReportExportsRequired, error))
    return EXIT_NOTHING_CONVERTED;
  // Only the character table is used: it turns the register's texts into
  // readable text. Without one the code page does.
  library.LoadCharTable(settings.strCaptionFolder, ModelName(settings.strLibrary));

  CEcrData* reports = library.DataFromWndNo(REPORT_STORE_WINDOW);
  if (!reports || reports->m_nKind != REPORT_STORE_KIND) {
    error = "the model library has no report store";
    return EXIT_NOTHING_CONVERTED;
  }
  if (!reports->SetFolder(inputFolder.c_str())) {
    error = "no report file in " + Narrow(inputFolder);
    return EXIT_NOTHING_CONVERTED;
  }
  reports->Load(nullptr);
  // The kind says it is the report store.
  if (ConvertEach(*static_cast<CEcrReport*>(reports), outputFolder, failures) != 1) {
    error = "no report could be converted into " + Narrow(outputFolder);
    return EXIT_NOTHING_CONVERTED;
  }
  return EXIT_CONVERTED;
}

}  // namespace convra
