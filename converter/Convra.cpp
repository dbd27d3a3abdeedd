// Convra: converts every report file of a folder into CSV files, without the
// main tool, through the report store of the model library.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "converter/ConverterRun.h"
#include "platform/FileSystem.h"

namespace {

// The settings path shown is the one main derives from the running program, for example
// prog/CONVRA.ini for a program at prog/Convra, so the help names the very file that is read.
void PrintUsage(const std::wstring& settingsPath) {
  std::printf(
      "Usage: Convra [--new] INPUT_FOLDER OUTPUT_FOLDER\n"
      "\n"
      "Converts every report file received from the register (FINC*.ecr, ALPL*.ecr, ...)\n"
      "in INPUT_FOLDER into a CSV file of the same name in OUTPUT_FOLDER (UTF-16, one\n"
      "quoted value per column, for spreadsheets).\n"
      "\n"
      "  --new  convert only the reports whose CSV file is missing or older than\n"
      "         the report; when every CSV file is up to date, say so and succeed\n"
      "\n"
      "Settings: %s\n"
      "  [PATH] DLL=path of the model library (Arvodll.so)\n"
      "  [CAP]  CAP=folder of the caption files and the register character table\n"
      "  [History] Days=, KeepLast=  how long the CSV files a run replaces stay in\n"
      "         OUTPUT_FOLDER/History (default: 90 days, and at least the last 20)\n"
      "A file repcnv_ex.ini beside this program puts a decimal point into amounts.\n"
      "\n"
      "A CSV file that would be replaced is kept in the history first; a report\n"
      "whose CSV file cannot be kept is not converted. Each report that does not\n"
      "convert is named on standard error.\n"
      "Exit code: 0 when at least one report was converted (or, with --new, every\n"
      "CSV file was up to date), 1 otherwise.\n",
      platform::NativePath(settingsPath).c_str());
}

}  // namespace

// Each argument is checked for help before anything else is done with it, so --help or -h anywhere
// prints the usage and exits 0 without checking folders. "--new" may appear before, between or
// after the folders.
int main(int argc, char** argv) {
  const std::wstring settingsPath = convra::SettingsPathFor(platform::ExecutablePath());
  convra::Options options;
  std::vector<const char*> folders;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage(settingsPath);
      return convra::EXIT_CONVERTED;
    }
    if (std::strcmp(argv[i], "--new") == 0) options.bOnlyNew = true;
    else folders.push_back(argv[i]);
  }
  // FolderArgument strips quotes and trailing "/", so an argument made only of two double quotes
  // becomes empty and is refused like a missing folder.
  std::wstring input = folders.size() > 0 ? convra::FolderArgument(folders[0]) : std::wstring();
  std::wstring output = folders.size() > 1 ? convra::FolderArgument(folders[1]) : std::wstring();
  if (input.empty() || output.empty()) {
    std::fprintf(stderr, "Convra: an input folder and an output folder are needed (Convra --help)\n");
    return convra::EXIT_NOTHING_CONVERTED;
  }
  convra::Outcome outcome;
  // The settings are read only once both folders are given.
  int code = convra::Convert(input, output, convra::ReadSettings(settingsPath), options, outcome);
  // Each report that failed is named first, then the run's error if there is one. Convert leaves
  // no error with nothing converted only when some reports were up to date and none failed, which
  // is the case the message reports, with the count of current reports.
  for (const std::string& failure : outcome.lstFailures) std::fprintf(stderr, "Convra: %s\n", failure.c_str());
  if (!outcome.strError.empty()) std::fprintf(stderr, "Convra: %s\n", outcome.strError.c_str());
  else if (outcome.nConverted == 0) std::printf("Convra: every CSV file is up to date (%zu reports)\n", outcome.nCurrent);
  return code;
}
