/*
 * Builds the transfer list from the model library. Each data object other than options and CSV
 * reports becomes one table row, while a report store adds one row per report kind that has both a
 * table and a code, the journal code aside. Table rows and report rows are capped separately, and
 * the table rows come first in the returned list.
 */
#include "main_tool/front_ends/LibraryTransferRows.h"

#include "common/CaptionCell.h"
#include "common/ModelLibrary.h"
#include "model_library/contract/EcrReport.h"
#include "platform/TextCodec.h"

namespace {

const wchar_t kJournalCode[] = L"EJ";  // received with the journal kinds, never listed itself

// The register file's name as the transfer list names it: upper case, without ".ECR".
std::string ListNameOfFile(const std::wstring& file) {
  std::wstring name = platform::ToUpper(file);
  const std::wstring extension = L".ECR";
  // For example, "regs.ecr" gives "REGS". A file named just ".ECR" keeps that name, because the
  // name must be longer than the extension.
  if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
    name.erase(name.size() - extension.size());
  return platform::WideToCp1252(name);
}

exchange::TransferRow TableRow(CEcrData& data, int index) {
  exchange::TransferRow row;
  row.nDataIndex = index;
  row.strLabel = data.m_strName;
  row.strListName = ListNameOfFile(data.m_strFile);
  row.nItem = data.m_nTransferLine;
  row.bCountPrefix = data.HasCountPrefix() != 0;
  row.bFileExists = data.m_bExists != 0;
  row.nChanges = data.m_nChanges;
  return row;
}

void AddReportRows(CEcrReport& store, int index, std::vector<exchange::TransferRow>& rows) {
  // The cap is checked before each kind. Because the same vector is passed for every store, it
  // bounds report rows across all stores.
  for (int kind = 0; kind < store.GetTableCount() && rows.size() < static_cast<size_t>(exchange::kReportRowCount);
       ++kind) {
    const stTable_t* table = store.GetTable(kind);
    const wchar_t* code = store.GetReportCode(kind);
    // The journal code is compared without case.
    if (!table || !code || platform::EqualsNoCase(code, kJournalCode)) continue;
    exchange::TransferRow row;
    row.bReport = true;
    row.nDataIndex = index;
    row.strLabel = CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(table->uId), table->szCaption);
    row.strListName = platform::WideToCp1252(code);
    row.nItem = store.GetReportNumber(kind);
    row.nReportKind = kind;
    row.nParamCount = store.GetReportParamCount(kind);
    rows.push_back(row);
  }
}

}  // namespace

std::vector<exchange::TransferRow> TransferRowsOf(CModelLibrary& library) {
  std::vector<exchange::TransferRow> tables, reports;
  const int count = library.GetEcrDataCount();
  for (int index = 0; index < count; ++index) {
    CEcrData* data = library.GetEcrDataFromIndex(index);
    if (!data || data->m_nKind == KIND_OPTIONS || data->m_nKind == KIND_CSV_REPORTS) continue;
    // The row keeps the library's own index for the object, looked up from the pointer rather than
    // taken from the loop counter.
    const int dataIndex = library.GetEcrIndexFromData(data);
    if (data->m_nKind == KIND_REPORTS)
      AddReportRows(*static_cast<CEcrReport*>(data), dataIndex, reports);  // kind 3 is the report store's promise
    else if (tables.size() < static_cast<size_t>(exchange::kTableRowCount))
      tables.push_back(TableRow(*data, dataIndex));
  }
  // Report rows follow all table rows, whatever order the library holds the objects in.
  tables.insert(tables.end(), reports.begin(), reports.end());
  return tables;
}
