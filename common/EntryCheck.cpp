/*
 * Shared entry checks for table values. ReadEntryNumber reads text as a plain decimal.
 * CheckEnteredValue applies, in order, the range or owner check, the width limit and the
 * printable-character check. EnterValue stores accepted text with ParseValue and counts one change
 * for the table's owner. CellState decides greying by formatting the stored value and reading it
 * back as a number.
 */
#include "common/EntryCheck.h"

#include <cmath>
#include <cwchar>

#include "common/ValueFormat.h"

namespace {
bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }
bool IsBlank(wchar_t ch) { return ch == L' ' || (ch >= L'\t' && ch <= L'\r'); }

std::wstring Format(const wchar_t* format, double a, double b) {
  wchar_t buffer[160];
  std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format, a, b);
  return buffer;
}
}  // namespace

double ReadEntryNumber(const wchar_t* text, const wchar_t** rest) {
  const wchar_t* start = text ? text : L"";
  const wchar_t* p = start;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
  // All digits as one integer and the count of decimals, divided once at the
  // end: the result is the double nearest to the text, like a literal, and
  // does not depend on the locale's decimal point.
  double mantissa = 0;
  int digits = 0;
  int decimals = 0;
  // "-12.50" collects mantissa 1250 over 4 digits with 2 decimals, so it reads as 12.5 and then
  // -12.5.
  for (; IsDigit(*p); ++p, ++digits) mantissa = mantissa * 10 + (*p - L'0');
  // A point is taken only after digits or before a digit. So "5." reads 5 with the rest after the
  // point, ".5" reads 0.5, and "." alone reads nothing.
  if (*p == L'.' && (digits > 0 || IsDigit(p[1]))) {
    for (++p; IsDigit(*p); ++p, ++digits, ++decimals) mantissa = mantissa * 10 + (*p - L'0');
  }
  if (digits == 0) {
    // With no digit, the rest points back before any blanks and sign, so "  " and "-" are not
    // whole numbers while the empty text is.
    if (rest) *rest = start;
    return 0;
  }
  if (rest) *rest = p;
  double value = decimals ? mantissa / std::pow(10.0, decimals) : mantissa;
  return negative ? -value : value;
}

bool IsEntryNumber(const wchar_t* text, double& value) {
  const wchar_t* rest = nullptr;
  value = ReadEntryNumber(text, &rest);
  // Anything left after the number refuses it, trailing blanks included: "5 " is not a number.
  return *rest == L'\0';
}

bool TakesDecimals(const stField_t& field) { return (field.uType & FT_STORAGE_MASK) == FT_AMOUNT6; }

std::wstring RangeMessage(double min, double max) { return Format(L"Range is %.0f - %.0f", min, max); }

int CheckEntry(stTable_t& table, int field, int row, const wchar_t* text, std::wstring& message) {
  message.clear();
  // A field index outside the table is refused with an empty message.
  if (field < 0 || field >= table.nFieldCount) return 0;
  const stField_t& descriptor = table.aFields[field];
  switch (descriptor.nCheck) {
    case CHECK_RANGE:
      return CheckRange(descriptor, text, message);
    case CHECK_OWNER: {
      if (!table.pOwner) return 1;
      double value = 0;
      // When the text is not a number, the owner receives value 0 together with the raw text and
      // decides for itself.
      IsEntryNumber(text, value);
      CheckReq request{&table, field, row, text ? text : L"", value, &message};
      return table.pOwner->CheckValue(&request) ? 1 : 0;
    }
    default:
      return 1;
  }
}

int CheckRange(const stField_t& field, const wchar_t* text, std::wstring& message) {
  // Equal bounds mean no range check, even for text that is not a number.
  if (field.dMin == field.dMax) return 1;
  double value = 0;
  if (IsEntryNumber(text, value) && value >= field.dMin && value <= field.dMax &&
      (TakesDecimals(field) || value == std::floor(value)))
    return 1;
  message = RangeMessage(field.dMin, field.dMax);
  return 0;
}

int CheckEditLimit(const stField_t& field, const wchar_t* text, std::wstring& message) {
  const size_t length = text ? std::wcslen(text) : 0;
  // A width of zero or less means no limit. Length is counted in wide characters.
  if (field.nWidth <= 0 || length <= static_cast<size_t>(field.nWidth)) return 1;
  wchar_t buffer[96];
  std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"At most %d characters", field.nWidth);
  message = buffer;
  return 0;
}

int CheckPrintable(const stField_t& field, const wchar_t* text, std::wstring& message) {
  if ((field.uType & FT_STORAGE_MASK) != FT_TEXT || !text) return 1;
  for (const wchar_t* p = text; *p; ++p)
    if (*p < L' ' || *p == 0x7F) {
      message = L"Line breaks, tabs and other control characters cannot be stored";
      return 0;
    }
  return 1;
}

int CheckEnteredValue(stTable_t& table, int field, int row, const std::wstring& text, std::wstring& message) {
  message.clear();
  if (field < 0 || field >= table.nFieldCount || field >= MAX_TABLE_FIELDS || row < 0 || row >= table.nRecordCount)
    return 0;
  const stField_t& descriptor = table.aFields[field];
  // The checks run left to right and stop at the first refusal, whose message is the one kept.
  return CheckEntry(table, field, row, text.c_str(), message) && CheckEditLimit(descriptor, text.c_str(), message) &&
         CheckPrintable(descriptor, text.c_str(), message);
}

int EnterValue(stTable_t& table, int field, int row, const std::wstring& text, std::wstring& message) {
  if (!CheckEnteredValue(table, field, row, text, message)) return 0;
  if (!table.pRows || table.nRecordSize <= 0) return 0;
  // The change is counted only after ParseValue has stored the text.
  if (!ParseValue(table.aFields[field], FieldValue(table, row, field), text.c_str())) return 0;
  if (table.pOwner) ++table.pOwner->m_nChanges;
  return 1;
}

int CellState(const stTable_t& table, int row, int field) {
  if (!table.pRows || table.nRecordSize == 0 || field < 0 || field >= table.nFieldCount) return CELL_GREY_READ_ONLY;
  const stField_t& descriptor = table.aFields[field];
  const bool editable = (descriptor.uType & FT_EDITABLE) != 0;
  if (descriptor.uType & FT_GREY_OUTSIDE) {
    std::wstring text;
    // The value is compared as it is displayed. Formatted text that does not start with a number
    // reads as 0, and 0 is what gets compared with [min, max].
    FormatValue(FieldValue(table, row, field), text, descriptor);
    double value = ReadEntryNumber(text.c_str(), nullptr);
    if (value < descriptor.dMin || value > descriptor.dMax) return editable ? CELL_GREY_EDITABLE : CELL_GREY_READ_ONLY;
  }
  return editable ? CELL_EDITABLE : CELL_READ_ONLY;
}
