// When a reading was taken, and the calendar arithmetic of the summaries.
// Times are local "YYYY-MM-DD HH:MM" texts, dates "YYYY-MM-DD".
#pragma once

#include <cstdint>
#include <string>

// The time of a report file: month, day, hour and minute from a name that
// holds them after the kind's code ("FINC12251407.ECR", as the transfer
// names reports when asked for the longer time stamp), the year from the
// file's time (the year before when that month and day lie after it);
// hour and minute only ("FINC1407.ECR") or none take the date from the file
// time. A date given (YYYY-MM-DD) replaces the date found.
std::string ReadingTimeOf(const std::wstring& fileName, const std::wstring& code, int64_t modifiedNs,
                          const std::string& date);

// Whether the text is a valid date YYYY-MM-DD.
bool IsDate(const std::string& text);
// The Monday of the date's week, and the date's month "YYYY-MM".
std::string WeekOf(const std::string& date);
std::string MonthOf(const std::string& date);
// The date `days` days later (earlier when negative); the date itself when it is no date.
std::string AddDays(const std::string& date, int64_t days);
// Days from `from` to `to` (negative when `to` comes first); 0 when either is no date.
int64_t DaysBetween(const std::string& from, const std::string& to);
