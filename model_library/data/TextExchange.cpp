// Text export and import of tables: one row per line, fields separated by
// commas, UTF-16 little-endian, so that users can keep tables in a spreadsheet.
#include <string>

#include "common/CaptionCell.h"
#include "common/CsvText.h"
#include "common/TableImport.h"
#include "common/ValueFormat.h"
#include "model_library/contract/EcrData.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

const std::string kUtf16Bom = "\xFF\xFE";

// Cells are quoted only when they hold a comma, a quote or a line break, so
// that a spreadsheet and the import read back the value that was written.
std::wstring TableCaption(const stTable_t& table) {
  return QuoteCsvCell(CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(table.uId), table.szCaption));
}

std::wstring FieldCaptionLine(const stTable_t& table) {
  std::wstring line;
  for (int f = 0; f < table.nFieldCount; ++f) {
    if (f) line += L',';
    line += QuoteCsvCell(
        CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(table.aFields[f].uId), table.aFields[f].szCaption));
  }
  return line;
}

std::wstring RowLine(const stTable_t& table, int row) {
  std::wstring line;
  std::wstring text;
  for (int f = 0; f < table.nFieldCount; ++f) {
    if (f) line += L',';
    FormatValue(FieldValue(table, row, f), text, table.aFields[f]);
    line += QuoteCsvCell(text);
  }
  return line;
}

}  // namespace

int CEcrData::ExportText(int table, const wchar_t* path) {
  stTable_t* descriptor = GetTable(table);
  if (!descriptor || !path || !descriptor->pRows) return 0;
  std::wstring text = TableCaption(*descriptor) + L"\r\n" + FieldCaptionLine(*descriptor) + L"\r\n";
  for (int row = 0; row < descriptor->nRecordCount; ++row) text += RowLine(*descriptor, row) + L"\r\n";
  // Written whole through a temporary file: a failed export leaves any
  // earlier file as it was instead of a partial one.
  return platform::WriteFileAtomic(path, kUtf16Bom + platform::WideToUtf16Le(text)) ? 1 : 0;
}

// Checked and all or nothing: a file with any refused cell leaves the rows as
// they were (the table editor lists the refusals through ImportTableText).
int CEcrData::ImportText(int table, const wchar_t* path) {
  stTable_t* descriptor = GetTable(table);
  if (!descriptor || !path) return 0;
  std::vector<ImportRefusal> refusals;
  return ImportTableText(*descriptor, path, refusals) == IMPORT_DONE ? 1 : 0;
}
