/*
 * Builds the transfer dialog's rows from the model library. That is up to 12 table rows from
 * register data objects, then up to 24 report rows from report stores. Options and CSV report
 * objects and the journal kind are skipped. It also checks that checked report rows have their
 * numbers entered. Finally it lists the file names a receive of a row would write, so a caller can
 * see which files it replaces.
 */
#include "exchange/TransferRows.h"

#include <cstdio>
#include <ctime>

#include "common/CaptionCell.h"
#include "model_library/contract/EcrReport.h"
#include "platform/TextCodec.h"

namespace exchange {

namespace {

const wchar_t kRegisterFileExtension[] = L".ECR";
const wchar_t kJournalCode[] = L"EJ";  // received as a report of its own kinds, never listed

// The register file's name as the transfer list names it: upper case, without ".ECR".
std::string ListNameOfFile(const std::wstring& file) {
  std::wstring name = platform::ToUpper(file);
  const std::wstring extension = kRegisterFileExtension;
  // Only a name longer than ".ECR" loses it, compared after upper-casing so any case matches. The
  // result is converted to code page 1252.
  if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
    name.erase(name.size() - extension.size());
  return platform::WideToCp1252(name);
}

TransferRow TableRow(CEcrData& data, int index) {
  TransferRow row;
  row.nDataIndex = index;
  row.strLabel = data.m_strName;
  row.strListName = ListNameOfFile(data.m_strFile);
  row.nItem = data.m_nTransferLine;
  // Both flags are compared with zero, so any nonzero value counts as true.
  row.bCountPrefix = data.HasCountPrefix() != 0;
  row.bFileExists = data.m_bExists != 0;
  row.nChanges = data.m_nChanges;
  return row;
}

void AddReportRows(CEcrReport& store, int index, std::vector<TransferRow>& rows, int& free) {
  // `free` is shared across all report stores, so once 24 rows are taken, later kinds and stores
  // add nothing.
  for (int kind = 0; kind < store.GetTableCount() && free > 0; ++kind) {
    const stTable_t* table = store.GetTable(kind);
    const wchar_t* code = store.GetReportCode(kind);
    // Kinds without a table or a code, and the journal, get no row.
    if (!table || !code || platform::EqualsNoCase(code, kJournalCode)) continue;
    TransferRow row;
    row.bReport = true;
    row.nDataIndex = index;
    row.strLabel = CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(table->uId), table->szCaption);
    row.strListName = platform::WideToCp1252(code);
    row.nItem = store.GetReportNumber(kind);
    row.nReportKind = kind;
    row.nParamCount = store.GetReportParamCount(kind);
    rows.push_back(row);
    --free;
  }
}

}  // namespace

std::vector<TransferRow> BuildTransferRows(CModelLibrary& library) {
  std::vector<TransferRow> tables, reports;
  int freeReportRows = kReportRowCount;
  for (int index = 0; index < library.GetEcrDataCount(); ++index) {
    CEcrData* data = library.GetEcrDataFromIndex(index);
    if (!data || data->m_nKind == KIND_OPTIONS || data->m_nKind == KIND_CSV_REPORTS) continue;
    // The row keeps the index the library reports for the object, which Compare later resolves
    // with GetEcrDataFromIndex.
    const int dataIndex = library.GetEcrIndexFromData(data);
    if (data->m_nKind == KIND_REPORTS) {
      // Kind 3 is the report store's promise; its class comes from the library.
      AddReportRows(*static_cast<CEcrReport*>(data), dataIndex, reports, freeReportRows);
    } else if (static_cast<int>(tables.size()) < kTableRowCount) {
      tables.push_back(TableRow(*data, dataIndex));
    }
  }
  // Report rows follow all table rows, whatever their order in the library.
  tables.insert(tables.end(), reports.begin(), reports.end());
  return tables;
}

bool ReportNumbersValid(const TransferRow& row) {
  // A report taking a first number needs it to be at least 1, and one taking two needs both. Rows
  // taking none always pass.
  return (row.nParamCount < 1 || row.nFirst >= 1) && (row.nParamCount < 2 || row.nLast >= 1);
}

int FirstInvalidReportRow(const std::vector<TransferRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].bReport && rows[i].bChecked && !ReportNumbersValid(rows[i])) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> ReceivedReportNames(const TransferRow& row, int64_t now) {
  constexpr int64_t kMinute = 60;
  std::vector<std::string> names;
  // Gives names for the current minute and the next, each in a short HHMM and a long MMDDHHMM
  // form, four in all, in local time. Example: code X at 09:05 on 3 Feb gives X0905.ECR,
  // X02030905.ECR, X0906.ECR and X02030906.ECR.
  for (int64_t when : {now, now + kMinute}) {
    const std::time_t seconds = static_cast<std::time_t>(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char shortStamp[16], longStamp[24];
    std::snprintf(shortStamp, sizeof shortStamp, "%02d%02d", local.tm_hour, local.tm_min);
    std::snprintf(longStamp, sizeof longStamp, "%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min);
    names.push_back(row.strListName + shortStamp + ".ECR");
    names.push_back(row.strListName + longStamp + ".ECR");
  }
  return names;
}

std::vector<std::wstring> FilesReplacedByReceive(const TransferRow& row, const std::wstring& registerFile, int64_t now) {
  // A table row replaces only its register file, or nothing when no name is given.
  if (!row.bReport) return registerFile.empty() ? std::vector<std::wstring>() : std::vector<std::wstring>{registerFile};
  std::vector<std::wstring> names;
  for (const std::string& name : ReceivedReportNames(row, now)) names.push_back(platform::Utf8ToWide(name));
  return names;
}

}  // namespace exchange
