/*
 * Imports a folder's reports: ImportFolder points the model library's report store at the folder,
 * loads its list of reports, finds or adds the register, and hands each report to ImportReport.
 * That function hashes the file's bytes, stops at content already stored for the register and
 * kind, reads the report's values line by line through a ValueLines sink, turns them into typed
 * rows and adds the reading with those rows. Each file ends as imported, duplicate, skipped or
 * failed; only a failed outcome stops the loop, and the others are counted and passed to the
 * progress callbacks.
 */
#include "sales/SalesImport.h"

#include <cstdint>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "sales/ReadingTime.h"
#include "sales/ReportRows.h"
#include "sales/Sha256.h"

namespace {

// The values of one report, line by line.
class ValueLines : public CReportValueSink {
 public:
  // Values gather in m_line until EndLine moves the finished line into lines.
  void Value(const wchar_t* text, size_t length) override { m_line.emplace_back(text, length); }
  void EndLine() override {
    lines.push_back(std::move(m_line));
    // A moved-from vector is in an unspecified state, so it is cleared to start the next line
    // empty.
    m_line.clear();
  }
  std::vector<ValueLine> lines;

 private:
  ValueLine m_line;
};

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

// The folder's name without a trailing "/", for a register named after it.
std::wstring FolderName(std::wstring folder) {
  while (folder.size() > 1 && folder.back() == L'/') folder.pop_back();
  // Trailing slashes go first, so "/data/shop1/" is named from "/data/shop1"; a lone "/" is kept.
  return platform::FileNameOf(folder);
}

enum class Outcome { Imported, Duplicate, Skipped, Failed };

// One report of the store's list into the database.
Outcome ImportReport(CEcrReport& store, CSalesDatabase& db, int index, int64_t registerId,
                     const ImportOptions& options, std::string& message) {
  const Report_s& report = store.m_lstReports[static_cast<size_t>(index)];
  const std::wstring name = platform::FileNameOf(report.strPath);
  std::vector<uint8_t> bytes;
  if (!platform::ReadFileBytes(report.strPath, bytes)) {
    message = Utf8(name) + ": skipped, it cannot be read: " + platform::ReadProblem(report.strPath);
    return Outcome::Skipped;
  }
  Reading reading;
  // The hash is taken from the raw bytes before any parsing, so a file stored before is recognised
  // without reading its values.
  reading.contentHash = Sha256Hex(bytes.data(), bytes.size());
  bool found = false;
  // A database failure is the only case that stops the whole import.
  if (!db.HasReading(registerId, report.nKind, reading.contentHash, found, message)) return Outcome::Failed;
  if (found) {
    message = Utf8(name) + ": imported before";
    return Outcome::Duplicate;
  }
  ValueLines values;
  ReportRows rows;
  const std::wstring code = store.GetReportCode(report.nKind);
  // This reason stands when ReadReportValues fails, since it gives none; ReadReportRows replaces
  // it with its own reason when a line does not fit its layout.
  std::string problem = "it is shorter than its counts say, or not a report of its kind";
  if (!store.ReadReportValues(index, &values) || !ReadReportRows(code, values.lines, rows, problem)) {
    message = Utf8(name) + ": skipped, " + problem;
    return Outcome::Skipped;
  }
  reading.registerId = registerId;
  reading.kind = report.nKind;
  reading.kindCode = Utf8(code);
  reading.time = ReadingTimeOf(name, code, platform::GetFileStatus(report.strPath).nModifiedNs, options.date);
  // Every file of one import is recorded as Z or X alike, as the options say.
  reading.zReset = options.zReset;
  reading.fileName = Utf8(name);
  if (!db.AddReading(reading, rows, message)) return Outcome::Failed;
  message = Utf8(name) + ": imported (" + reading.time + (reading.zReset ? ", Z)" : ", X)");
  return Outcome::Imported;
}

}  // namespace

bool ImportFolder(CEcrReport& store, CSalesDatabase& db, const std::wstring& folder, const ImportOptions& options,
                  const ImportProgress& progress, ImportCounts& counts, std::string& error) {
  // The comma expression sets the reason and returns false.
  if (!platform::GetFileStatus(folder).bDirectory) return error = "no folder " + Utf8(folder), false;
  store.SetFolder(folder.c_str());
  store.Load(nullptr);
  // An explicit register name wins over the folder's name.
  const std::string name = options.registerName.empty() ? Utf8(FolderName(folder)) : options.registerName;
  int64_t registerId = 0;
  if (!db.RegisterId(name, Utf8(folder), registerId, error)) return false;
  const size_t total = store.m_lstReports.size();
  for (size_t i = 0; i < total; ++i) {
    std::string message;
    // Counts are added to, never reset, so a caller can sum several imports; a failed report
    // returns before the callbacks, leaving the counts made so far.
    switch (ImportReport(store, db, static_cast<int>(i), registerId, options, message)) {
      case Outcome::Imported: ++counts.imported; break;
      case Outcome::Duplicate: ++counts.duplicates; break;
      case Outcome::Skipped: ++counts.skipped; break;
      case Outcome::Failed: return error = message, false;
    }
    if (progress.report) progress.report(message);
    // Progress is reported as files done out of the folder's total, after each file.
    if (progress.progress) progress.progress(i + 1, total);
  }
  return true;
}
