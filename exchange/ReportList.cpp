/*
 * Turns the loaded report store's list into rows for a dialog, each with its kind's caption and a
 * time taken from the file name. Entries whose kind has no table are skipped. nIndex still keeps
 * the entry's position in the store's list, so it addresses the right entry.
 */
#include "exchange/ReportList.h"

#include <algorithm>

#include "common/CaptionCell.h"
#include "platform/TextCodec.h"

namespace exchange {

namespace {

const wchar_t kJournalCode[] = L"EJ";
constexpr size_t kExtensionChars = 4;  // ".ecr"

// The last `count` characters with `separator` after every second one.
std::wstring GroupedTail(const std::wstring& text, size_t count, wchar_t separator) {
  // Takes at most `count` trailing characters, then puts the separator before every even position
  // after the first. Example: "123456" with '/' gives "12/34/56".
  std::wstring tail = text.substr(text.size() - std::min(count, text.size()));
  std::wstring grouped;
  for (size_t i = 0; i < tail.size(); ++i) {
    if (i > 0 && i % 2 == 0) grouped += separator;
    grouped += tail[i];
  }
  return grouped;
}

}  // namespace

std::wstring ReportTimeText(const std::wstring& path, bool bJournal) {
  std::wstring base = path;
  const size_t dot = base.rfind(L'.');
  // Removes the last dot and at most three characters after it; with no dot the whole path is
  // used. Example: "X1234.ecr" leaves "X1234", giving "12:34".
  if (dot != std::wstring::npos) base.erase(dot, kExtensionChars);
  return bJournal ? GroupedTail(base, 6, L'/') : GroupedTail(base, 4, L':');
}

std::vector<ReceivedReport> ReceivedReports(CEcrReport& store) {
  std::vector<ReceivedReport> reports;
  for (size_t i = 0; i < store.m_lstReports.size(); ++i) {
    const Report_s& entry = store.m_lstReports[i];
    const stTable_t* table = store.GetTable(entry.nKind);
    if (!table) continue;
    const wchar_t* code = store.GetReportCode(entry.nKind);
    ReceivedReport report;
    report.nIndex = static_cast<int>(i);
    report.strName = CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(table->uId), table->szCaption);
    // The journal is recognised by its report code, compared without case.
    report.strTime = ReportTimeText(entry.strPath, code && platform::EqualsNoCase(code, kJournalCode));
    report.strPath = entry.strPath;
    reports.push_back(report);
  }
  return reports;
}

}  // namespace exchange
