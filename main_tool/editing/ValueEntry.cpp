/*
 * Checks whether a table has rows and whether a (field, record) pair lies inside it, formats a
 * stored value only after both checks pass, and looks up field and table captions in the table
 * caption window, falling back to the descriptor's own text.
 */
#include "main_tool/editing/ValueEntry.h"

#include "common/ValueFormat.h"
#include "main_tool/widgets/ScreenContext.h"

bool HasRows(const stTable_t& table) { return table.pRows && table.nRecordSize > 0; }

// The field index must be below both the table's own count and MAX_TABLE_FIELDS, so an nFieldCount
// above that limit never lets an index pass it.
bool IsValueOf(const stTable_t& table, int field, int record) {
  return field >= 0 && field < table.nFieldCount && field < MAX_TABLE_FIELDS && record >= 0 &&
         record < table.nRecordCount;
}

bool FormatStoredValue(const stTable_t& table, int field, int record, std::wstring& text) {
  if (!HasRows(table) || !IsValueOf(table, field, record)) return false;
  FormatValue(FieldValue(table, record, field), text, table.aFields[field]);
  return true;
}

namespace {
// The descriptor's unsigned id is cast to the signed caption number that the lookup takes.
QString CaptionOr(CCaptionManagerBase* captions, uint32_t id, const wchar_t* builtIn) {
  return CaptionTextOf(captions, WND_TABLE_CAPTIONS, static_cast<int32_t>(id), builtIn);
}
}  // namespace

QString FieldCaption(CCaptionManagerBase* captions, const stField_t& field) {
  return CaptionOr(captions, field.uId, field.szCaption);
}
QString TableCaption(CCaptionManagerBase* captions, const stTable_t& table) {
  return CaptionOr(captions, table.uId, table.szCaption);
}
