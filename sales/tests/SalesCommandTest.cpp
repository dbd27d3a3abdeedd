// ecrsales run as a user runs it: from a folder, with arguments, reading its
// output and exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sales/tests/PostgresServer.h"
#include "sales/tests/SalesFixtures.h"
#include "testing/TempFolder.h"
#include "testing/ProgramRun.h"

using namespace salesfixtures;

namespace {

// Reads the whole file as bytes and deletes it, so the working folder keeps only what ecrsales
// wrote there.
std::string ReadAndRemove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return text;
}

// Runs ecrsales with the arguments (shell words) in the folder, its current directory.
ProgramResult RunSales(const std::string& folder, const std::string& arguments) {
  // The arguments go in unquoted, so callers wrap paths and names containing spaces in single
  // quotes.
  const std::string command = "cd '" + folder + "' && '" ECR_BIN_DIR "/ecrsales' " + arguments + " >.out 2>.err";
  const int status = std::system(command.c_str());
  ProgramResult result;
  // A run ended by a signal rather than an exit reports -1.
  result.nExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.strOut = ReadAndRemove(folder + "/.out");
  result.strErr = ReadAndRemove(folder + "/.err");
  return result;
}

class SalesCommandTest : public ::testing::Test {
 protected:
  // Writes the day's five report files into m_data, their figures scaled by factor so that days
  // differ.
  void WriteDay(const std::string& monthDay, int factor) {
    for (const ReportFile& file : DayReports(monthDay, DayFigures{factor})) m_data.Write(file.name, file.bytes);
  }
  // m_work is ecrsales's current directory, holding the default database and Tillora.ini; m_data
  // holds the reports to import.
  TempFolder m_work, m_data;
};

TEST_F(SalesCommandTest, HelpForTheProgramAndEachCommand) {
  const struct {
    const char* arguments;
    const char* first;
  } cases[] = {
      {"--help", "Usage: ecrsales import"},
      {"import --help", "Usage: ecrsales import DATA..."},
      {"summary --help", "Usage: ecrsales summary --from"},
  };
  for (const auto& c : cases) {
    ProgramResult result = RunSales(m_work.Path(), c.arguments);
    EXPECT_EQ(0, result.nExitCode) << c.arguments;
    // find returning 0 means the output starts with the usage line.
    EXPECT_EQ(0u, result.strOut.find(c.first)) << result.strOut;
  }
}

TEST_F(SalesCommandTest, UsageErrorsAreNamed) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"", "no command given"},
      {"export", "unknown command export"},
      {"import", "no data folder given"},
      {"import DATA --date 2026-13-01", "--date needs a date"},
      {"import DATA --frobnicate", "unknown option --frobnicate"},
      {"summary --from 2026-12-01", "--from and --to need dates"},
      {"summary --from 2026-12-01 --to 2026-12-31 --by year", "--by takes one of day|week|month"},
      {"import A B --register shop", "--register names the register of one data folder"},
  };
  for (const auto& c : cases) {
    ProgramResult result = RunSales(m_work.Path(), c.arguments);
    // Every usage error exits with 1 and names itself on standard error.
    EXPECT_EQ(1, result.nExitCode) << c.arguments;
    EXPECT_NE(result.strErr.find(c.message), std::string::npos) << c.arguments << ": " << result.strErr;
  }
}

TEST_F(SalesCommandTest, ImportAndSummaryIntoTheDefaultDatabase) {
  WriteDay("1201", 1);
  WriteDay("1202", 2);
  // --date dates every file 2026-12-05; two days of five reports each make the 10 imported.
  ProgramResult import =
      RunSales(m_work.Path(), "import '" + m_data.Path() + "' --register 'Shop 1' --date 2026-12-05");
  EXPECT_EQ(0, import.nExitCode) << import.strErr;
  EXPECT_EQ("imported 10, imported before 0, skipped 0\n", import.strOut);
  EXPECT_TRUE(m_work.Exists("Sales.db"));

  // Run again without --date, the same ten files are found to be imported before, and nothing is
  // added.
  ProgramResult again = RunSales(m_work.Path(), "import '" + m_data.Path() + "' --register 'Shop 1'");
  EXPECT_EQ("imported 0, imported before 10, skipped 0\n", again.strOut);

  ProgramResult day = RunSales(m_work.Path(), "summary --from 2026-12-01 --to 2026-12-31");
  EXPECT_EQ(0, day.nExitCode) << day.strErr;
  // There is one line because all files share the date. 3 and 300 match financial entry 1 for
  // factors 1 and 2 together: 1 + 2 and 100 + 200.
  EXPECT_EQ("date,count,amount\n2026-12-05,3,300\n", day.strOut);
  ProgramResult other = RunSales(m_work.Path(), "summary --from 2026-12-01 --to 2026-12-31 --register 'Shop 2'");
  // A register that was never imported gives only the header.
  EXPECT_EQ("date,count,amount\n", other.strOut);
}

TEST_F(SalesCommandTest, TilloraIniNamesTheDatabaseAndDbOverridesIt) {
  WriteDay("1201", 1);
  // The [SALES] section's Database, relative to the working folder and written with CRLF line
  // ends, replaces the default Sales.db.
  m_work.Write("Tillora.ini", "[SALES]\r\nDatabase=History.db\r\n");
  EXPECT_EQ(0, RunSales(m_work.Path(), "import '" + m_data.Path() + "' --date 2026-12-01").nExitCode);
  EXPECT_TRUE(m_work.Exists("History.db"));
  EXPECT_FALSE(m_work.Exists("Sales.db"));
  ProgramResult elsewhere =
      RunSales(m_work.Path(), "summary --from 2026-12-01 --to 2026-12-01 --db '" + m_work.File("Other.db") + "'");
  EXPECT_EQ("date,count,amount\n", elsewhere.strOut);
  ProgramResult named = RunSales(m_work.Path(), "summary --from 2026-12-01 --to 2026-12-01 --by department");
  // For department 1 of factor 1, the quantity is 10000 × (1 + 1) = 20000 ten-thousandths, printed
  // as 2.000, and the amount is 1000 + 7 = 1007.
  EXPECT_EQ(0u, named.strOut.find("department,name,quantity,amount\n1,DEPT 1,2.000,1007\n")) << named.strOut;
}

TEST_F(SalesCommandTest, ASkippedFileIsNamedAndTheExitCodeSaysSo) {
  WriteDay("1201", 1);
  const Bytes departments = DepartmentReport(DayFigures{2});
  // The factor-2 department report with its last 20 bytes cut is skipped while the five whole
  // files import; exit code 2 reports the skip.
  m_data.Write("ALDP12020900.ECR", departments.substr(0, departments.size() - 20));
  ProgramResult result = RunSales(m_work.Path(), "import '" + m_data.Path() + "' --db sales.db --date 2026-12-01");
  EXPECT_EQ(2, result.nExitCode);
  EXPECT_EQ("imported 5, imported before 0, skipped 1\n", result.strOut);
  EXPECT_NE(result.strErr.find("ALDP12020900.ECR: skipped"), std::string::npos) << result.strErr;
}

TEST_F(SalesCommandTest, AMissingFolderOrUnusableDatabaseFails) {
  // A missing data folder and a file of 4096 'x' bytes given as the database both end with exit
  // code 3.
  EXPECT_EQ(3, RunSales(m_work.Path(), "import '" + m_work.File("absent") + "'").nExitCode);
  m_work.Write("notadb", std::string(4096, 'x'));
  ProgramResult bad = RunSales(m_work.Path(), "summary --from 2026-12-01 --to 2026-12-01 --db notadb");
  EXPECT_EQ(3, bad.nExitCode);
  EXPECT_NE(bad.strErr.find("ecrsales:"), std::string::npos);
}

}  // namespace

namespace {

// The demo's month of reports of two registers imports whole: every kind,
// every day, nothing taken for a file imported before.
TEST_F(SalesCommandTest, TheDemoMonthImportsEveryReport) {
  ProgramResult demo = RunProgram("ecrdemo", {"--sales-month", m_data.Path()}, m_work.Path());
  ASSERT_EQ(0, demo.nExitCode) << demo.strErr;
  size_t files = 0;
  for (const char* reg : {"Register1", "Register2"})
    for (const auto& entry : std::filesystem::directory_iterator(m_data.File(reg))) files += entry.is_regular_file();
  // Each register's folder holds 20 reports a day. Dividing and multiplying back catches a partial
  // day, and the days must number at least 28.
  const size_t days = files / 2 / 20;
  ASSERT_GE(days, 28u);
  ASSERT_EQ(days * 2 * 20, files);

  // Both folders are imported in one run without --date, and every file must import; none may be
  // taken for one imported before.
  ProgramResult import = RunSales(m_work.Path(), "import '" + m_data.File("Register1") + "' '" +
                                                      m_data.File("Register2") + "'");
  EXPECT_EQ(0, import.nExitCode) << import.strErr;
  EXPECT_EQ("imported " + std::to_string(files) + ", imported before 0, skipped 0\n", import.strOut);
  for (const char* reg : {"Register1", "Register2"}) {
    ProgramResult day =
        RunSales(m_work.Path(), std::string("summary --from 1970-01-01 --to 2999-12-31 --register ") + reg);
    // The header plus one line per day means every day of each register got its own date.
    EXPECT_EQ(days + 1, static_cast<size_t>(std::count(day.strOut.begin(), day.strOut.end(), '\n'))) << day.strOut;
  }
}

}  // namespace

namespace {

// The same commands with a postgresql:// address put the readings on a server.
TEST_F(SalesCommandTest, ImportAndSummaryOnAPostgresqlServer) {
  PostgresServer server;
  std::string error;
  // The test stops here when no PostgreSQL server is installed or the server does not start.
  ASSERT_TRUE(server.Start(error)) << error;
  WriteDay("1201", 1);
  const std::string db = " --db '" + server.Address() + "'";
  ProgramResult import = RunSales(m_work.Path(), "import '" + m_data.Path() + "' --date 2026-12-01" + db);
  EXPECT_EQ(0, import.nExitCode) << import.strErr;
  EXPECT_EQ("imported 5, imported before 0, skipped 0\n", import.strOut);
  EXPECT_EQ("imported 0, imported before 5, skipped 0\n",
            RunSales(m_work.Path(), "import '" + m_data.Path() + "'" + db).strOut);
  ProgramResult media = RunSales(m_work.Path(), "summary --from 2026-12-01 --to 2026-12-01 --by media" + db);
  // Media lines carry the financial entries' captions: E20 of factor 1 has count 20 and amount 100
  // × 20 = 2000.
  EXPECT_EQ(0u, media.strOut.find("medium,count,amount\nE20,20,2000\nE21,21,2100\n")) << media.strOut << media.strErr;
  // A server address creates no SQLite file in the working folder.
  EXPECT_FALSE(m_work.Exists("Sales.db"));

  ProgramResult unreachable =
      RunSales(m_work.Path(), "summary --from 2026-12-01 --to 2026-12-01 --db postgresql://nobody@/none?host=/nonexistent");
  // A server that cannot be reached is an unusable database and gives exit code 3.
  EXPECT_EQ(3, unreachable.nExitCode);
  EXPECT_NE(unreachable.strErr.find("cannot reach the database"), std::string::npos) << unreachable.strErr;
}

}  // namespace
