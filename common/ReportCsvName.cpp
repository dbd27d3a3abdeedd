/*
 * Derives the CSV file name for a report and decides from file status whether that CSV already
 * reflects the report.
 */
#include "common/ReportCsvName.h"

#include "platform/TextCodec.h"

namespace {
// Files of this size or less hold at most the byte-order mark.
constexpr uint64_t kEmptyCsvSize = 2;
}  // namespace

std::wstring ReportCsvName(const std::wstring& reportFileName) {
  std::wstring name = platform::ToUpper(reportFileName);
  // The search resumes after each replacement, and ".CSV" has the same length, so every ".ECR" is
  // replaced: "day.ecr" gives "DAY.CSV".
  for (size_t at = name.find(L".ECR"); at != std::wstring::npos; at = name.find(L".ECR", at + 4))
    name.replace(at, 4, L".CSV");
  return name;
}

bool CsvHoldsLines(const platform::FileStatus& csv) { return csv.bRegular && csv.nSize > kEmptyCsvSize; }

bool ReportCsvIsCurrent(const std::wstring& reportPath, platform::CFolderIndex& csvFolder) {
  const platform::FileStatus csv = csvFolder.Status(ReportCsvName(platform::FileNameOf(reportPath)));
  // Times are compared in nanoseconds, and a CSV with the same time as the report counts as
  // current.
  return CsvHoldsLines(csv) && csv.nModifiedNs >= platform::GetFileStatusExact(reportPath).nModifiedNs;
}
