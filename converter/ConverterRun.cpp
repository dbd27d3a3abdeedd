#include "converter/ConverterRun.h"

#include "common/LibrarySession.h"
#include "common/Profile.h"
#include "common/ReportCsvName.h"
#include "history/History.h"
#include "model_library/contract/EcrReport.h"
#include "platform/FileSystem.h"
#include "platform/FolderIndex.h"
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

// Keeps the CSV file the report's conversion will replace; "" when kept or
// when there is none, else why it could not be kept.
std::string KeepReplacedCsv(const std::wstring& report, const std::wstring& outputFolder,
                            const history::Retention& retention) {
  history::KeepRequest request;
  request.strAction = L"convert";
  request.retention = retention;
  std::string error;
  const std::wstring csv = platform::JoinPath(outputFolder, ReportCsvName(platform::FileNameOf(report)));
  // A folder of that name is no CSV file: the conversion fails on it by itself.
  if (platform::GetFileStatus(csv).bDirectory) return std::string();
  return history::KeepVersion(csv, request, error) ? std::string() : error;
}

// The report store's Save, one report at a time, so that each report that
// fails is named.
void ConvertEach(CEcrReport& store, const std::wstring& outputFolder, const Settings& settings,
                 const Options& options, Outcome& outcome) {
  platform::CFolderIndex output(outputFolder);
  for (size_t i = 0; i < store.m_lstReports.size(); ++i) {
    const std::wstring& report = store.m_lstReports[i].strPath;
    if (options.bOnlyNew && ReportCsvIsCurrent(report, output)) {
      ++outcome.nCurrent;
      continue;
    }
    const std::string notKept = KeepReplacedCsv(report, outputFolder, settings.retention);
    if (!notKept.empty()) {
      outcome.lstFailures.push_back(Narrow(platform::FileNameOf(report)) + " was not converted: " + notKept +
                                    "; its CSV file was left as it was");
    } else if (store.ConvertReport(static_cast<int>(i), outputFolder.c_str())) {
      ++outcome.nConverted;
    } else {
      outcome.lstFailures.push_back(Narrow(platform::FileNameOf(report)) + " was not converted: " +
                                    ConversionProblem(report, outputFolder));
    }
  }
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
                  profile.GetString(L"CAP", L"CAP", L"", kSettingChars), history::ReadRetention(settingsPath)};
}

std::wstring ModelName(const std::wstring& libraryPath) {
  std::wstring name = platform::ToUpper(platform::FileNameOf(libraryPath));
  return name.substr(0, name.find(L'.'));
}

int Convert(const std::wstring& inputFolder, const std::wstring& outputFolder, const Settings& settings,
            const Options& options, Outcome& outcome) {
  std::string& error = outcome.strError;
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
  ConvertEach(*static_cast<CEcrReport*>(reports), outputFolder, settings, options, outcome);
  // The CSV files were written without a sync each: one for all of them.
  if (outcome.nConverted > 0 && !platform::SyncFileSystem(outputFolder)) {
    error = "the CSV files in " + Narrow(outputFolder) + " could not be flushed to the disk";
    return EXIT_NOTHING_CONVERTED;
  }
  if (outcome.nConverted == 0 && (outcome.nCurrent == 0 || !outcome.lstFailures.empty())) {
    error = "no report could be converted into " + Narrow(outputFolder);
    return EXIT_NOTHING_CONVERTED;
  }
  return EXIT_CONVERTED;
}

}  // namespace convra
