/*
 * Writes the transfer list beside the transfer program, one line per item number with unused
 * numbers filled by a placeholder line. The file is replaced atomically.
 */
#include "exchange/TransferList.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace exchange {

namespace {

const char kUnusedLine[] = "0DUMMY";
const char kLineEnd[] = "\r\n";
const char kTableDigit = '0';
const char kReportDigit = '1';

}  // namespace

std::string TransferListPath(const std::string& programPath) {
  const std::string exe = ".exe";
  // The extension is matched without case, so "SENDRIX.EXE" becomes "SENDRIX.ini". A name that is
  // only ".exe" is not long enough and gets ".ini" appended.
  if (programPath.size() > exe.size() &&
      platform::EqualsNoCase(platform::Utf8ToWide(programPath.substr(programPath.size() - exe.size())), L".exe"))
    return programPath.substr(0, programPath.size() - exe.size()) + ".ini";
  return programPath + ".ini";
}

std::string TransferListText(const std::vector<TransferRow>& rows) {
  int highest = -1;
  for (const TransferRow& row : rows) highest = std::max(highest, row.nItem);
  // With no rows, or only negative item numbers, highest stays -1 and the text is empty. Example:
  // table row DEPT at item 0 and report row X at item 2 give "0DEPT", "0DUMMY", "1X".
  std::vector<std::string> lines(static_cast<size_t>(highest + 1), kUnusedLine);
  for (const TransferRow& row : rows)
    if (row.nItem >= 0)
      lines[static_cast<size_t>(row.nItem)] = (row.bReport ? kReportDigit : kTableDigit) + row.strListName;
  std::string text;
  for (const std::string& line : lines) text += line + kLineEnd;
  return text;
}

bool WriteTransferList(const std::string& path, const std::vector<TransferRow>& rows) {
  return platform::WriteFileAtomic(platform::FromNativePath(path), TransferListText(rows));
}

}  // namespace exchange
