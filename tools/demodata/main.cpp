// ecrdemo: writes the demo shop's register files into a data folder through
// the model library.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Demo.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

// The label starts both the progress line and the error message of its step.
struct DemoStep {
  const char* pszWhat;
  DemoWriter pfnWrite;
};

// One line per part of the register data.
const DemoStep kSteps[] = {
    {"departments, PLUs and clerks", WriteDemoRecords},
    {"settings and keyboard", WriteDemoSettings},
    {"reports", WriteDemoReportFiles},
};

// The exit codes listed here are the ones main and Fail return: 1 for usage, 2 for folders, files
// or the clock, 5 for the library.
const char kUsage[] = R"(Usage: ecrdemo [--library PATH] DATA_FOLDER
       ecrdemo --sales-month FOLDER [--month YYYY-MM]

Writes the register files of a small demo shop into DATA_FOLDER (created when
missing), replacing files of the same names: departments in groups, PLUs,
clerks, settings with a keyboard layout, and one report file of every kind
as the register would send them. The files are written through the
model library, as the table editor would save them.

With --sales-month it writes instead a month of daily Z reports of every
report kind for two registers into FOLDER/Register1 and FOLDER/Register2,
named by month and day (FINC12012130.ECR is the financial report of
1 December at 21:30), for the sales history: "ecrsales import" takes them.

Options:
  --library PATH   the model library (default: Arvodll.so beside ecrdemo)
  --sales-month FOLDER  write the month of reports of two registers
  --month YYYY-MM  the month of those reports (default: the previous month)
  -h, --help       show this text

Exit codes: 0 done, 1 usage error, 2 the folder or a file could not be
written, 5 the model library could not be loaded.
)";

// Returns the code, so callers can write "return Fail(...)" and end main with it.
int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "ecrdemo: %s\n", message.c_str());
  return code;
}

}  // namespace

// The month of --month YYYY-MM; false when the text is not one.
bool ParseMonth(const char* text, int& year, int& month) {
  // Catches any character after the month: sscanf then returns 3, so "2024-05x" is rejected. The
  // length check of 7 rejects short forms such as "24-5" or "2024-5", which sscanf alone would
  // take. The year and month are written even when the text is refused.
  char rest = 0;
  return std::sscanf(text, "%4d-%2d%c", &year, &month, &rest) == 2 && std::strlen(text) == 7 && year >= 1970 &&
         month >= 1 && month <= 12;
}

// A failed write of the month ends with exit code 2.
int WriteSalesMonth(const std::wstring& folder, int year, int month) {
  std::string error;
  if (!WriteDemoSalesMonth(folder, year, month, error)) return Fail(2, error);
  std::printf("wrote the reports of %04d-%02d for Register1 and Register2\n", year, month);
  return 0;
}

int main(int argc, char** argv) {
  std::wstring library = CModelLibrary::DefaultPath();
  std::wstring folder, salesFolder;
  int year = 0, month = 0;
  // The default month is set before the arguments are read, so a later --month replaces it. If the
  // clock cannot be read, even --help ends with code 2.
  if (!PreviousMonth(year, month)) return Fail(2, "cannot tell the date");
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // An option is taken only when a value follows it. A trailing "--library" falls through to the
    // branch below and is refused as an unexpected argument.
    if (!std::strcmp(argv[i], "--library") && i + 1 < argc) {
      library = platform::Utf8ToWide(argv[++i]);
    } else if (!std::strcmp(argv[i], "--sales-month") && i + 1 < argc) {
      salesFolder = platform::Utf8ToWide(argv[++i]);
    } else if (!std::strcmp(argv[i], "--month") && i + 1 < argc) {
      if (!ParseMonth(argv[++i], year, month)) return Fail(1, std::string("--month needs YYYY-MM, not ") + argv[i]);
    } else if (argv[i][0] == '-' || !folder.empty()) {
      return Fail(1, std::string("unexpected argument ") + argv[i] + "; see ecrdemo --help");
    } else {
      folder = platform::Utf8ToWide(argv[i]);
    }
  }
  // Sales-month mode refuses a data folder and never loads the model library.
  if (!salesFolder.empty()) {
    if (!folder.empty()) return Fail(1, "--sales-month takes no data folder; see ecrdemo --help");
    return WriteSalesMonth(salesFolder, year, month);
  }
  if (folder.empty()) return Fail(1, "no data folder given; see ecrdemo --help");

  std::error_code failure;
  // The error code is ignored here. The status check below decides, so a folder that already
  // exists also passes.
  std::filesystem::create_directories(platform::NativePath(folder), failure);
  if (!platform::GetFileStatus(folder).bDirectory) return Fail(2, "cannot create the folder " + platform::WideToUtf8(folder));

  CLibrarySession model;
  std::string error;
  if (!model.Open(library, kAllExportsRequired, error)) return Fail(5, error);
  model.SetEcrFolder(folder);
  // The steps run in kSteps order and stop at the first failure. Files from earlier steps stay
  // written and later steps do not run.
  for (const DemoStep& step : kSteps) {
    if (!step.pfnWrite(model, folder, error)) return Fail(2, std::string(step.pszWhat) + ": " + error);
    std::printf("wrote %s\n", step.pszWhat);
  }
  return 0;
}
