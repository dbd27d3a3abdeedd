/*
 * Works out a reading's local date and time from a report file's name and file time, and does the
 * summaries' date arithmetic on YYYY-MM-DD texts. ParseDate checks each date. DaysFromCivil and
 * CivilFromDays convert between civil dates and a count of days since 1970-01-01, so adding days,
 * finding a week's Monday and taking differences become integer sums. On an invalid date text,
 * AddDays and WeekOf return their input and DaysBetween returns 0.
 */
#include "sales/ReadingTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/TextCodec.h"

namespace {

struct Civil {
  int year, month, day;
};

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(Civil date) {
  // Years are counted from March, so February is the last month and a leap day adds nothing to
  // later months. Worked through for 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080,
  // giving 584388 + 135080 - 719468 = 0.
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return int64_t{era} * 146097 + doe - 719468;
}

Civil CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int doe = static_cast<int>(days - era * 146097);
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int day = doy - (153 * mp + 2) / 5 + 1;
  const int month = mp < 10 ? mp + 3 : mp - 9;
  return Civil{static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

bool ParseDate(const std::string& text, Civil& date) {
  // Fixed shape "DDDD-DD-DD" only. "2024-1-05" is refused by its length.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  date = Civil{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
  if (date.month < 1 || date.month > 12 || date.day < 1) return false;
  // Round-tripping the date rejects days past the month's end. 2023-06-31 comes back as 2023-07-01
  // and 2023-02-29 as 2023-03-01, so neither passes.
  const Civil next = CivilFromDays(DaysFromCivil(date));
  return next.month == date.month && next.day == date.day;  // no 31 June
}

std::string DateText(const Civil& date) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Two decimal digits at the position, or -1.
int TwoDigits(const std::wstring& text, size_t at) {
  // Bounds come first, so a short stamp gives -1 rather than reading past its end.
  if (at + 2 > text.size() || text[at] < L'0' || text[at] > L'9' || text[at + 1] < L'0' || text[at + 1] > L'9') return -1;
  return (text[at] - L'0') * 10 + (text[at + 1] - L'0');
}

// The digits after the kind's code, up to the extension.
std::wstring StampOf(const std::wstring& fileName, const std::wstring& code) {
  // Drops as many characters as the code has, without comparing them. "FINC12251407.ECR" with
  // "FINC" gives "12251407".
  std::wstring stamp = fileName.substr(std::min(code.size(), fileName.size()));
  return stamp.substr(0, stamp.find(L'.'));
}

}  // namespace

std::string ReadingTimeOf(const std::wstring& fileName, const std::wstring& code, int64_t modifiedNs,
                          const std::string& date) {
  const std::time_t seconds = static_cast<std::time_t>(modifiedNs / 1000000000);
  std::tm local{};
  localtime_r(&seconds, &local);
  Civil day{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  int hour = local.tm_hour, minute = local.tm_min;

  const std::wstring stamp = StampOf(fileName, code);
  const bool hasDate = stamp.size() == 8;
  // Eight digits are MMDDHHMM and four are HHMM. An hour or minute out of range keeps the file's
  // own time.
  if (stamp.size() == 8 || stamp.size() == 4) {
    const size_t timeAt = hasDate ? 4 : 0;
    const int h = TwoDigits(stamp, timeAt), m = TwoDigits(stamp, timeAt + 2);
    if (h >= 0 && h < 24 && m >= 0 && m < 60) hour = h, minute = m;
  }
  if (hasDate) {
    Civil named{day.year, TwoDigits(stamp, 0), TwoDigits(stamp, 2)};
    // The name has no year, so it takes the file's year unless that would put it after the file. A
    // file dated 2024-01-03 named "1231..." becomes 2023-12-31.
    if (named.month > day.month || (named.month == day.month && named.day > day.day)) --named.year;
    // Month 13 or day 32 fail here and the file's date stays. A hyphenated -1 fails on its
    // characters.
    if (ParseDate(DateText(named), named)) day = named;
  }
  Civil given{};
  // A valid given date replaces only the day. The hour and minute still come from the name or the
  // file.
  if (ParseDate(date, given)) day = given;
  char time[24];
  std::snprintf(time, sizeof time, " %02d:%02d", hour, minute);
  return DateText(day) + time;
}

bool IsDate(const std::string& text) {
  Civil date{};
  return ParseDate(text, date);
}

std::string WeekOf(const std::string& date) {
  Civil civil{};
  if (!ParseDate(date, civil)) return date;
  const int64_t days = DaysFromCivil(civil);
  // 1970-01-01 was a Thursday: day 0 is weekday 3 counting Monday as 0.
  const int64_t weekday = ((days + 3) % 7 + 7) % 7;
  return DateText(CivilFromDays(days - weekday));
}

// Cuts the first seven characters without checking that the text is a date.
std::string MonthOf(const std::string& date) { return date.substr(0, 7); }

std::string AddDays(const std::string& date, int64_t days) {
  Civil civil{};
  if (!ParseDate(date, civil)) return date;
  return DateText(CivilFromDays(DaysFromCivil(civil) + days));
}

int64_t DaysBetween(const std::string& from, const std::string& to) {
  Civil first{}, last{};
  if (!ParseDate(from, first) || !ParseDate(to, last)) return 0;
  return DaysFromCivil(last) - DaysFromCivil(first);
}
