/*
 * Compares register files in a data folder with copies received back from the register into a
 * scratch folder. CSendCheck owns that folder. The caller first runs a receive with
 * ReadBackSettings, then calls Compare, which yields one FileCheck per checked table row.
 * FileCheckLines and the other helpers turn those results into log lines and prompts. The kind
 * only decides which file is the older side: before a send the register's copy, after it the file
 * sent.
 */
#include "exchange/SendComparison.h"

#include <cstdio>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace exchange {

const char kReadBackFailedLine[] = "the register's files could not be read back";

namespace {

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

// Byte-identical files are SAME without any field comparison. If either side cannot be read the
// result is NOT_READ_BACK, with both sizes left at zero. Only differing bytes go to the field
// comparison, which gives DIFFERENT when it completes and NOT_COMPARABLE otherwise.
FileCheck CheckFile(CEcrData& data, const std::wstring& older, const std::wstring& newer) {
  FileCheck check;
  check.strFile = data.m_strFile;
  std::vector<uint8_t> a, b;
  if (!platform::ReadFileBytes(older, a) || !platform::ReadFileBytes(newer, b)) {
    check.nOutcome = FileCheck::NOT_READ_BACK;
    return check;
  }
  check.nOlderBytes = a.size();
  check.nNewerBytes = b.size();
  if (a == b) return check;
  // The shell's objects may carry unsaved edits.
  const history::EditsKeptAcrossLoads kept(data);
  check.nOutcome = history::CompareRegisterFiles(data, older, newer, check.comparison) == history::COMPARE_DONE
                       ? FileCheck::DIFFERENT
                       : FileCheck::NOT_COMPARABLE;
  return check;
}

}  // namespace

// The folder's name prefix tells which kind of check made it.
CSendCheck::CSendCheck(SendCheckKind kind) : m_nKind(kind), m_folder(kind == CHECK_BEFORE_SEND ? "compare" : "verify") {}

const char* CSendCheck::Label() const { return m_nKind == CHECK_BEFORE_SEND ? "[Compare]" : "[Verify]"; }

TransferSettings CSendCheck::ReadBackSettings(const TransferSettings& send) const {
  TransferSettings settings = send;
  settings.nDirection = DIRECTION_RECEIVE;
  // Received files land in the scratch folder, not the data folder. Z clearing is switched off so
  // the read-back never clears a report.
  settings.strDataFolder = m_folder.Path();
  settings.bZReportClear = false;
  return settings;
}

std::vector<FileCheck> CSendCheck::Compare(CModelLibrary& library, const std::vector<TransferRow>& rows,
                                           const std::wstring& dataFolder) const {
  std::vector<FileCheck> checks;
  const std::wstring readBack = m_folder.WPath();
  for (const TransferRow& row : rows) {
    // Unchecked rows and report rows are skipped, as are indices the library cannot resolve.
    if (!row.bChecked || row.bReport) continue;
    CEcrData* data = library.GetEcrDataFromIndex(row.nDataIndex);
    if (!data) continue;
    const std::wstring sent = platform::ResolveInFolder(dataFolder, data->m_strFile);
    const std::wstring received = platform::ResolveInFolder(readBack, data->m_strFile);
    // Before a send the received copy is the older side; after it the file sent is.
    checks.push_back(m_nKind == CHECK_BEFORE_SEND ? CheckFile(*data, received, sent)
                                                  : CheckFile(*data, sent, received));
  }
  return checks;
}

std::vector<std::string> FileCheckLines(const FileCheck& check, const char* label, CheckLineStyle style) {
  const std::string head = std::string(label) + ": " + Utf8(check.strFile);
  switch (check.nOutcome) {
    case FileCheck::SAME:
      return {head + (style == LINES_TABBED ? " OK" : ": no difference")};
    case FileCheck::NOT_READ_BACK:
      return {head + " was not read back"};
    case FileCheck::NOT_COMPARABLE: {
      char sizes[96];
      std::snprintf(sizes, sizeof sizes, "  %zu and %zu bytes; the fields cannot be compared", check.nOlderBytes,
                    check.nNewerBytes);
      // NOT_COMPARABLE adds a second line with both sizes instead of field differences.
      return {head + " differs", sizes};
    }
    case FileCheck::DIFFERENT:
      break;
  }
  std::vector<std::string> lines{head + " differs"};
  if (style == LINES_TABBED) {
    // The tabbed style uses the history library's own description lines. The readable style lists
    // each field change, then each differing byte offset that no field shows, in hex.
    for (const std::wstring& line : history::DescribeDifferences(check.comparison)) lines.push_back("  " + Utf8(line));
    return lines;
  }
  for (const history::FieldDifference& field : check.comparison.fields) lines.push_back("  " + FieldChangeText(field));
  for (size_t offset : check.comparison.otherOffsets) {
    char text[64];
    std::snprintf(text, sizeof text, "  byte 0x%zX: no field shows it", offset);
    lines.push_back(text);
  }
  return lines;
}

std::string FieldChangeText(const history::FieldDifference& difference) {
  return Utf8(difference.strTable) + " " + std::to_string(difference.nRecord) + ", " + Utf8(difference.strField) +
         ": " + Utf8(difference.strOld) + " \u2192 " + Utf8(difference.strNew);
}

int CountFailed(const std::vector<FileCheck>& checks) {
  int failed = 0;
  for (const FileCheck& check : checks)
    if (check.nOutcome != FileCheck::SAME) ++failed;
  return failed;
}

std::string VerifyQuestionText(const std::wstring& file) {
  return "Verify Fail.. " + Utf8(file) + " did not come back as it was sent\n Do you keep processing it?";
}

}  // namespace exchange
