/*
 * Polls one register. It points the library at the register's data folder, marks the configured
 * reports among the library's transfer rows and receives them through the transfer program. Before
 * each report is received, the file it will replace is kept in the history. Newly received reports
 * are then converted into the folder's CSV folder, and the whole folder is imported into the sales
 * database. Once the transfer run has started, later problems are collected instead of ending the
 * poll, so the import is still attempted and everything goes into one summary line. OfferedReports
 * supplies the report codes and parameter counts used to check the configuration.
 */
#include "SalesPoll.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "converter/ConverterRun.h"
#include "exchange/PortList.h"
#include "exchange/RunMessages.h"
#include "exchange/TransferRows.h"
#include "exchange/TransferRun.h"
#include "history/History.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "platform/TransferResult.h"
#include "sales/SalesImport.h"

namespace {

// The report store is the library's object of this window number and kind.
constexpr int kReportStoreWindow = 3;
constexpr int kReportStoreKind = 3;
const wchar_t kSettingsFile[] = L"Tillora.ini";
// The CSV files of the received reports go into this folder of the data folder.
const wchar_t kCsvFolder[] = L"CSV";

// Checks the configured reports among the data folder's transfer rows.
void CheckReports(const PollRegister& entry, std::vector<exchange::TransferRow>& rows) {
  for (const PollReport& report : entry.reports)
    for (exchange::TransferRow& row : rows) {
      if (!row.bReport || row.strListName != report.code) continue;
      row.bChecked = true;
      row.nFirst = report.first;
      row.nLast = report.last;
    }
}

// The received reports: how many arrived, and the first failing result.
struct ReceiveTally {
  int received = 0;
  uint32_t firstFailure = platform::TR_DONE;
  std::string stop;  // why the run stopped before an item, or ""
};

// Before a report is received, a file of the name it will get goes into the
// history; one that cannot be kept keeps the report from being received.
std::string KeepBeforeReceiving(const PollRegister& entry, const history::Retention& retention,
                                const exchange::TransferRow& row) {
  // Keeps every file name that ReceivedReportNames derives for this row at the current time. The
  // first one that cannot be kept ends the loop, and its message becomes the stop reason.
  history::KeepRequest request;
  request.strAction = L"receive";
  request.strPort = platform::Utf8ToWide(entry.port);
  request.retention = retention;
  for (const std::string& name : exchange::ReceivedReportNames(row, std::time(nullptr))) {
    std::string error;
    if (!history::KeepVersion(platform::JoinPath(platform::Utf8ToWide(entry.folder), platform::Utf8ToWide(name)),
                              request, error))
      return row.strListName + " not received: " + error;
  }
  return std::string();
}

// Receives the checked reports; false with the reason when the run did not take place.
bool Receive(const PollRegister& entry, const std::vector<exchange::TransferRow>& rows,
             const PollEnvironment& environment, const history::Retention& retention, ReceiveTally& tally,
             std::string& error) {
  // The port is checked before the run is prepared, so an unusable port fails the register without
  // starting the transfer program.
  exchange::TransferSettings settings;
  settings.strProgram = environment.transferProgram;
  settings.strPort = exchange::PortArgument(entry.port);
  settings.nBaudRate = entry.baudRate;
  settings.nDirection = exchange::DIRECTION_RECEIVE;
  settings.strDataFolder = entry.folder;
  settings.bZReportClear = entry.zReset;
  const exchange::PortEntry port = exchange::CheckPortArgument(settings.strPort);
  if (!port.bAvailable) return error = "cannot open " + port.strName + ": " + port.strReason, false;

  exchange::TransferRunCallbacks callbacks;
  callbacks.log = environment.log;
  // Only results other than TR_DONE are failures; only the first one is kept, and later ones are
  // still not counted as received.
  callbacks.itemFinished = [&tally](const exchange::TransferRow&, const exchange::ItemOutcome& outcome) {
    if (outcome.nResult == platform::TR_DONE) ++tally.received;
    else if (tally.firstFailure == platform::TR_DONE) tally.firstFailure = outcome.nResult;
  };
  // The other reports are still worth having when one fails.
  callbacks.keepGoing = [](uint32_t) { return true; };
  // Each call overwrites tally.stop with this item's answer: an empty string when its files were
  // kept, otherwise the reason it was not received.
  callbacks.beforeItem = [&entry, &retention, &tally](const exchange::TransferRow& row) {
    return tally.stop = KeepBeforeReceiving(entry, retention, row);
  };
  exchange::CTransferRun run(callbacks);
  // Any answer other than RUN_STARTED means nothing was transferred, and its text becomes the
  // register's failure.
  const int start = run.Prepare(rows, settings);
  if (start != exchange::RUN_STARTED) return error = exchange::StartFailureText(start), false;
  run.Execute();
  return true;
}

// Converts the data folder's new reports into its CSV folder; "" or what failed.
std::string ConvertReports(const PollRegister& entry, const PollEnvironment& environment,
                           const history::Retention& retention) {
  // The CSV folder is created first (an existing one is no error). Success requires EXIT_CONVERTED
  // with no per-file failures; otherwise strError is reported, or the first failure when strError
  // is empty.
  const std::wstring folder = platform::Utf8ToWide(entry.folder);
  const std::wstring csv = platform::JoinPath(folder, kCsvFolder);
  std::error_code made;
  std::filesystem::create_directories(platform::NativePath(csv), made);
  if (made) return "cannot make " + platform::WideToUtf8(csv) + ": " + made.message();
  convra::Settings settings;
  settings.strLibrary = environment.libraryPath;
  settings.retention = retention;
  convra::Options options;
  options.bOnlyNew = true;
  convra::Outcome outcome;
  if (convra::Convert(folder, csv, settings, options, outcome) == convra::EXIT_CONVERTED &&
      outcome.lstFailures.empty())
    return std::string();
  return outcome.strError.empty() ? outcome.lstFailures.front() : outcome.strError;
}

// The database is opened anew for each register, either its own Database= or the environment's
// default. The empty date makes the import take each reading's date from the file name or the
// file's time.
bool Import(CLibrarySession& library, const PollRegister& entry, const PollEnvironment& environment,
            ImportCounts& counts, std::string& error) {
  CSalesDatabase db;
  if (!db.Open(entry.database.empty() ? environment.defaultDatabase : entry.database, error)) return false;
  CEcrData* store = library.DataFromWndNo(kReportStoreWindow);
  if (!store || store->m_nKind != kReportStoreKind) return error = "the model library has no report store", false;
  ImportProgress progress;
  progress.report = environment.log;
  return ImportFolder(*static_cast<CEcrReport*>(store), db, platform::Utf8ToWide(entry.folder),
                      ImportOptions{entry.name, entry.zReset, std::string()}, progress, counts, error);
}

// Formats the value as eight hexadecimal digits, e.g. 31 gives "0x0000001f"; the ten characters
// plus the terminator fit in the 16-byte buffer.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

}  // namespace

// Only report rows are taken; if two rows share a list name, the later row's parameter count wins.
ReportNumberCounts OfferedReports(CLibrarySession& library) {
  ReportNumberCounts offered;
  for (const exchange::TransferRow& row : exchange::BuildTransferRows(library.Library()))
    if (row.bReport) offered[row.strListName] = row.nParamCount;
  return offered;
}

// The data folder must exist as a directory, and SetEcrFolder is called before BuildTransferRows,
// so the rows are built after the library points at this register's folder. The retention is read
// from Tillora.ini in the current folder for each register.
PollResult PollOneRegister(CLibrarySession& library, const PollRegister& entry, const PollEnvironment& environment) {
  PollResult result;
  const std::string name = entry.name + ": ";
  if (!platform::GetFileStatus(platform::Utf8ToWide(entry.folder)).bDirectory)
    return result.summary = name + "failed: no data folder " + entry.folder, result;
  library.SetEcrFolder(platform::Utf8ToWide(entry.folder));
  std::vector<exchange::TransferRow> rows = exchange::BuildTransferRows(library.Library());
  CheckReports(entry, rows);

  // Kept received reports and replaced CSV files stay as long as the settings say.
  const history::Retention retention = history::ReadRetention(kSettingsFile);
  ReceiveTally tally;
  std::string error;
  // Only a run that never started ends the poll here, without conversion or import.
  if (!Receive(entry, rows, environment, retention, tally, error))
    return result.summary = name + "failed: " + error, result;
  std::vector<std::string> problems;
  if (!tally.stop.empty()) problems.push_back(tally.stop);
  if (tally.firstFailure != platform::TR_DONE) problems.push_back("a report failed with " + Hex(tally.firstFailure));
  // Conversion is skipped when nothing arrived, but the import below still runs over the folder;
  // files imported before are counted as duplicates, not again.
  const std::string converted = tally.received ? ConvertReports(entry, environment, retention) : std::string();
  if (!converted.empty()) problems.push_back("conversion: " + converted);
  ImportCounts counts;
  if (!Import(library, entry, environment, counts, error)) problems.push_back("import: " + error);

  // A register is ok only without any problem. Example: "shop-1: ok, received 3 of 3, imported 3,
  // imported before 12, skipped 0".
  result.ok = problems.empty();
  result.summary = name + (result.ok ? "ok" : "failed") + ", received " + std::to_string(tally.received) + " of " +
                   std::to_string(entry.reports.size()) + ", imported " + std::to_string(counts.imported) +
                   ", imported before " + std::to_string(counts.duplicates) + ", skipped " +
                   std::to_string(counts.skipped);
  for (const std::string& problem : problems) result.summary += "; " + problem;
  return result;
}
