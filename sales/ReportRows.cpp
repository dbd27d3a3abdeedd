/*
 * Turns the value lines of a received report into typed sales rows, chosen by report code.
 * ReadReportRows looks the code up in kRowLayouts and runs that layout's reader. Each reader
 * checks the line count or the values per line, converts numbers through ParseDigits and its
 * wrappers, and appends to the matching vector of ReportRows. A reader stops at the first bad
 * line, and its message gives that line's 1-based position within the lines passed in. Rows
 * appended before the failure stay.
 */
#include "sales/ReportRows.h"

#include <cstring>

#include "platform/TextCodec.h"

namespace {

// The forms of the financial report's lines: A amount, C count and amount,
// D derived amount, S count only.
constexpr char kFinancialForms[] =
    "AAA"
    "CACADDDDADDDDADDDDACCCCAACCCCCCCCCCCSCCCCAACCCCCCCCCCAAAAAAAAACCCCSSS";
// The character count of the string without its terminating nul, one form per line.
constexpr int kFinancialLines = sizeof kFinancialForms - 1;
static_assert(kFinancialLines == 72, "three header entries and the 69 of the block");
// An all-clerk report: per clerk a header line and the financial block.
constexpr int kClerkLines = 1 + kFinancialLines - 3;
// Offset within a clerk's block: the header line is at 0, and the block's first entry follows it.
// The block has 70 lines, 1 + 72 - 3.
constexpr int kClerkNetSales = 1;  // the block's first entry, net sales
constexpr int kHours = 24;
constexpr int kDepartmentValues = 6;
constexpr int kPluValues = 13;
constexpr int kPluLevels = 3;
// Level k's quantity is value 7 + 2k and its amount 8 + 2k, so the three levels fill values 7 to
// 12.
constexpr int kPluFirstLevel = 7;

// Reads an optional '-', digits and at most one '.', scaled to exactly fractionDigits decimals. A
// negative fractionDigits keeps every digit. "-", "." and "" fail for lack of a digit, and a
// second '.' fails as a non-digit.
bool ParseDigits(const std::wstring& text, int fractionDigits, int64_t& value) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == L'-';
  if (negative) ++at;
  int64_t result = 0;
  int fraction = -1;  // digits after the point, -1 before it
  bool anyDigit = false;
  for (; at < text.size(); ++at) {
    const wchar_t c = text[at];
    if (c == L'.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    if (c < L'0' || c > L'9') return false;
    // Extra decimals are still checked as digits but cut, not rounded. With 3, "1.23456" gives
    // 1234.
    if (fractionDigits >= 0 && fraction >= fractionDigits) continue;  // finer than kept
    // Refuses a little below the true limit, so that multiplying by ten and adding a digit can
    // never overflow.
    if (result > (INT64_MAX - 9) / 10) return false;
    result = result * 10 + (c - L'0');
    anyDigit = true;
    if (fraction >= 0) ++fraction;
  }
  if (!anyDigit) return false;
  // Pads the missing decimals. With 3, "1.5" reads as 15 and becomes 1500, and "2" becomes 2000.
  // With 0 nothing is padded.
  for (int i = fraction < 0 ? 0 : fraction; fractionDigits >= 0 && i < fractionDigits; ++i) {
    if (result > INT64_MAX / 10) return false;
    result *= 10;
  }
  value = negative ? -result : result;
  return true;
}

bool ParseNumber(const std::wstring& text, int& value) {
  int64_t wide = 0;
  // Parsed as 64 bits first, so a value outside int's range is refused rather than truncated.
  if (!ParseDigits(text, 0, wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
  value = static_cast<int>(wide);
  return true;
}

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

// Fails the line with a message that names it.
bool Refuse(std::string& error, size_t line, const char* what) {
  // Positions count from 0 in the code but are shown from 1.
  error = "line " + std::to_string(line + 1) + ": " + what;
  return false;
}

// The caller must supply at least first + 72 lines. Each row records its position i, so rows stay
// identifiable by entry.
bool ReadFinancial(const std::vector<ValueLine>& lines, size_t first, std::vector<FinancialRow>& rows,
                   std::string& error) {
  for (int i = 0; i < kFinancialLines; ++i) {
    const size_t index = first + static_cast<size_t>(i);
    const ValueLine& line = lines[index];
    if (line.size() != 3) return Refuse(error, index, "a financial entry needs three values");
    FinancialRow row{i, Utf8(line[0]), std::nullopt, std::nullopt};
    int64_t value = 0;
    const char form = kFinancialForms[i];
    // A C line has its count in the second value, and an S line has its count in the third, its
    // only number. A and D lines carry only an amount.
    if (form == 'C' || form == 'S') {
      if (!ParseDigits(line[form == 'C' ? 1 : 2], 0, value)) return Refuse(error, index, "unreadable count");
      row.count = value;
    }
    if (form != 'S') {
      if (!ParseAmount(line[2], value)) return Refuse(error, index, "unreadable amount");
      row.amount = value;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

bool ReadFinancialReport(const std::vector<ValueLine>& lines, ReportRows& rows, std::string& error) {
  // The size must be exact. Anything other than 72 lines is refused before any row is read.
  if (lines.size() != kFinancialLines) return error = "a financial report has 72 lines", false;
  return ReadFinancial(lines, 0, rows.financial, error);
}

bool ReadClerks(const std::vector<ValueLine>& lines, ReportRows& rows, std::string& error) {
  // Only whole blocks are accepted: 140 lines give two clerks and 141 are refused. No lines give
  // no clerks.
  if (lines.size() % kClerkLines) return error = "a clerk's block is incomplete", false;
  for (size_t first = 0; first < lines.size(); first += kClerkLines) {
    const ValueLine& header = lines[first];
    const ValueLine& net = lines[first + kClerkNetSales];
    // The name is the header's second value, empty if the header has only one.
    ClerkRow row{0, header.size() > 1 ? Utf8(header[1]) : std::string(), 0, 0};
    if (header.empty() || !ParseNumber(header[0], row.clerk)) return Refuse(error, first, "unreadable clerk number");
    // From each block only the header and net sales are read. The remaining lines of the block are
    // skipped unchecked.
    if (net.size() != 3 || !ParseDigits(net[1], 0, row.count) || !ParseAmount(net[2], row.amount))
      return Refuse(error, first + kClerkNetSales, "unreadable net sales");
    rows.clerks.push_back(std::move(row));
  }
  return true;
}

bool ReadDepartments(const std::vector<ValueLine>& lines, ReportRows& rows, std::string& error) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const ValueLine& line = lines[i];
    DepartmentRow row{};
    // Of the six values, 0 is the number, 1 the name, 2 the group, 4 the quantity and 5 the
    // amount. Value 3 is not read.
    if (line.size() != kDepartmentValues || !ParseNumber(line[0], row.department) || !ParseNumber(line[2], row.group) ||
        !ParseQuantity(line[4], row.quantity) || !ParseAmount(line[5], row.amount))
      return Refuse(error, i, "not a department line");
    row.name = Utf8(line[1]);
    rows.departments.push_back(std::move(row));
  }
  return true;
}

// A PLU's sales add up its three price levels.
bool ReadPlus(const std::vector<ValueLine>& lines, ReportRows& rows, std::string& error) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const ValueLine& line = lines[i];
    PluRow row{};
    if (line.size() != kPluValues || !ParseDigits(line[0], 0, row.code) || !ParseNumber(line[2], row.department) ||
        !ParseNumber(line[4], row.group))
      return Refuse(error, i, "not a PLU line");
    // The three price levels are added into one quantity and one amount per PLU.
    for (int level = 0; level < kPluLevels; ++level) {
      int64_t quantity = 0, amount = 0;
      if (!ParseQuantity(line[kPluFirstLevel + 2 * level], quantity) || !ParseAmount(line[kPluFirstLevel + 2 * level + 1], amount))
        return Refuse(error, i, "unreadable PLU sales");
      row.quantity += quantity;
      row.amount += amount;
    }
    row.name = Utf8(line[1]);
    rows.plus.push_back(std::move(row));
  }
  return true;
}

bool ReadHours(const std::vector<ValueLine>& lines, ReportRows& rows, std::string& error) {
  // One line per hour. The row's hour is its position, 0 to 23, not a value read from the line.
  if (lines.size() != kHours) return error = "an hourly report has 24 lines", false;
  for (int hour = 0; hour < kHours; ++hour) {
    const ValueLine& line = lines[static_cast<size_t>(hour)];
    HourRow row{hour, 0, 0};
    if (line.size() != 3 || !ParseDigits(line[1], 0, row.count) || !ParseAmount(line[2], row.amount))
      return Refuse(error, static_cast<size_t>(hour), "not an hour line");
    rows.hours.push_back(row);
  }
  return true;
}

using RowReader = bool (*)(const std::vector<ValueLine>&, ReportRows&, std::string&);
struct RowLayout {
  const wchar_t* code;
  RowReader read;
};
// A code missing from this table has no sales rows. ReadReportRows then accepts its lines as they
// are.
const RowLayout kRowLayouts[] = {
    {L"FINC", ReadFinancialReport}, {L"ALCL", ReadClerks}, {L"ALDP", ReadDepartments},
    {L"ALPL", ReadPlus},            {L"HOUR", ReadHours},
};

// Exact, case-sensitive match on the code.
const RowLayout* LayoutOf(const std::wstring& code) {
  for (const RowLayout& layout : kRowLayouts)
    if (code == layout.code) return &layout;
  return nullptr;
}

}  // namespace

bool HasSalesRows(const std::wstring& code) { return LayoutOf(code) != nullptr; }

bool ReadReportRows(const std::wstring& code, const std::vector<ValueLine>& lines, ReportRows& rows,
                    std::string& error) {
  const RowLayout* layout = LayoutOf(code);
  // A missing layout counts as success and leaves `rows` untouched.
  return !layout || layout->read(lines, rows, error);
}

bool ParseAmount(const std::wstring& text, int64_t& value) {
  // The decimal point, where the converter puts one, only marks the last two digits.
  std::wstring digits = text;
  const size_t point = digits.find(L'.');
  if (point != std::wstring::npos) digits.erase(point, 1);
  // "12.34" becomes "1234" and reads as 1234. With fractionDigits 0, any digits after a second
  // point are dropped.
  return ParseDigits(digits, 0, value);
}

// Quantities are kept in thousandths: "2" gives 2000 and "0.25" gives 250.
bool ParseQuantity(const std::wstring& text, int64_t& value) { return ParseDigits(text, 3, value); }
