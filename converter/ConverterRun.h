// One run of the console report converter: the command line, the settings
// file beside the program, the model library and the calls that convert
// every report file of the input folder into the output folder.
#pragma once

#include <string>
#include <vector>

#include "history/History.h"

namespace convra {

enum ExitCode { EXIT_CONVERTED = 0, EXIT_NOTHING_CONVERTED = 1 };

struct Settings {
  std::wstring strLibrary;      // "PATH" / "DLL"
  std::wstring strCaptionFolder;  // "CAP" / "CAP"
  // How long the CSV files a conversion replaces stay in the output
  // folder's history: [History] Days= and KeepLast=.
  history::Retention retention;
};

// A folder argument without enclosing double quotes and trailing "/".
std::wstring FolderArgument(const std::string& argument);
// The settings file of a program: the file name in capitals, a trailing
// ".EXE" replaced by ".ini", otherwise ".ini" appended.
std::wstring SettingsPathFor(const std::wstring& programPath);
Settings ReadSettings(const std::wstring& settingsPath);
// The library's file name in capitals, cut before its first ".".
std::wstring ModelName(const std::wstring& libraryPath);

struct Options {
  // Only the reports whose CSV file is missing or older than the report.
  bool bOnlyNew = false;
};

struct Outcome {
  std::string strError;                   // why nothing was converted
  std::vector<std::string> lstFailures;   // one line per report that did not convert
  size_t nConverted = 0;
  size_t nCurrent = 0;                    // left alone as up to date
};

// Converts and answers the exit code. A CSV file a conversion replaces is
// kept in the output folder's history first; a report whose old CSV file
// cannot be kept is not converted. The CSV files written reach the disk
// before it returns. A run that finds every CSV file up to date converted
// nothing and still succeeded.
int Convert(const std::wstring& inputFolder, const std::wstring& outputFolder, const Settings& settings,
            const Options& options, Outcome& outcome);

}  // namespace convra
