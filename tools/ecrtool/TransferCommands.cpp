/*
 * Implements ecrtool's send, receive and ports commands. RunTransferCommand parses every argument
 * into TransferOptions and returns false when the first word is no transfer command. For a
 * transfer, it reads the baud rate, opens the model library, and marks the rows to transfer with
 * CRowChoice. It checks the port, then hands the rows to a CTransferRun that drives the external
 * transfer program. During the run, stop signals reach the run through g_pRun. A receive keeps
 * each file it will replace in the history first. A send can instead compare with, or verify
 * against, the register's copies read back into a scratch folder. Finish turns the first failing
 * result code into the exit status.
 */
#include "TransferCommands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "EcrTool.h"
#include "HistoryCommands.h"
#include "common/LibrarySession.h"
#include "common/Profile.h"
#include "exchange/PortList.h"
#include "exchange/RunMessages.h"
#include "exchange/SendComparison.h"
#include "exchange/TransferRows.h"
#include "exchange/TransferRun.h"
#include "platform/FileSystem.h"
#include "platform/StopSignals.h"
#include "platform/TextCodec.h"
#include "platform/TransferResult.h"

namespace {

// Exit statuses 5 to 8 are this file's own; they are also listed in TransferUsageText.
constexpr int EXIT_LIBRARY = 5;        // the model library could not be loaded
constexpr int EXIT_RUN_REFUSED = 6;    // the run could not start
constexpr int EXIT_VERIFY_FAILED = 7;  // a sent file did not come back as it was sent
constexpr int EXIT_NO_SCRATCH = 8;     // no scratch folder for the read-back
constexpr long kDefaultBaudRate = 19200;
// Report numbers given on the command line are capped one below exchange::kZReportClear.
constexpr int kHighestReportNumber = exchange::kZReportClear - 1;
const wchar_t kSettingsFile[] = L"Tillora.ini";
const char kProgramName[] = "Sendrix";

// Filled by ParseTransferOptions. words holds every argument that is not an option, with the
// command first and the data folder second.
struct TransferOptions {
  std::wstring strLibrary;
  std::string strPort;
  std::string strBaud;
  std::vector<std::string> reports;
  bool bZReportClear = false;
  bool bKeepGoing = false;
  bool bVerify = false;
  bool bDiffOnly = false;
  bool bHelp = false;
  std::vector<std::string> words;
};

// The register files by their index in the model library.
struct ObjectName {
  const char* pszName;
  int nDataIndex;
};
// Maps each object name accepted on the command line to its object index in the model library;
// CheckObject compares names ignoring case.
const ObjectName kObjects[] = {{"DEPT", 0},    {"PLU", 1},  {"CLERK", 2}, {"SMODE", 3},
                               {"PRGMODE", 4}, {"HEAD", 5}, {"FOOT", 6}};

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "ecrtool: %s\n", message.c_str());
  return code;
}

bool IsTransferCommand(const std::string& word) { return word == "send" || word == "receive" || word == "ports"; }

// Parses every argument; false with a message for an option that lacks its
// value or is unknown.
bool ParseTransferOptions(int argc, char** argv, TransferOptions& options, std::string& error) {
  // An option that takes a value, and the variable that receives it.
  struct ValueOption {
    const char* pszName;
    std::string* pValue;
  };
  // `other` swallows the values of options that belong to other commands, so those values are not
  // read as words.
  std::string library, report, other;
  // The other commands' options are taken with their values, so that a value
  // is never mistaken for the command.
  const ValueOption valueOptions[] = {{"--library", &library}, {"--port", &options.strPort},
                                      {"--baud", &options.strBaud}, {"--report", &report},
                                      {"--cap", &other},       {"--model", &other},
                                      {"--language", &other}};
  // Parsing goes through all arguments even after an error, so the command word is still found and
  // help still wins.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") options.bHelp = true;
    else if (arg == "--z-clear") options.bZReportClear = true;
    else if (arg == "--keep-going") options.bKeepGoing = true;
    else if (arg == "--verify") options.bVerify = true;
    else if (arg == "--diff-only") options.bDiffOnly = true;
    else if (arg.compare(0, 2, "--") != 0) options.words.push_back(arg);
    else {
      const ValueOption* option = nullptr;
      for (const ValueOption& candidate : valueOptions)
        if (arg == candidate.pszName || arg.rfind(std::string(candidate.pszName) + "=", 0) == 0) option = &candidate;
      if (!option) {
        error = "unknown option " + arg;
        // Later errors overwrite earlier ones, so only the last problem is reported.
        continue;  // the command decides whether this matters
      }
      const size_t equals = arg.find('=');
      // "--port=COM1" takes the text after '='; "--port COM1" consumes the next argument.
      if (equals != std::string::npos) *option->pValue = arg.substr(equals + 1);
      else if (i + 1 < argc) *option->pValue = argv[++i];
      else error = arg + " needs a value";
      // --report may repeat; each occurrence appends its value to the list.
      if (option->pValue == &report) options.reports.push_back(report);
      if (option->pValue == &other) error = std::string(option->pszName) + " does not apply to send, receive and ports";
    }
  }
  options.strLibrary = platform::Utf8ToWide(library);
  // The result is false when any error was recorded; the caller still inspects words to decide
  // whether the command is its own.
  return error.empty();
}

// Only 1 to 9 digits pass, so strtol cannot overflow even a 32-bit long; zero passes here and
// callers refuse it where needed. For example "0012" with highest 99 gives 12, and "120" gives
// false.
bool ParseNumber(const std::string& text, long highest, long& value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  return value <= highest;
}

std::string SettingOr(const std::wstring& section, const std::wstring& key, const std::string& fallback) {
  std::wstring value = ReadProfileString(kSettingsFile, section, key);
  // An empty setting counts as absent.
  return value.empty() ? fallback : platform::WideToUtf8(value);
}

// Tillora.ini of the current folder names the transfer program; else the one beside ecrtool.
std::string TransferProgram() {
  // The fallback joins the executable's folder and the program name by plain concatenation.
  return SettingOr(L"EXEC PATH", L"Sendrix", platform::WideToUtf8(platform::ExecutableFolder()) + kProgramName);
}

int ListPorts(const TransferOptions& options) {
  // Only the bare word "ports" is accepted.
  if (options.words.size() != 1) return Fail(EXIT_USAGE, "ports takes no arguments; see ecrtool --help");
  for (const exchange::PortEntry& entry :
       exchange::BuildPortList(exchange::SystemPortSources(exchange::ExtraPortsSetting(kSettingsFile)))) {
    std::string status = entry.bAvailable ? "available" : "not available: " + entry.strReason;
    if (!entry.strAdvice.empty()) status += ". " + entry.strAdvice;
    // One tab-separated line per port: name, device, and availability with the reason and advice.
    std::printf("%s\t%s\t%s\n", entry.strName.c_str(), entry.strDevice.c_str(), status.c_str());
  }
  return EXIT_OK;
}

// The rows to transfer: the named objects and reports checked, their numbers set.
class CRowChoice {
 public:
  // Holds a reference to `rows`, which must outlive the choice. `direction` decides whether the
  // file must exist.
  CRowChoice(std::vector<exchange::TransferRow>& rows, int direction) : m_rows(rows), m_nDirection(direction) {}

  int CheckObject(const std::string& name) {
    const ObjectName* object = nullptr;
    for (const ObjectName& candidate : kObjects)
      if (platform::EqualsNoCase(platform::Utf8ToWide(name), platform::Utf8ToWide(candidate.pszName))) object = &candidate;
    if (!object) return Fail(EXIT_USAGE, "unknown object " + name + "; see ecrtool --help");
    for (exchange::TransferRow& row : m_rows) {
      if (row.bReport || row.nDataIndex != object->nDataIndex) continue;
      // Only a send needs the file in the data folder; a receive may create it.
      if (m_nDirection == exchange::DIRECTION_SEND && !row.bFileExists)
        return Fail(EXIT_NOT_LOADED, "no " + row.strListName + ".ECR in the data folder to send");
      row.bChecked = true;
      return EXIT_OK;
    }
    // No non-report row has the object's index.
    return Fail(EXIT_USAGE, "the model library has no object " + name);
  }

  // CODE[:FIRST[:LAST]]
  int CheckReport(const std::string& text) {
    std::vector<std::string> parts;
    // Splits on ':' into every piece, empty ones included. "OT1C:3" gives OT1C and 3; "OT1C:"
    // gives OT1C and an empty piece, which ParseNumber then refuses. parts always has at least one
    // piece.
    for (size_t begin = 0, end; begin <= text.size(); begin = end + 1) {
      end = std::min(text.find(':', begin), text.size());
      parts.push_back(text.substr(begin, end - begin));
    }
    exchange::TransferRow* row = FindReport(parts[0]);
    if (!row) return Fail(EXIT_USAGE, "unknown report " + parts[0] + "; see ecrtool --help");
    // More numbers than the report takes are refused; fewer are left at 0.
    if (static_cast<int>(parts.size()) - 1 > row->nParamCount)
      return Fail(EXIT_USAGE, "report " + row->strListName + " takes " + std::to_string(row->nParamCount) +
                                  " number(s), not " + std::to_string(parts.size() - 1));
    long first = 0, last = 0;
    if ((parts.size() > 1 && !ParseNumber(parts[1], kHighestReportNumber, first)) ||
        (parts.size() > 2 && !ParseNumber(parts[2], kHighestReportNumber, last)))
      return Fail(EXIT_USAGE, "The parameter is false: the numbers of " + row->strListName + " are 1 to " +
                                  std::to_string(kHighestReportNumber));
    row->nFirst = static_cast<int>(first);
    row->nLast = static_cast<int>(last);
    row->bChecked = true;
    // Whether a report needs its numbers non-zero is decided by exchange::ReportNumbersValid on
    // the filled row.
    if (!exchange::ReportNumbersValid(*row))
      return Fail(EXIT_USAGE, "The parameter is false: " + row->strListName + " needs " +
                                  (row->nParamCount > 1 ? "a first and a last number" : "a number") + " of at least 1");
    return EXIT_OK;
  }

 private:
  exchange::TransferRow* FindReport(const std::string& code) {
    for (exchange::TransferRow& row : m_rows)
      if (row.bReport && platform::EqualsNoCase(platform::Utf8ToWide(code), platform::Utf8ToWide(row.strListName)))
        return &row;
    return nullptr;
  }

  std::vector<exchange::TransferRow>& m_rows;
  int m_nDirection;
};

// The run of the command; a signal handler reaches it to cancel.
exchange::CTransferRun* g_pRun = nullptr;
void CancelRun() {
  if (exchange::CTransferRun* run = g_pRun) run->Cancel();
}

// Runs the rows; EXIT_OK with the first failing result code in `firstFailure`
// when the run took place.
int RunTransfer(const exchange::TransferSettings& settings, const std::vector<exchange::TransferRow>& rows,
                bool bKeepGoing, uint32_t& firstFailure,
                std::function<std::string(const exchange::TransferRow&)> beforeItem = nullptr) {
  // firstFailure starts as TR_DONE. The first item whose result differs replaces it, and later
  // results no longer change it.
  firstFailure = platform::TR_DONE;
  // Name of the running item, used to label progress lines on standard error. The lambdas capture
  // it by reference, which holds because the run ends inside this function.
  std::string current;
  exchange::TransferRunCallbacks callbacks;
  callbacks.log = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  callbacks.itemStarted = [&current](int counter, const exchange::TransferRow& row) {
    current = row.strListName;
    std::fprintf(stderr, "%d: %s\n", counter, current.c_str());
  };
  callbacks.progress = [&current](long done, long total) {
    std::fprintf(stderr, "%s %ld/%ld\n", current.c_str(), done, total);
  };
  callbacks.itemFinished = [&firstFailure](const exchange::TransferRow& row, const exchange::ItemOutcome& outcome) {
    if (!outcome.bStarted) std::fprintf(stderr, "ecrtool: %s did not start for %s\n", kProgramName, row.strListName.c_str());
    if (firstFailure == platform::TR_DONE) firstFailure = outcome.nResult;
  };
  // Prints the run's failure question together with the answer, which is fixed by --keep-going.
  callbacks.keepGoing = [bKeepGoing](uint32_t result) {
    std::fprintf(stderr, "%s %s\n", exchange::FailureQuestionText(result).c_str(),
                 bKeepGoing ? "yes (--keep-going)" : "no (--keep-going would go on)");
    return bKeepGoing;
  };
  callbacks.beforeItem = std::move(beforeItem);
  exchange::CTransferRun run(callbacks);
  // A refused start prints the reason and returns EXIT_RUN_REFUSED, and nothing runs.
  int start = run.Prepare(rows, settings);
  if (start != exchange::RUN_STARTED) return Fail(EXIT_RUN_REFUSED, exchange::StartFailureText(start));
  // The pointer is set before signals are routed and cleared after routing is removed, so a signal
  // never reaches a run that is gone.
  g_pRun = &run;
  platform::RouteStopSignals(CancelRun);
  run.Execute();
  platform::RouteStopSignals(nullptr);
  g_pRun = nullptr;
  // EXIT_OK means only that the run took place; failing items show up in firstFailure.
  return EXIT_OK;
}

// The last line of a send or receive, and its exit status.
int Finish(uint32_t result, int statusWhenDone = EXIT_OK) {
  std::printf("result 0x%08x\n", result);
  return result == platform::TR_DONE ? statusWhenDone : platform::ExitStatusFromTransferResult(result);
}

// Reads the register's copies of the checked register files back into the
// check's scratch folder and compares them with the data folder's; prints
// each file's lines and gives the exit status, `failed` the files that differ.
int CheckAgainstRegister(const exchange::CSendCheck& check, const exchange::TransferSettings& settings,
                         const std::vector<exchange::TransferRow>& rows, bool bKeepGoing, CLibrarySession& library,
                         int& failed) {
  // `failed` is zeroed first so callers see 0 on every early return.
  failed = 0;
  if (!check.Ready()) return Fail(EXIT_NO_SCRATCH, "cannot make a scratch folder for the register's files");
  uint32_t result = platform::TR_DONE;
  // The read-back uses the settings that check.ReadBackSettings derives, not the data folder's.
  if (int code = RunTransfer(check.ReadBackSettings(settings), rows, bKeepGoing, result)) return code;
  if (result != platform::TR_DONE) {
    if (check.Kind() == exchange::CHECK_AFTER_SEND)
      std::printf("%s: %s\n", check.Label(), exchange::kReadBackFailedLine);
    return Finish(result);
  }
  // The read-back copies are compared with the data folder's files of the checked rows.
  const std::vector<exchange::FileCheck> files =
      check.Compare(library.Library(), rows, platform::Utf8ToWide(settings.strDataFolder));
  for (const exchange::FileCheck& file : files)
    for (const std::string& line : exchange::FileCheckLines(file, check.Label())) std::printf("%s\n", line.c_str());
  failed = exchange::CountFailed(files);
  return EXIT_OK;
}

// What sending would change on the register: its files read back and
// compared with the data folder's, nothing sent.
int CompareWithRegister(const exchange::TransferSettings& settings, const std::vector<exchange::TransferRow>& rows,
                        bool bKeepGoing, CLibrarySession& library) {
  // Differences are only printed; the exit status stays EXIT_OK after a clean read-back.
  const exchange::CSendCheck check(exchange::CHECK_BEFORE_SEND);
  int failed = 0;
  if (int code = CheckAgainstRegister(check, settings, rows, bKeepGoing, library, failed)) return code;
  return Finish(platform::TR_DONE);
}

// Each sent file read back from the register and compared with what was sent.
int VerifySent(const exchange::TransferSettings& settings, const std::vector<exchange::TransferRow>& rows,
               bool bKeepGoing, CLibrarySession& library) {
  const exchange::CSendCheck check(exchange::CHECK_AFTER_SEND);
  int failed = 0;
  if (int code = CheckAgainstRegister(check, settings, rows, bKeepGoing, library, failed)) return code;
  // A clean read-back with any differing file gives EXIT_VERIFY_FAILED.
  return Finish(platform::TR_DONE, failed ? EXIT_VERIFY_FAILED : EXIT_OK);
}

int ParseBaudRate(const TransferOptions& options, long& baud) {
  // The command line overrides the settings file, which overrides 19200.
  const std::string text = options.strBaud.empty()
                               ? SettingOr(L"COM SETTING", L"BaudRate", std::to_string(kDefaultBaudRate))
                               : options.strBaud;
  // Zero is refused here, since ParseNumber lets it through; the limit 99999999 keeps to eight
  // digits.
  if (!ParseNumber(text, 99999999, baud) || baud == 0)
    return Fail(EXIT_USAGE, "the baud rate " + text + " is not a positive number");
  return EXIT_OK;
}

// The rows of the data folder with the objects and reports of the command line checked.
int ChooseRows(const TransferOptions& options, int direction, CLibrarySession& library,
               std::vector<exchange::TransferRow>& rows) {
  std::string error;
  // The library is opened before the folder is checked, so a bad library is reported even for a
  // missing folder.
  if (!library.Open(options.strLibrary.empty() ? CModelLibrary::DefaultPath() : options.strLibrary,
                    kAllExportsRequired, error))
    return Fail(EXIT_LIBRARY, error);
  const std::wstring folder = platform::Utf8ToWide(options.words[1]);
  if (!platform::GetFileStatus(folder).bDirectory) return Fail(EXIT_NOT_LOADED, "no data folder " + options.words[1]);
  library.SetEcrFolder(folder);
  rows = exchange::BuildTransferRows(library.Library());
  CRowChoice choice(rows, direction);
  // Objects come from the words after the data folder, then the --report values. The first bad one
  // stops the choice.
  for (size_t i = 2; i < options.words.size(); ++i)
    if (int code = choice.CheckObject(options.words[i])) return code;
  for (const std::string& report : options.reports)
    if (int code = choice.CheckReport(report)) return code;
  return EXIT_OK;
}

// Before a receive replaces a register file, or a report of the name it will
// get, the file goes into the history; one that cannot be kept ends the run
// before its item starts.
struct KeepingBeforeReceive {
  CLibrarySession& library;
  std::wstring strFolder;
  std::wstring strPort;
  bool bFailed = false;

  // Keeps every file that FilesReplacedByReceive names for the row, given the current time. An
  // empty string lets the item go on; the first file that cannot be kept sets bFailed and returns
  // the stop line.
  std::string operator()(const exchange::TransferRow& row) {
    CEcrData* data = row.bReport ? nullptr : library.DataFromIndex(row.nDataIndex);
    for (const std::wstring& name :
         exchange::FilesReplacedByReceive(row, data ? data->m_strFile : std::wstring(), std::time(nullptr))) {
      if (KeepBeforeReplacing(platform::JoinPath(strFolder, name), L"receive", strPort)) continue;
      bFailed = true;
      return "[Stop ]: " + row.strListName + " not received: its previous file could not be kept";
    }
    return std::string();
  }
};

// A port that refuses this user ends the command before anything starts, as
// the transfer program's failing open would, but with the way to get access.
int RefusePort(const exchange::PortEntry& port) {
  // Prints the same result line that the transfer program's failed open would produce, and exits
  // as it would.
  Fail(0, "cannot open " + port.strName + ": " + port.strReason + ". " + port.strAdvice);
  std::printf("result 0x%08x\n", platform::TR_PORT_OPEN);
  return platform::ExitStatusFromTransferResult(platform::TR_PORT_OPEN);
}

int Transfer(const TransferOptions& options, int direction) {
  const std::vector<std::string>& words = options.words;
  const bool bReceive = direction == exchange::DIRECTION_RECEIVE;
  // words[0] exists because RunTransferCommand checked it. A send needs DATA and at least one
  // OBJECT; a receive may omit objects when it has at least one --report.
  if (words.size() < 2 || (words.size() < 3 && (!bReceive || options.reports.empty())))
    return Fail(EXIT_USAGE, words[0] + " needs a data folder and what to " + words[0] + "; see ecrtool --help");
  if (options.strPort.empty()) return Fail(EXIT_USAGE, words[0] + " needs --port; see ecrtool ports");
  if (!bReceive && (!options.reports.empty() || options.bZReportClear))
    return Fail(EXIT_USAGE, "reports can only be received: --report and --z-clear belong to receive");
  if (bReceive && (options.bVerify || options.bDiffOnly))
    return Fail(EXIT_USAGE, "--verify and --diff-only belong to send");
  exchange::TransferSettings settings;
  // Usage checks come before the library is opened, and the port is checked after the rows are
  // chosen.
  if (int code = ParseBaudRate(options, settings.nBaudRate)) return code;
  CLibrarySession library;
  std::vector<exchange::TransferRow> rows;
  if (int code = ChooseRows(options, direction, library, rows)) return code;

  settings.strProgram = TransferProgram();
  // The port word is converted first, and the converted form is what gets checked and passed on.
  settings.strPort = exchange::PortArgument(options.strPort);
  settings.nDirection = direction;
  settings.strDataFolder = words[1];
  settings.bZReportClear = options.bZReportClear;
  const exchange::PortEntry port = exchange::CheckPortArgument(settings.strPort);
  if (!port.bAvailable) return RefusePort(port);
  // --diff-only returns before anything is sent or kept.
  if (options.bDiffOnly) return CompareWithRegister(settings, rows, options.bKeepGoing, library);
  uint32_t result = platform::TR_DONE;
  // Built for both directions but attached only for receive, so on a send bFailed stays false.
  KeepingBeforeReceive keeping{library, platform::Utf8ToWide(words[1]), platform::Utf8ToWide(options.strPort)};
  std::function<std::string(const exchange::TransferRow&)> beforeItem;
  if (bReceive) beforeItem = std::ref(keeping);
  if (int code = RunTransfer(settings, rows, options.bKeepGoing, result, beforeItem)) return code;
  // A file that could not be kept gives EXIT_FILE_ERROR, whatever the result code was.
  if (keeping.bFailed) {
    std::printf("result 0x%08x\n", result);
    return EXIT_FILE_ERROR;
  }
  // Verification runs only after a send with no failing item; receive already refused --verify.
  if (result == platform::TR_DONE && options.bVerify) return VerifySent(settings, rows, options.bKeepGoing, library);
  return Finish(result);
}

}  // namespace

// Returns false when the first word is no transfer command, so other commands can take it even
// when parsing failed. --help takes precedence over parse errors and prints all three usage texts.
bool RunTransferCommand(int argc, char** argv, int& status) {
  TransferOptions options;
  std::string error;
  const bool bParsed = ParseTransferOptions(argc, argv, options, error);
  if (options.words.empty() || !IsTransferCommand(options.words[0])) return false;
  if (options.bHelp) {
    std::fputs(UsageText(), stdout);
    std::fputs(TransferUsageText(), stdout);
    std::fputs(HistoryUsageText(), stdout);
    status = EXIT_OK;
  } else if (!bParsed) {
    status = Fail(EXIT_USAGE, error + "; see ecrtool --help");
  } else if (options.words[0] == "ports") {
    status = ListPorts(options);
  } else {
    status = Transfer(options, options.words[0] == "send" ? exchange::DIRECTION_SEND : exchange::DIRECTION_RECEIVE);
  }
  return true;
}

// The exit codes 5 to 8 listed here are the constants at the top of this file.
const char* TransferUsageText() {
  return R"(
Exchange with the register:
  ecrtool send DATA --port PORT [--baud N] OBJECT...
  ecrtool receive DATA --port PORT [--baud N] [OBJECT...]
                  [--report CODE[:FIRST[:LAST]]]... [--z-clear]
  ecrtool ports

  send      sends the register files of the objects from DATA to the register
  receive   receives them from the register into DATA (a file is replaced
            only when it arrived whole), and the reports named by --report
  ports     lists the ports: name, device behind a stable name, and whether
            it can be opened now (with how to get access when it cannot)

OBJECT is DEPT, PLU, CLERK, SMODE, PRGMODE, HEAD or FOOT; the items go in
that order, then the reports in the order of the report store.
  --port PORT        USB (the register's USB adapter), a device path such as
                     /dev/ttyUSB0 or /dev/serial/by-id/..., or COMn for
                     /dev/ttyS(n-1)
  --baud N           baud rate (default: BaudRate of Tillora.ini, else 19200)
  --report CODE[:FIRST[:LAST]]
                     a report to receive by its code (FINC, ALCL, DPCS, ALDP,
                     ALPL, MTPL, HOUR, OTAC, OT1C, FLEJ, LAEJ, OLEJ, DAEJ, ATCL,
                     FIGT, ACGT, ADGT, APGT, ATCG); OT1C, LAEJ, OLEJ and DAEJ
                     need a number of at least 1
  --z-clear          the register clears the reports it sends (Z reports)
  --keep-going       after an item fails, go on with the next one (without it
                     the run stops after the failed item)
  --verify           send: afterwards receive each sent file back into a
                     scratch folder and compare it with what was sent:
                     "[Verify]: FILE OK", or "[Verify]: FILE differs" and one
                     line per differing field (as diff prints them)
  --diff-only        send: send nothing; receive the register's files into a
                     scratch folder and print what sending would change
                     ("[Compare]: FILE OK" or "... differs" and the fields)

The transfer program is the Sendrix that Tillora.ini in the current folder
names ([EXEC PATH] Sendrix), else the one beside ecrtool. Progress goes to
standard error, the log ("[Start]:", "[End  ]: Code=...H", "[Stop ]: Cancel by
User") to standard output, and the last line is "result 0x%08x" with the
first failing result code. Ctrl-C or SIGTERM cancels the running item.

Exit codes of send and receive:
  0      every item was transferred
  1      cancelled, or the register did not confirm (result 1)
  2      the data folder, or a file to send, does not exist
  5      the model library could not be loaded
  4      a receive: a file to be replaced could not be kept in the history
  6      the run could not start: another transfer is running, the Sendrix
         of Tillora.ini is not an executable, or Sendrix.ini cannot be written
  7      send --verify: a file read back differs from what was sent
  8      no scratch folder could be made for --verify or --diff-only
  0x21 and above
         the first failing result code as Sendrix exits with it: 0x21-0x28
         for 0x201-0x208, 0x41/0x42 for 0x401/0x402 (0x41 also when the port
         refuses this user), 0x81-0x84 for 0x801-0x804, 0xA1/0xA2 for
         0x1001/0x1002
)";
}
