// Daily report files of one register for the sales benchmarks: every report
// kind once a day, each day selling a little differently.
#pragma once

#include <filesystem>
#include <string>

#include "DemoReports.h"
#include "platform/TextCodec.h"

inline int DaysInMonth(int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month - 1];
}

// The first `days` days of a year of daily reports, in a new folder.
inline std::string WriteDays(const std::string& root, const std::string& name, int days) {
  const std::string folder = root + "/" + name;
  std::filesystem::create_directories(folder);
  int written = 0;
  for (int month = 1; month <= 12 && written < days; ++month)
    for (int day = 1; day <= DaysInMonth(month) && written < days; ++day, ++written)
      WriteDemoDay(platform::Utf8ToWide(folder), month, day, written);
  return folder;
}
