// The sales store's cost: importing a month and a year of one register's
// daily reports (every report kind, one file each a day) into a new SQLite
// file, and a year's summaries by day, department and PLU.
#include <cstdio>
#include <filesystem>

#include "BenchSupport.h"
#include "YearOfReports.h"
#include "common/LibrarySession.h"
#include "platform/TextCodec.h"
#include "sales/SalesImport.h"
#include "sales/SalesSummary.h"
#include "sales/tests/PostgresServer.h"

namespace {

constexpr int kSummaryRuns = 20;

// Seconds to import the folder into the database (by default a new SQLite
// file in the folder); false on failure.
bool TimeImport(CEcrReport& store, const std::string& folder, double& seconds, ImportCounts& counts,
                const std::string& address = "") {
  CSalesDatabase db;
  std::string error;
  if (!db.Open(address.empty() ? folder + "/Sales.db" : address, error))
    return std::fprintf(stderr, "%s\n", error.c_str()), false;
  const int64_t start = NowNs();
  if (!ImportFolder(store, db, platform::Utf8ToWide(folder), ImportOptions{"bench", true, ""}, ImportProgress{},
                    counts, error))
    return std::fprintf(stderr, "%s\n", error.c_str()), false;
  seconds = static_cast<double>(NowNs() - start) / 1e9;
  return true;
}

}  // namespace

int main() {
  CLibrarySession library;
  std::string error;
  if (!library.Open(L"" ECR_BIN_DIR "/Arvodll.so", kReportExportsRequired, error))
    return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  auto* store = static_cast<CEcrReport*>(library.DataFromWndNo(3));
  char pattern[] = "/tmp/ecr-sales-bench-XXXXXX";
  const std::string root = mkdtemp(pattern);

  double monthSeconds = 0, yearSeconds = 0;
  ImportCounts month, year;
  const std::string yearFolder = WriteDays(root, "year", 365);
  if (!TimeImport(*store, WriteDays(root, "month", 30), monthSeconds, month) ||
      !TimeImport(*store, yearFolder, yearSeconds, year))
    return 1;
  std::printf("import, 30 days  (%5d files): %7.2f s, %.2f ms a file\n", month.imported, monthSeconds,
              monthSeconds * 1000 / month.imported);
  std::printf("import, 365 days (%5d files): %7.2f s, %.2f ms a file (target: under 10 s)\n", year.imported,
              yearSeconds, yearSeconds * 1000 / year.imported);
  std::printf("a year takes %.1f times a month's import for %.1f times the files\n", yearSeconds / monthSeconds,
              static_cast<double>(year.imported) / month.imported);

  CSalesDatabase db;
  if (!db.Open(yearFolder + "/Sales.db", error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  for (const char* by : {"day", "department", "plu"}) {
    std::vector<double> samples;
    std::string csv;
    for (int run = 0; run < kSummaryRuns; ++run) {
      const int64_t start = NowNs();
      if (!SummaryCsv(db, by, SummaryFilter{"1970-01-01", "2999-12-31", ""}, csv, error))
        return std::fprintf(stderr, "%s\n", error.c_str()), 1;
      samples.push_back(static_cast<double>(NowNs() - start) / 1e6);
    }
    Report((std::string("summary of a year by ") + by).c_str(), Summarise(samples), kSummaryRuns, "100 ms");
  }

  // The same year onto a PostgreSQL server of the benchmark's own (started
  // without waiting for the disk, like the tests' server).
  PostgresServer server;
  ImportCounts serverYear;
  double serverSeconds = 0;
  if (!server.Start(error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  if (!TimeImport(*store, yearFolder, serverSeconds, serverYear, server.Address())) return 1;
  std::printf("import, 365 days (%5d files) into PostgreSQL: %7.2f s (target: under 30 s)\n", serverYear.imported,
              serverSeconds);
  std::filesystem::remove_all(root);
  return 0;
}
