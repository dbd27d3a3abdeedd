// A month of daily Z reports of two registers, for the sales history.
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "Demo.h"
#include "DemoReports.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

constexpr int kRegisters = 2;

int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool PreviousMonth(int& year, int& month) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return false;
  year = local.tm_year + 1900;
  month = local.tm_mon;  // 0 is January: the month before is December of the year before
  if (month == 0) --year, month = 12;
  return true;
}

bool WriteDemoSalesMonth(const std::wstring& folder, int year, int month, std::string& error) {
  for (int reg = 1; reg <= kRegisters; ++reg) {
    const std::wstring data = platform::JoinPath(folder, L"Register" + std::to_wstring(reg));
    std::error_code failure;
    std::filesystem::create_directories(platform::NativePath(data), failure);
    if (!platform::GetFileStatus(data).bDirectory) return error = "cannot create " + platform::WideToUtf8(data), false;
    for (int day = 1; day <= DaysIn(year, month); ++day) {
      // The second register sells a little differently from the first, and
      // no two days of a year sell the same, so that the months of one
      // register differ (the sales store takes equal files for one reading).
      if (!WriteDemoDay(data, month, day, day + 31 * (month - 1) + 7 * (reg - 1)))
        return error = "cannot write the reports into " + platform::WideToUtf8(data), false;
    }
  }
  return true;
}
