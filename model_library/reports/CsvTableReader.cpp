#include "model_library/reports/CsvTableReader.h"

#include <algorithm>
#include <cstring>

#include "common/CaptionCell.h"
#include "platform/TextCodec.h"

namespace {

// The lines of the file as text. A CR, like a NUL, ends the line's text; an
// LF ends the line. UTF-16 text is split by code units, so a character whose
// code holds the byte 0A or 0D does not break its line.
// Each line is handed on as it is decoded, so that only one is held at a time.
template <typename Unit, typename Decode, typename OnLine>
void SplitLines(const Unit* units, size_t count, Decode decode, OnLine onLine) {
  size_t start = 0;
  while (start < count) {
    size_t end = start;
    while (end < count && units[end] != Unit('\n')) ++end;
    size_t textEnd = start;
    while (textEnd < end && units[textEnd] != Unit('\r') && units[textEnd] != Unit(0)) ++textEnd;
    onLine(decode(units + start, textEnd - start));
    start = end + 1;
  }
}

template <typename OnLine>
void ForEachLine(const uint8_t* data, size_t size, OnLine onLine) {
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    std::vector<uint16_t> units((size - 2) / 2);
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<uint16_t>(data[2 + 2 * i] | data[3 + 2 * i] << 8);
    SplitLines(units.data(), units.size(), [](const uint16_t* text, size_t length) {
      return platform::Utf16LeToWide(reinterpret_cast<const uint8_t*>(text), length * 2);
    }, onLine);
    // A last odd byte still completes a line of its own.
    if (size % 2 && (units.empty() || units.back() == '\n')) onLine(std::wstring());
  } else {
    SplitLines(reinterpret_cast<const char*>(data), size, [](const char* text, size_t length) {
      return platform::Utf8ToWide(std::string(text, length));
    }, onLine);
  }
}

// The values of a line in register bytes. Commas separate values, several
// in a row counting as one; a value that opens a quote runs on, commas
// included, to a value that closes it. Quotes around a value are removed.
std::vector<std::string> SplitValues(const std::string& line) {
  std::vector<std::string> tokens;
  for (size_t start = 0;;) {
    size_t comma = line.find(',', start);
    tokens.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::vector<std::string> values;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].empty()) continue;
    std::string value = tokens[i];
    auto open = [&value] { return value.front() == '"' && (value.size() < 2 || value.back() != '"'); };
    while (open() && i + 1 < tokens.size()) value += ',' + tokens[++i];
    size_t first = value.find_first_not_of('"');
    value = first == std::string::npos ? std::string() : value.substr(first, value.find_last_not_of('"') - first + 1);
    values.push_back(value);
  }
  return values;
}

// The file name without its extension and without the leading characters
// that occur in the report code: what the register stamped it with.
std::wstring TimeStampOf(const std::wstring& fileName, const std::wstring& code) {
  std::wstring rest = fileName.substr(0, fileName.rfind(L'.'));
  std::wstring letters = platform::ToUpper(code);
  size_t first = 0;
  while (first < rest.size() && letters.find(platform::ToUpperChar(rest[first])) != std::wstring::npos) ++first;
  return rest.substr(first);
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

int ReadCsvRows(const uint8_t* data, size_t size, const stTable_t& table, std::vector<uint8_t>& rows) {
  const size_t recordSize = table.nRecordSize > 0 ? static_cast<size_t>(table.nRecordSize) : 0;
  const int columns = std::max(0, std::min(table.nFieldCount, MAX_TABLE_FIELDS));
  CCaptionManagerBase* manager = CurrentCaptionManager();
  int count = 0;
  std::string bytes;
  ForEachLine(data, size, [&](const std::wstring& line) {
    bytes.clear();
    if (manager) manager->TextToEcr(line, bytes);
    std::vector<std::string> values = SplitValues(bytes);
    size_t row = rows.size();
    rows.resize(row + recordSize, 0);
    for (int column = 0; column < columns && static_cast<size_t>(column) < values.size(); ++column) {
      const stField_t& field = table.aFields[column];
      size_t width = field.nWidth > 0 ? static_cast<size_t>(field.nWidth) : 0;
      size_t offset = field.nOffset > 0 ? static_cast<size_t>(field.nOffset) : 0;
      if (offset >= recordSize) continue;
      width = std::min({width, recordSize - offset, values[column].size()});
      std::memcpy(&rows[row + offset], values[column].data(), width);
    }
    ++count;
  });
  return count;
}

size_t CountCsvLines(const uint8_t* data, size_t size) {
  return static_cast<size_t>(std::count(data, data + size, uint8_t('\n'))) + 1;
}

std::wstring CsvTableCaption(const std::wstring& fileName, const std::wstring& code, const std::wstring& reportCaption) {
  return reportCaption + L" " + TimeStampOf(fileName, code);
}

int CsvReportDay(const std::wstring& fileName, const std::wstring& code, int fileDay) {
  const std::wstring stamp = TimeStampOf(fileName, code);
  constexpr size_t kMonthDayHourMinute = 8;
  if (stamp.size() != kMonthDayHourMinute ||
      !std::all_of(stamp.begin(), stamp.end(), [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; }))
    return fileDay;
  auto twoDigits = [&stamp](size_t at) { return (stamp[at] - L'0') * 10 + (stamp[at + 1] - L'0'); };
  const int month = twoDigits(0), day = twoDigits(2);
  if (month < 1 || month > 12 || day < 1 || twoDigits(4) > 23 || twoDigits(6) > 59) return fileDay;
  const int monthDay = month * 100 + day;
  const int year = fileDay / 10000 - (monthDay > fileDay % 10000 ? 1 : 0);
  return day <= DaysInMonth(year, month) ? year * 10000 + monthDay : fileDay;
}
