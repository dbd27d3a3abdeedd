/*
 * Reads and edits the register's key grid through two tables of one data object: the grid, whose
 * cells hold function codes, and the function list, whose row index is the code and whose enable,
 * caption and text fields are found by caption when attached. Every value is read as the editor
 * shows it, through FormatValue, and numbers are parsed from that text, so codes and flags follow
 * each field's display format. Attach must succeed before the other members mean anything; until
 * then the pointers are null, and counts, lookups and Save give 0, -1, empty text or the code as
 * text. Assign writes codes into the grid in memory only, and Save then writes the object's file.
 */
#include "keyboard_layout/KeyboardLayout.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "common/CaptionCell.h"
#include "common/ValueFormat.h"

namespace {

// Tables of the keyboard view, and the fields of the key function list.
constexpr int TABLE_KEY_MAP = 0;
constexpr int TABLE_FUNCTION_LIST = 1;
constexpr const wchar_t* FIELD_ENABLE = L"ENABLE";
constexpr const wchar_t* FIELD_CAPTION = L"CAPTION";
constexpr const wchar_t* FIELD_TEXT = L"LIST STRING";

// Index of the first field whose caption equals `caption` exactly, or -1; the scan stops at
// MAX_TABLE_FIELDS even when the table claims more fields.
int FieldNamed(const stTable_t& table, const wchar_t* caption) {
  for (int field = 0; field < table.nFieldCount && field < MAX_TABLE_FIELDS; ++field)
    if (std::wcscmp(table.aFields[field].szCaption, caption) == 0) return field;
  return -1;
}

std::wstring Shown(const stTable_t& table, int row, int field) {
  std::wstring text;
  FormatValue(FieldValue(table, row, field), text, table.aFields[field]);
  return text;
}

// Leading digits of the shown text in base 10, or 0 when it starts with none: a cell shown as "12"
// gives 12, and a blank one gives 0, which IsEnabled reads as disabled.
int ShownNumber(const stTable_t& table, int row, int field) {
  return static_cast<int>(std::wcstol(Shown(table, row, field).c_str(), nullptr, 10));
}

std::wstring Trimmed(const std::wstring& text) {
  const auto blank = [](wchar_t ch) { return std::iswspace(static_cast<wint_t>(ch)) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), blank);
  auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  // For text that is all blank, begin is past the end and end is at the start, so the check
  // returns empty instead of building a string from a reversed range.
  return begin < end ? std::wstring(begin, end) : std::wstring();
}

}  // namespace

KeyboardAttach CKeyboardLayout::Attach(CEcrData* keyboardView) {
  *this = CKeyboardLayout();
  if (!keyboardView) return KEYBOARD_NO_DATA;
  // An object loaded earlier is not read again, so edits it holds stay; a failed load is not
  // reported here.
  if (!keyboardView->m_bLoaded) keyboardView->Load(nullptr);
  stTable_t* list = keyboardView->GetTable(TABLE_FUNCTION_LIST);
  if (!list || FieldNamed(*list, FIELD_ENABLE) < 0 || FieldNamed(*list, FIELD_CAPTION) < 0 ||
      FieldNamed(*list, FIELD_TEXT) < 0)
    return KEYBOARD_NO_LIST;
  stTable_t* map = keyboardView->GetTable(TABLE_KEY_MAP);
  // The grid's field count becomes Columns, so a count outside 1..MAX_TABLE_FIELDS is refused
  // rather than letting Code index past the fields array.
  if (!map || map->nFieldCount <= 0 || map->nFieldCount > MAX_TABLE_FIELDS) return KEYBOARD_NO_MAP;
  m_pData = keyboardView;
  m_pList = list;
  m_pMap = map;
  m_nEnableField = FieldNamed(*list, FIELD_ENABLE);
  m_nCaptionField = FieldNamed(*list, FIELD_CAPTION);
  m_nTextField = FieldNamed(*list, FIELD_TEXT);
  return KEYBOARD_ATTACHED;
}

const wchar_t* CKeyboardLayout::AttachMessage(KeyboardAttach outcome) {
  switch (outcome) {
    case KEYBOARD_ATTACHED: return L"";
    case KEYBOARD_NO_DATA: return L"There is no pertinent data";
    case KEYBOARD_NO_LIST: return L"KEYBOARD LIST NOTFOUND";
    case KEYBOARD_NO_MAP: return L"KEYBOARD MAP NOTFOUND";
  }
  return L"";
}

int CKeyboardLayout::Rows() const { return m_pMap ? m_pMap->nRecordCount : 0; }
int CKeyboardLayout::Columns() const { return m_pMap ? m_pMap->nFieldCount : 0; }

int CKeyboardLayout::Code(int row, int column) const {
  // Out of the grid gives -1, which HasRow rejects, so IsAssignable is false and KeyName gives
  // "-1".
  if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) return -1;
  return ShownNumber(*m_pMap, row, column);
}

bool CKeyboardLayout::IsAssignable(int row, int column) const { return IsEnabled(Code(row, column)); }

std::wstring CKeyboardLayout::KeyName(int row, int column) const { return FunctionName(Code(row, column)); }

bool CKeyboardLayout::HasRow(int code) const { return m_pList && code >= 0 && code < m_pList->nRecordCount; }

int CKeyboardLayout::ListNumber(int code, int field) const {
  return HasRow(code) ? ShownNumber(*m_pList, code, field) : 0;
}

// Only a shown value of exactly 1 enables; a code outside the list reads as 0.
bool CKeyboardLayout::IsEnabled(int code) const { return ListNumber(code, m_nEnableField) == 1; }

std::wstring CKeyboardLayout::FunctionName(int code) const {
  if (!HasRow(code)) return std::to_wstring(code);
  const std::wstring text = Trimmed(Shown(*m_pList, code, m_nTextField));
  // The list's caption number picks the caption text, and the trimmed list text is what
  // CaptionTextOr falls back to.
  return CaptionTextOr(WND_TABLE_CAPTIONS, ListNumber(code, m_nCaptionField), text.c_str());
}

std::vector<KeyFunction> CKeyboardLayout::Functions() const {
  std::vector<KeyFunction> functions;
  for (int code = 0; m_pList && code < m_pList->nRecordCount; ++code)
    if (IsEnabled(code)) functions.push_back({code, FunctionName(code)});
  return functions;
}

std::vector<KeyPosition> CKeyboardLayout::KeysBetween(KeyPosition corner, KeyPosition other) {
  std::vector<KeyPosition> keys;
  // Column by column with rows inside: corners (2,1) and (0,3) give rows 0..2 of columns 1..3,
  // nine keys starting (0,1),(1,1),(2,1); positions outside the grid are included and Assign skips
  // them.
  for (int column = std::min(corner.nColumn, other.nColumn); column <= std::max(corner.nColumn, other.nColumn);
       ++column)
    for (int row = std::min(corner.nRow, other.nRow); row <= std::max(corner.nRow, other.nRow); ++row)
      keys.push_back({row, column});
  return keys;
}

int CKeyboardLayout::Assign(int code, const std::vector<KeyPosition>& keys) {
  if (!IsEnabled(code)) return 0;
  const std::wstring text = std::to_wstring(code);
  int changed = 0;
  for (const KeyPosition& key : keys) {
    // A key out of the grid or holding a disabled function is skipped, and so is one already
    // holding `code`, so the count covers only real changes: three keys of which one is fixed and
    // one already holds the code give 1.
    if (!IsAssignable(key.nRow, key.nColumn) || Code(key.nRow, key.nColumn) == code) continue;
    // The code goes in as decimal text parsed by the field's own format, the reverse of how Code
    // reads it.
    ParseValue(m_pMap->aFields[key.nColumn], FieldValue(*m_pMap, key.nRow, key.nColumn), text.c_str());
    ++changed;
  }
  return changed;
}

int CKeyboardLayout::Save() { return m_pData ? m_pData->Save(nullptr) : 0; }
