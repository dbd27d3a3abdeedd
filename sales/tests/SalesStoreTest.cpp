// The sales store as the programs use it: report files built from the layout
// tables, read through the model library, imported into an SQLite file and
// summarised.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <sstream>
#include <thread>

#include "common/LibrarySession.h"
#include "platform/TextCodec.h"
#include "sales/ReadingTime.h"
#include "sales/SalesImport.h"
#include "sales/SalesSummary.h"
#include "sales/tests/PostgresServer.h"
#include "sales/tests/SalesFixtures.h"
#include "testing/FileTimes.h"
#include "testing/TempFolder.h"

using namespace salesfixtures;

namespace {

// One day of report files: the MMDD written into its file names, and the factor that scales its
// DayFigures so that each day's totals differ.
struct Day {
  std::string monthDay;  // MMDD of the file names
  int factor;
};
// Three days of December in two weeks, and one of November.
const Day kDays[] = {{"1201", 1}, {"1202", 2}, {"1208", 3}, {"1105", 4}};

// Every test of the store runs against an SQLite file and against a
// PostgreSQL server, started once for the test program.
enum class Backend { SQLite, PostgreSQL };

// All backends' tests share this server, and ServerEnvironment stops it once after the last test.
PostgresServer g_server;

// The server, started by the first test that needs it.
PostgresServer& StartedServer() {
  // The lambda runs only on the first call, and the language makes the initialisation of a
  // function static thread-safe. A failed Start is recorded as a test failure but is never
  // retried; the server is still returned, so later tests fail on their own connections.
  static const bool started = [] {
    std::string error;
    if (!g_server.Start(error)) ADD_FAILURE() << error;
    return true;
  }();
  (void)started;
  return g_server;
}

// This gives the parameterised tests readable suffixes such as /SQLite instead of /0.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

class ServerEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { g_server.Stop(); }
};
// The registration happens at namespace scope, so it runs before main. gtest takes ownership of
// the environment object.
const auto* const kServerEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

// A database of the backend with no tables yet.
std::string EmptyDatabase(Backend backend, const TempFolder& folder) {
  // SQLite uses a file inside the test's own temporary folder. The PostgreSQL server is shared by
  // all tests, so its public schema is dropped and recreated to remove every table an earlier test
  // left behind.
  if (backend == Backend::SQLite) return folder.File("Sales.db");
  const std::string address = StartedServer().Address();
  std::string error;
  auto connection = OpenSqlConnection(address, error);
  // EXPECT is used because ASSERT cannot be used in a function that returns a value. The address
  // is returned even when clearing the schema failed.
  EXPECT_TRUE(connection && connection->Execute("DROP SCHEMA public CASCADE; CREATE SCHEMA public;", error)) << error;
  return address;
}

class SalesStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_library.Open(L"" ECR_BIN_DIR "/Arvodll.so", kReportExportsRequired, error)) << error;
    // static_cast performs no check, so the test can confirm only that window 3's data is not
    // null.
    m_pStore = static_cast<CEcrReport*>(m_library.DataFromWndNo(3));
    ASSERT_NE(nullptr, m_pStore);
    // Each test opens a database that has no tables, so the open has to create the schema itself.
    ASSERT_TRUE(m_db.Open(EmptyDatabase(GetParam(), m_database), error)) << error;
  }

  // Writes report files into the data folder, dated in 2026.
  void WriteReports(const std::vector<ReportFile>& files) {
    for (const ReportFile& file : files) {
      m_data.Write(file.name, file.bytes);
      // Every file gets the same modification time, noon on 31 December 2026. The reading time
      // test shows that a month and day in the name that fall after the file's date are put in the
      // year before, so every name here falls in 2026.
      ASSERT_TRUE(SetFileTime(m_data.File(file.name), LocalTime(2026, 12, 31, 12)));
    }
  }
  void WriteDays() {
    for (const Day& day : kDays) WriteReports(DayReports(day.monthDay, DayFigures{day.factor}));
  }

  // The default imports under the register name "shop", which is the name the register filter
  // selects in a later test.
  ImportCounts Import(const ImportOptions& options = ImportOptions{"shop", true, ""}) {
    ImportCounts counts;
    std::string error;
    ImportProgress progress;
    size_t reports = 0, done = 0, total = 0;
    progress.report = [&reports](const std::string&) { ++reports; };
    // Only the values from the last progress call are kept. If there is no call at all, both stay
    // 0, and the check against the number of reported files catches that whenever a file was
    // reported.
    progress.progress = [&done, &total](size_t d, size_t t) { done = d, total = t; };
    EXPECT_TRUE(ImportFolder(*m_pStore, m_db, m_data.WPath(), options, progress, counts, error)) << error;
    // Every file is reported, and the progress ends at the folder's count.
    EXPECT_EQ(static_cast<size_t>(counts.imported + counts.duplicates + counts.skipped), reports);
    EXPECT_EQ(total, done);
    EXPECT_EQ(reports, total);
    return counts;
  }

  std::string Summary(const std::string& by, const std::string& from = "2026-01-01",
                      const std::string& to = "2026-12-31", const std::string& registerName = "") {
    std::string csv, error;
    // An empty register name puts no limit on registers: the tests that pass "" see all the
    // imported readings.
    EXPECT_TRUE(SummaryCsv(m_db, by, SummaryFilter{from, to, registerName}, csv, error)) << error;
    return csv;
  }

  // Every summary at once, to see that nothing changed.
  std::string AllSummaries() {
    std::string all;
    // The eight views are concatenated into one string, so a single comparison detects a change in
    // any of them.
    for (const char* by : {"day", "week", "month", "department", "plu", "clerk", "hour", "media"}) all += Summary(by);
    return all;
  }

  CLibrarySession m_library;
  CEcrReport* m_pStore = nullptr;
  TempFolder m_data, m_database;
  CSalesDatabase m_db;
};

// Quantities are stored in ten-thousandths and printed with three decimals. Integer division drops
// the last digit, and adding 1000 to the remainder keeps its leading zeros. For example, 123456
// becomes 12345, which prints as "12.345", and 20050 becomes 2005, which prints as "2.005".
std::string Thousandths(int64_t tenThousandths) {
  std::ostringstream text;
  const int64_t thousandths = tenThousandths / 10;
  text << thousandths / 1000 << '.' << std::to_string(1000 + thousandths % 1000).substr(1);
  return text.str();
}

// The CSV a summary should print: the header and one line per key, in key order.
template <typename Key>
std::string Csv(const std::string& header, const std::map<Key, std::string>& lines) {
  // std::map iterates its keys in ascending order, which gives the order the summaries are
  // expected to use.
  std::string csv = header + "\n";
  for (const auto& [key, line] : lines) csv += line + "\n";
  return csv;
}

TEST_P(SalesStoreTest, ImportedAmountsAreExactlyTheReportsAmounts) {
  WriteDays();
  ImportCounts counts = Import();
  // All files from the four days are imported, 20 in total, and none is skipped.
  EXPECT_EQ(20, counts.imported);
  EXPECT_EQ(0, counts.skipped);

  std::map<int, std::pair<int64_t, int64_t>> departments, hours, clerks;
  std::map<std::string, std::pair<int64_t, int64_t>> days, weeks, months;
  std::map<int, std::pair<int64_t, int64_t>> plus;
  std::map<int, std::pair<int64_t, int64_t>> media;
  // Weeks start on Monday: 1 and 2 December share the week of 30 November, as WeekOf confirms in
  // the reading time test.
  const std::map<std::string, std::string> kWeeks = {
      {"1201", "2026-11-30"}, {"1202", "2026-11-30"}, {"1208", "2026-12-07"}, {"1105", "2026-11-02"}};
  for (const Day& day : kDays) {
    const DayFigures f{day.factor};
    const std::string date = "2026-" + day.monthDay.substr(0, 2) + "-" + day.monthDay.substr(2);
    // Each day's entry-1 count and amount are added to its day, its week and its month at the same
    // time.
    for (auto* period : {&days[date], &weeks[kWeeks.at(day.monthDay)], &months[date.substr(0, 7)]}) {
      period->first += f.EntryCount(1);
      period->second += f.EntryAmount(1);
    }
    for (int d = 1; d <= kDepartments; ++d) {
      departments[d].first += f.DepartmentQuantity(d);
      departments[d].second += f.DepartmentAmount(d);
    }
    for (int p = 1; p <= kPlus; ++p)
      for (int level = 0; level < 3; ++level) {
        plus[p].first += f.PluQuantity(p, level);
        plus[p].second += f.PluAmount(p, level);
      }
    for (int h = 0; h < 24; ++h) {
      hours[h].first += f.HourCount(h);
      hours[h].second += f.HourAmount(h);
    }
    for (int c = 1; c <= kClerks; ++c) {
      // Clerk c on a given day has the figures of factor day × c, so every clerk's totals are
      // different.
      clerks[c].first += DayFigures{day.factor * c}.EntryCount(1);
      clerks[c].second += DayFigures{day.factor * c}.EntryAmount(1);
    }
    for (int entry : {20, 21, 22, 23, 26, 27, 28, 29, 30, 31}) {
      media[entry].first += f.EntryCount(entry);
      media[entry].second += f.EntryAmount(entry);
    }
  }
  auto countAmount = [](const std::string& key, const std::pair<int64_t, int64_t>& figures) {
    return key + "," + std::to_string(figures.first) + "," + std::to_string(figures.second);
  };
  std::map<std::string, std::string> dayLines, weekLines, monthLines;
  for (const auto& [key, figures] : days) dayLines[key] = countAmount(key, figures);
  for (const auto& [key, figures] : weeks) weekLines[key] = countAmount(key, figures);
  for (const auto& [key, figures] : months) monthLines[key] = countAmount(key, figures);
  std::map<int, std::string> departmentLines, hourLines, clerkLines, mediaLines;
  for (const auto& [d, figures] : departments)
    departmentLines[d] = std::to_string(d) + ",DEPT " + std::to_string(d) + "," + Thousandths(figures.first) + "," +
                         std::to_string(figures.second);
  for (const auto& [h, figures] : hours) hourLines[h] = countAmount(std::to_string(h), figures);
  for (const auto& [c, figures] : clerks)
    clerkLines[c] = std::to_string(c) + ",CLERK " + countAmount(std::to_string(c), figures);
  for (const auto& [entry, figures] : media) mediaLines[entry] = countAmount("E" + std::to_string(entry), figures);
  // PLUs are listed by amount, the largest first.
  std::map<int64_t, std::string> pluLines;
  // Keying the map by the negated amount makes its ascending order list the largest amount first.
  // Two PLUs with the same total would share a key, leaving only one line. The code printed is
  // 1000 + p, and the department is p.
  for (const auto& [p, figures] : plus)
    pluLines[-figures.second] = std::to_string(1000 + p) + ",PLU " + std::to_string(p) + "," + std::to_string(p) + "," +
                                Thousandths(figures.first) + "," + std::to_string(figures.second);

  EXPECT_EQ(Csv("date,count,amount", dayLines), Summary("day"));
  EXPECT_EQ(Csv("week,count,amount", weekLines), Summary("week"));
  EXPECT_EQ(Csv("month,count,amount", monthLines), Summary("month"));
  EXPECT_EQ(Csv("department,name,quantity,amount", departmentLines), Summary("department"));
  EXPECT_EQ(Csv("plu,name,department,quantity,amount", pluLines), Summary("plu"));
  EXPECT_EQ(Csv("clerk,name,count,amount", clerkLines), Summary("clerk"));
  EXPECT_EQ(Csv("hour,count,amount", hourLines), Summary("hour"));
  EXPECT_EQ(Csv("medium,count,amount", mediaLines), Summary("media"));
}

TEST_P(SalesStoreTest, DatesAndRegistersLimitASummary) {
  WriteDays();
  Import();
  // Starting the range at 2 December leaves out 1 December and November. Factor 2 prints as
  // "2,200", because a day's entry 1 has count f and amount 100 × f.
  EXPECT_EQ("date,count,amount\n2026-12-02,2,200\n2026-12-08,3,300\n", Summary("day", "2026-12-02", "2026-12-31"));
  // A register that was never imported gives only the header line.
  EXPECT_EQ("date,count,amount\n", Summary("day", "2026-12-01", "2026-12-31", "another shop"));
  EXPECT_EQ("date,count,amount\n2026-11-05,4,400\n", Summary("day", "2026-11-01", "2026-11-30", "shop"));
}

TEST_P(SalesStoreTest, APeriodIsComparedWithTheSameLengthBeforeIt) {
  WriteDays();
  Import();
  const SummaryFilter december{"2026-12-01", "2026-12-31", ""};
  const SummaryFilter before = PreviousPeriod(december);
  // December has 31 days, so the period before is the 31 days that end the day before it: 31
  // October to 30 November.
  EXPECT_EQ("2026-10-31", before.from);
  EXPECT_EQ("2026-11-30", before.to);

  SalesComparison days;
  std::string error;
  ASSERT_TRUE(CompareWithPreviousPeriod(m_db, SalesView::Day, december, days, error)) << error;
  EXPECT_EQ((std::vector<std::string>{"date", "previous date"}), days.labelHeader);
  EXPECT_EQ((std::vector<std::string>{"count", "amount"}), days.measureHeader);
  // 5 November is the sixth day of the period before, beside 6 December.
  std::vector<std::string> seen;
  for (const ComparedLine& line : days.lines)
    seen.push_back(line.labels[0] + "/" + line.labels[1] + ":" + line.current[1] + "/" + line.previous[1]);
  // Lines pair the k-th day of each period, so 1 December is paired with 31 October. A date with
  // sales on only one side still gets a line; the other side prints empty and its amount reads as
  // 0.
  EXPECT_EQ((std::vector<std::string>{"2026-12-01/2026-10-31:100/", "2026-12-02/2026-11-01:200/",
                                      "2026-12-06/2026-11-05:/400", "2026-12-08/2026-11-07:300/"}),
            seen);
  EXPECT_EQ(400, days.lines[2].previousAmount);
  EXPECT_EQ(0, days.lines[2].amount);

  SalesComparison departments;
  ASSERT_TRUE(CompareWithPreviousPeriod(m_db, SalesView::Department, december, departments, error)) << error;
  ASSERT_EQ(static_cast<size_t>(kDepartments), departments.lines.size());
  for (int d = 1; d <= kDepartments; ++d) {
    const ComparedLine& line = departments.lines[static_cast<size_t>(d - 1)];
    EXPECT_EQ(std::to_string(d), line.labels[0]);
    int64_t december_amount = 0;
    for (int factor : {1, 2, 3}) december_amount += DayFigures{factor}.DepartmentAmount(d);
    EXPECT_EQ(december_amount, line.amount);
    // December sums the days with factors 1, 2 and 3; November holds only the day with factor 4.
    EXPECT_EQ(DayFigures{4}.DepartmentAmount(d), line.previousAmount);
  }

  SalesComparison top, bottom;
  ASSERT_TRUE(CompareWithPreviousPeriod(m_db, SalesView::TopPlus, december, top, error)) << error;
  ASSERT_TRUE(CompareWithPreviousPeriod(m_db, SalesView::BottomPlus, december, bottom, error)) << error;
  ASSERT_EQ(static_cast<size_t>(kPlus), top.lines.size());
  ASSERT_EQ(top.lines.size(), bottom.lines.size());
  // The bottom list must be the top list in reverse order.
  for (size_t i = 0; i < top.lines.size(); ++i) EXPECT_EQ(top.lines[i].labels, bottom.lines[top.lines.size() - 1 - i].labels);
  EXPECT_GE(top.lines.front().amount, top.lines.back().amount);
  EXPECT_GT(top.lines.front().previousAmount, 0);
}

TEST_P(SalesStoreTest, TheSameFileTwiceIsOneReading) {
  WriteDays();
  Import();
  const std::string before = AllSummaries();
  ImportCounts again = Import();
  EXPECT_EQ(0, again.imported);
  // A second import of the same 20 files finds each one already stored, and the summaries that
  // follow show nothing was added twice.
  EXPECT_EQ(20, again.duplicates);
  EXPECT_EQ(before, AllSummaries());
}

// Files shorter than their counts, or cut inside a part, are skipped whole.
TEST_P(SalesStoreTest, AShortFileIsSkippedAndTheDatabaseUnchanged) {
  WriteDays();
  Import();
  const std::string before = AllSummaries();
  const DayFigures day{5};
  const Bytes departments = DepartmentReport(day);
  const Bytes plus = PluReport(day);
  const Bytes hours = HourlyReport(day);
  // The first department case ends inside a record and the second ends on a record boundary, so
  // both kinds of shortness are tried on the same report.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      // Four departments announced, two and a half held.
      {"ALDP12150900.ECR", departments.substr(0, departments.size() - 36 - 18)},
      {"ALDP12160900.ECR", departments.substr(0, departments.size() - 2 * 36)},
      {"ALPL12150900.ECR", plus.substr(0, plus.size() - 40)},
      {"HOUR12150900.ECR", hours.substr(0, hours.size() - 15)},
      {"FINC12150900.ECR", FinancialReport(day).substr(0, 700)},
      {"ALCL12150900.ECR", ClerkReport(day).substr(0, 1400)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is imported from a folder of its own, so only the one short file is seen. The
    // summaries taken earlier must come back unchanged.
    TempFolder other;
    other.Write(c.name, c.bytes);
    ImportCounts counts;
    std::string error;
    // The import itself succeeds: the short file shows up as skipped, not as an error.
    ASSERT_TRUE(ImportFolder(*m_pStore, m_db, other.WPath(), ImportOptions{"shop", true, ""}, ImportProgress{}, counts,
                             error));
    EXPECT_EQ(1, counts.skipped);
    EXPECT_EQ(0, counts.imported);
    EXPECT_EQ(before, AllSummaries());
  }
}

TEST_P(SalesStoreTest, XReadingsCountOnlyForTheOpenPeriod) {
  // Z resets on 1 and 2 December, X readings on 1 December (closed by the Z
  // reset of the 2nd) and two on 3 December, of which the later one holds
  // the open period's running totals.
  WriteReports(DayReports("1201", DayFigures{1}));
  WriteReports(DayReports("1202", DayFigures{2}));
  Import();
  const struct {
    const char* stamp;
    int factor;
  } xReadings[] = {{"12011200", 10}, {"12031000", 20}, {"12031500", 30}};
  // Each X reading is imported alone from its own folder, with the second option false. The stamp
  // in the name is MMDDhhmm.
  for (const auto& x : xReadings) {
    TempFolder folder;
    const std::string name = std::string("ALDP") + x.stamp + ".ECR";
    folder.Write(name, DepartmentReport(DayFigures{x.factor}));
    ASSERT_TRUE(SetFileTime(folder.File(name), LocalTime(2026, 12, 31, 12)));
    ImportCounts counts;
    std::string error;
    ASSERT_TRUE(ImportFolder(*m_pStore, m_db, folder.WPath(), ImportOptions{"shop", false, ""}, ImportProgress{},
                             counts, error));
    EXPECT_EQ(1, counts.imported);
  }
  int64_t expected = 0;
  // Department 1 is expected to be the two Z days plus only the 15:00 reading of 3 December,
  // factor 30. The 1 December X reading, factor 10, is left out, and so is the earlier reading of
  // the 3rd, factor 20.
  for (int factor : {1, 2, 30}) expected += DayFigures{factor}.DepartmentAmount(1);
  const std::string departments = Summary("department");
  EXPECT_NE(departments.find("1,DEPT 1,"), std::string::npos) << departments;
  EXPECT_NE(departments.find("," + std::to_string(expected) + "\n"), std::string::npos) << departments;

  // A Z reset after them closes the period: the X readings no longer count.
  WriteReports({{"ALDP12032200.ECR", DepartmentReport(DayFigures{40})}});
  // The earlier files are imported again here and count as duplicates; only the new Z reset is
  // added.
  Import();
  expected = 0;
  // The Z reset at factor 40 takes the place of the open X reading's 30.
  for (int factor : {1, 2, 40}) expected += DayFigures{factor}.DepartmentAmount(1);
  EXPECT_NE(Summary("department").find("," + std::to_string(expected) + "\n"), std::string::npos) << Summary("department");
}

TEST(ReadingTimeTest, FromTheNameTheFileTimeOrTheGivenDate) {
  // The file time is passed in nanoseconds: 3 January 2027 at 09:00 local time, multiplied by
  // 10^9.
  const int64_t newYear = static_cast<int64_t>(LocalTime(2027, 1, 3, 9)) * 1000000000;
  const struct {
    const wchar_t* name;
    const char* date;
    const char* expected;
  } cases[] = {
      {L"FINC12251407.ECR", "", "2026-12-25 14:07"},  // month and day after the file's: the year before
      {L"FINC01021407.ECR", "", "2027-01-02 14:07"},
      {L"FINC1407.ECR", "", "2027-01-03 14:07"},
      {L"FINC.ECR", "", "2027-01-03 09:00"},
      {L"FINC13451407.ECR", "", "2027-01-03 14:07"},  // no month 13: the file's date
      {L"FINC12251407.ECR", "2026-06-30", "2026-06-30 14:07"},
  };
  // After the prefix, the name holds MMDDhhmm or hhmm. Parts that are missing or invalid come from
  // the file time, and a given date replaces the date part.
  for (const auto& c : cases) EXPECT_EQ(c.expected, ReadingTimeOf(c.name, L"FINC", newYear, c.date)) << c.expected;
  EXPECT_EQ("2026-11-30", WeekOf("2026-12-06"));
  EXPECT_EQ("2026-12-07", WeekOf("2026-12-07"));
  // 2026 is not a leap year, while 2028 is.
  EXPECT_FALSE(IsDate("2026-02-29"));
  EXPECT_TRUE(IsDate("2028-02-29"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SalesStoreTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);

class SalesDatabaseTest : public ::testing::TestWithParam<Backend> {};

TEST_P(SalesDatabaseTest, SchemaIsCreatedOnceAndANewerOneRefused) {
  TempFolder folder;
  const std::string path = EmptyDatabase(GetParam(), folder);
  std::string error;
  {
    CSalesDatabase db;
    ASSERT_TRUE(db.Open(path, error)) << error;
    EXPECT_EQ(CSalesDatabase::CurrentSchemaVersion(), db.SchemaVersion());
  }
  CSalesDatabase again;
  ASSERT_TRUE(again.Open(path, error)) << error;
  EXPECT_EQ(CSalesDatabase::CurrentSchemaVersion(), again.SchemaVersion());
  // OpenSqlConnection accepts either the SQLite path or the server address, so this edits the same
  // schema_version table that Open reads.
  auto raw = OpenSqlConnection(path, error);
  ASSERT_TRUE(raw) << error;
  // Raising the stored version above the current one has to make Open refuse, with "newer" in the
  // error.
  ASSERT_TRUE(raw->Execute("UPDATE schema_version SET version = version + 1", error)) << error;
  CSalesDatabase newer;
  EXPECT_FALSE(newer.Open(path, error));
  EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

// Several PCs polling into one new database create its schema at the same
// moment: each waits for the one that creates it, none fails.
TEST_P(SalesDatabaseTest, ProgramsOpeningANewDatabaseAtOnceAllSucceed) {
  TempFolder folder;
  const std::string path = EmptyDatabase(GetParam(), folder);
  constexpr int kPrograms = 6;
  std::vector<std::string> errors(kPrograms);
  // The results are stored in ints rather than vector<bool>. A vector<bool> packs bits, so writes
  // from different threads to neighbouring elements would race.
  std::vector<int> opened(kPrograms, 0);
  std::vector<std::thread> programs;
  for (int i = 0; i < kPrograms; ++i)
    programs.emplace_back([&path, &errors, &opened, i] {
      CSalesDatabase db;
      // Each thread has its own CSalesDatabase, so the only thing the threads share is the
      // database they all try to create at once.
      opened[i] = db.Open(path, errors[i]) ? 1 : 0;
    });
  for (std::thread& program : programs) program.join();
  for (int i = 0; i < kPrograms; ++i) EXPECT_EQ(1, opened[i]) << errors[i];
  CSalesDatabase db;
  std::string error;
  ASSERT_TRUE(db.Open(path, error)) << error;
  // After the race, a later open finds exactly the current schema version.
  EXPECT_EQ(CSalesDatabase::CurrentSchemaVersion(), db.SchemaVersion());
}

INSTANTIATE_TEST_SUITE_P(Backends, SalesDatabaseTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);

}  // namespace
