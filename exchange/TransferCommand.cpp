/*
 * Builds the transfer program's ten arguments for one row and the log form of its command line,
 * and maps port names to arguments and back. Report rows are always received and may carry the
 * Z-clear flag in their first number. Table rows use the first number only to mark a count prefix.
 */
#include "exchange/TransferCommand.h"

#include <algorithm>
#include <cstdlib>

#include "platform/TextCodec.h"

namespace exchange {

namespace {

const char kExtension[] = "ECR";
const char kStartAfterDelay[] = "1";
constexpr size_t kFolderArgument = 3;  // the fourth value
enum { MODE_FIRST = 1, MODE_FIRST_AND_LAST = 2 };

struct ItemNumbers {
  int nMode;
  int nFirst;
  int nLast;
};

ItemNumbers NumbersOf(const TransferRow& row, bool bZReportClear) {
  // Table rows: mode 1; first is 1 when the file begins with a record count, else 0; last is 0.
  if (!row.bReport) return {MODE_FIRST, row.bCountPrefix ? 1 : 0, 0};
  // For reports, the first number counts only when the report takes one. A last number that is not
  // asked for or is below 1 falls back to the first, with mode 1. Example: nParamCount 2, nFirst
  // 5, nLast 9 with Z clear gives mode 2, first 5 + 0x8000 = 32773, last 9.
  const bool bLastShown = row.nParamCount > 1;
  const int first = row.nParamCount > 0 ? row.nFirst : 0;
  const int last = bLastShown && row.nLast >= 1 ? row.nLast : first;
  return {bLastShown && row.nLast >= 1 ? MODE_FIRST_AND_LAST : MODE_FIRST,
          first + (bZReportClear ? kZReportClear : 0), last};
}

std::string WithTrailingSlash(const std::string& folder) {
  // Adds the slash only when it is missing; an empty folder becomes "/".
  return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

std::vector<std::string> ItemArguments(const TransferRow& row, const TransferSettings& settings) {
  const ItemNumbers numbers = NumbersOf(row, settings.bZReportClear);
  const int direction = row.bReport ? DIRECTION_RECEIVE : settings.nDirection;
  return {settings.strPort,
          std::to_string(settings.nBaudRate),
          std::to_string(direction),
          WithTrailingSlash(settings.strDataFolder),
          std::to_string(row.nItem),
          kExtension,
          std::to_string(numbers.nMode),
          std::to_string(numbers.nFirst),
          std::to_string(numbers.nLast),
          kStartAfterDelay};
}

std::string CommandLineText(const std::string& program, const std::vector<std::string>& arguments) {
  std::string text = "\"" + program + "\"";
  for (size_t i = 0; i < arguments.size(); ++i)
    text += i == kFolderArgument ? " \"" + arguments[i] + "\"" : " " + arguments[i];
  return text;
}

std::string PortArgument(const std::string& port) {
  const std::wstring wide = platform::Utf8ToWide(port);
  if (platform::EqualsNoCase(wide, L"USB")) return "0";
  // Needs at least one character after the prefix, which is matched without case. Example: "com3"
  // gives "3".
  if (wide.size() > 3 && platform::EqualsNoCase(wide.substr(0, 3), L"COM")) return port.substr(3);
  return port;
}

std::string DeviceOfPortArgument(const std::string& argument) {
  // Only all-digit text counts as a number: 0 is the USB adapter and n is /dev/ttyS(n-1), so "1"
  // opens /dev/ttyS0. Any other text is taken as a device path already.
  if (!AllDigits(argument)) return argument;
  const long number = std::strtol(argument.c_str(), nullptr, 10);
  return number == 0 ? std::string() : "/dev/ttyS" + std::to_string(number - 1);
}

}  // namespace exchange
