// Keeping a version before a PLU file of 1,000 records is replaced (target:
// under 2 ms), comparing two such files field by field (under 20 ms), and
// listing a history of 1,000 versions (under 100 ms): of a report by name,
// and of a PLU file with what each version changed, as `ecrtool history`
// lists it.
#include <cstdio>
#include <filesystem>

#include "BenchSupport.h"
#include "common/EntryCheck.h"
#include "common/LibrarySession.h"
#include "history/History.h"
#include "history/RegisterDiff.h"
#include "history/VersionList.h"
#include "platform/FileSystem.h"

namespace {

// Each timed step runs 50 times, and its samples go to Summarise for the median, lowest and
// highest figures.
constexpr int kRuns = 50;
constexpr int kListedVersions = 1000;
constexpr int kPluWindow = 18;
constexpr int kPluTable = 1;
constexpr int kPriceField = 5;

// Milliseconds since a NowNs start, so 1,500,000 ns gives 1.5.
double Since(int64_t start) { return (NowNs() - start) / 1e6; }

// Fills every PLU row with a code and a price and saves the file.
bool WriteFullPluFile(CEcrData& plu, int firstPrice) {
  stTable_t* table = plu.GetTable(kPluTable);
  if (!table) return false;
  std::wstring message;
  // Row r gets code 1000 + r in field 0 and price firstPrice + r, so with 100 row 0 holds 1000 and
  // 100; the first rejected entry stops the fill before anything is saved.
  for (int row = 0; row < table->nRecordCount; ++row)
    if (!EnterValue(*table, 0, row, std::to_wstring(1000 + row), message) ||
        !EnterValue(*table, kPriceField, row, std::to_wstring(firstPrice + row), message))
      return false;
  // A nonzero result from Save counts as success.
  return plu.Save(nullptr) != 0;
}

void BenchKeep(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  platform::ReadFileBytes(path, bytes);
  history::KeepRequest request;
  request.strAction = L"update";
  std::vector<double> samples;
  std::string error;
  for (int run = 0; run < kRuns; ++run) {
    // Each run puts its own value in the middle byte before the write, and only KeepVersion is
    // inside the clock.
    bytes[bytes.size() / 2] = static_cast<uint8_t>(run);
    platform::WriteFileAtomic(path, bytes);
    const int64_t start = NowNs();
    // A failed keep is printed but its time still joins the samples.
    if (!history::KeepVersion(path, request, error)) std::fprintf(stderr, "%s\n", error.c_str());
    samples.push_back(Since(start));
  }
  char what[64];
  // The size is shown in whole KB, rounded down: 2,047 bytes would show as 1.
  std::snprintf(what, sizeof what, "keep a version of %zu KB", bytes.size() / 1024);
  Report(what, Summarise(samples), kRuns, "< 2 ms");
}

void BenchDiff(CEcrData& plu, const std::wstring& oldPath, const std::wstring& newPath, const char* what) {
  std::vector<double> samples;
  history::RegisterComparison comparison;
  // One comparison object serves every run; only the time is used, never the result.
  for (int run = 0; run < kRuns; ++run) {
    const int64_t start = NowNs();
    history::CompareRegisterFiles(plu, oldPath, newPath, comparison);
    samples.push_back(Since(start));
  }
  Report(what, Summarise(samples), kRuns, "< 20 ms");
}

void BenchList(const std::wstring& folder) {
  const std::wstring path = platform::JoinPath(folder, L"FINC1830.ECR");
  history::KeepRequest request;
  request.strAction = L"receive";
  // Retention asks for the last 1,000 versions, and each of the 1,000 writes holds different text
  // ("report 0", "report 1", ...).
  request.retention.nKeepLast = kListedVersions;
  std::string error;
  for (int i = 0; i < kListedVersions; ++i) {
    platform::WriteFileAtomic(path, "report " + std::to_string(i));
    history::KeepVersion(path, request, error);
  }
  std::vector<double> samples;
  size_t listed = 0;
  for (int run = 0; run < kRuns; ++run) {
    const int64_t start = NowNs();
    // The count comes from the last run and goes into the report label, so a shorter history shows
    // in the printed line.
    listed = history::ListVersions(folder, L"FINC1830.ECR").size();
    samples.push_back(Since(start));
  }
  char what[64];
  std::snprintf(what, sizeof what, "list a history of %zu versions", listed);
  Report(what, Summarise(samples), kRuns, "< 100 ms");
}

// 1,000 versions of the PLU file, each with one price changed.
bool KeepPriceChanges(CEcrData& plu, const std::wstring& path) {
  stTable_t* table = plu.GetTable(kPluTable);
  history::KeepRequest request;
  request.strAction = L"update";
  request.retention.nKeepLast = kListedVersions;
  std::string error;
  std::wstring message;
  for (int i = 0; i < kListedVersions; ++i) {
    // The file is kept as it stands, then one price changes and it is saved, so neighbouring
    // versions differ by one price: i = 3 sets row 3 to 7003, with rows wrapping at nRecordCount.
    if (!history::KeepVersion(path, request, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    if (!table || !EnterValue(*table, kPriceField, i % table->nRecordCount, std::to_wstring(7000 + i), message) ||
        !plu.Save(nullptr))
      return false;
  }
  return true;
}

void BenchListSummaries(CEcrData& plu, const std::wstring& folder) {
  const std::wstring path = platform::JoinPath(folder, plu.m_strFile);
  // Removes the versions that BenchKeep left, so the history holds only the 1,000 price changes.
  std::filesystem::remove_all(platform::NativePath(history::VersionFolder(folder, plu.m_strFile)));
  if (!KeepPriceChanges(plu, path)) {
    std::fprintf(stderr, "cannot keep the PLU versions\n");
    return;
  }
  // The first listing compares every version with the next; later ones read
  // what it found.
  int64_t start = NowNs();
  size_t listed = history::ListVersionsWithSummaries(&plu, folder, plu.m_strFile).size();
  const double first = Since(start);
  std::vector<double> samples;
  for (int run = 0; run < kRuns; ++run) {
    start = NowNs();
    listed = history::ListVersionsWithSummaries(&plu, folder, plu.m_strFile).size();
    samples.push_back(Since(start));
  }
  char what[64];
  std::snprintf(what, sizeof what, "list %zu PLU versions with summaries", listed);
  Report(what, Summarise(samples), kRuns, "< 100 ms");
  std::printf("%-40s %6.2f ms (once, when the versions are new)\n", "  the first listing", first);
}

}  // namespace

int main() {
  const std::string root = MakeInstalledFolder();
  const std::wstring data = platform::FromNativePath(root + "/Data");
  // The Data folder must exist before the library points at it and the PLU file is saved there.
  std::filesystem::create_directories(root + "/Data");
  CLibrarySession library;
  std::string error;
  if (!library.Open(platform::FromNativePath(root + "/Arvodll.so"), kAllExportsRequired, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  library.SetEcrFolder(data);
  // Window 18 gives the PLU file's data; if it is null or the fill fails, the run ends with status
  // 1.
  CEcrData* plu = library.DataFromWndNo(kPluWindow);
  if (!plu || !WriteFullPluFile(*plu, 100)) {
    std::fprintf(stderr, "cannot write a full PLU file\n");
    return 1;
  }
  const std::wstring pluPath = platform::JoinPath(data, plu->m_strFile);
  BenchKeep(pluPath);
  const std::vector<history::Version> versions = history::ListVersions(data, plu->m_strFile);
  // Compares the first version that ListVersions returns with the current PLU file.
  BenchDiff(*plu, versions.front().strPath, pluPath, "compare full PLU files, 1 byte changed");
  const std::wstring everyPrice = platform::JoinPath(data, L"EVERY.ECR");
  std::vector<uint8_t> bytes;
  platform::ReadFileBytes(pluPath, bytes);
  // EVERY.ECR keeps the prices 100 + r, and the refill with 5000 + r then changes every price, for
  // example row 0 from 100 to 5000.
  platform::WriteFileAtomic(everyPrice, bytes);
  if (!WriteFullPluFile(*plu, 5000)) return 1;
  BenchDiff(*plu, everyPrice, pluPath, "compare full PLU files, every price");
  BenchList(data);
  // This runs last because it refills the PLU file 1,000 times and clears its earlier history.
  BenchListSummaries(*plu, data);
  std::filesystem::remove_all(root);
  return 0;
}
