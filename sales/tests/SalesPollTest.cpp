// ecrsales poll run as a timer runs it, against two ecrsim registers on
// pseudo-terminals: one answers, the other refuses; the good one's readings
// reach the database and the exit status names the failed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "sales/tests/SalesFixtures.h"
#include "history/History.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "testing/ProgramRun.h"
#include "testing/TempFolder.h"
#include "testing/TransferHarness.h"

using namespace salesfixtures;

namespace {

namespace fs = std::filesystem;

const char kSales[] = ECR_BIN_DIR "/ecrsales";

class SalesPoll : public ::testing::Test {
 protected:
  void SetUp() override {
    // The transfer run's lock in a folder of this test's own.
    fs::create_directories(m_root.File("runtime"));
    ::setenv("XDG_RUNTIME_DIR", m_root.File("runtime").c_str(), 1);
    for (const char* folder : {"bin", "good", "refusing", "memory-good", "memory-refusing", "out"})
      fs::create_directories(m_root.File(folder));
    fs::copy_file(ECR_BIN_DIR "/Sendrix", m_root.File("bin/Sendrix"));
    m_root.Write("Tillora.ini", "[EXEC PATH]\r\nSendrix=" + m_root.File("bin/Sendrix") + "\r\n");
    for (const char* memory : {"memory-good/", "memory-refusing/"}) {
      m_root.Write(memory + std::string("ALDP0900.ecr"), DepartmentReport(DayFigures{3}));
      m_root.Write(memory + std::string("FINC0900.ecr"), FinancialReport(DayFigures{3}));
    }
  }

  std::string Section(const std::string& name, const std::string& port) const {
    return "[" + name + "]\nFolder=" + m_root.File(name) + "\nPort=" + port +
           "\nBaud=115200\nReports=ALDP FINC\nMode=Z\n";
  }

  // Runs ecrsales in the root folder, as a timer's unit with its working directory.
  ProgramResult Sales(const std::vector<std::string>& args) const {
    platform::ProcessOptions options;
    options.strWorkingDir = m_root.Path();
    options.strStdoutPath = m_root.File("out/stdout");
    options.strStderrPath = m_root.File("out/stderr");
    platform::CChildProcess process;
    ProgramResult result;
    if (process.Start(kSales, args, options)) result.nExitCode = process.Wait();
    result.strOut = m_root.Read("out/stdout");
    result.strErr = m_root.Read("out/stderr");
    return result;
  }

  TempFolder m_root;
};

TEST_F(SalesPoll, AFailingRegisterDoesNotStopTheOtherAndIsNamedByTheExitStatus) {
  CSimulator refusing(m_root.File("memory-refusing"), {"--refuse", "1"});
  CSimulator good(m_root.File("memory-good"));
  // The refusing register comes first, so that the good one is polled after a failure.
  m_root.Write("poll.ini", Section("refusing", refusing.Device()) + Section("good", good.Device()));
  const std::string db = m_root.File("Sales.db");

  const ProgramResult poll = Sales({"poll", m_root.File("poll.ini"), "--db", db});
  EXPECT_EQ(16 + 1, poll.nExitCode) << poll.strOut << poll.strErr;
  EXPECT_NE(std::string::npos, poll.strOut.find("refusing: failed, received 0 of 2")) << poll.strOut;
  EXPECT_NE(std::string::npos, poll.strOut.find("good: ok, received 2 of 2, imported 2, imported before 0")) << poll.strOut;

  // The good register's reports were converted to CSV and their figures imported.
  size_t csvFiles = 0;
  for (const auto& entry : fs::directory_iterator(m_root.File("good/CSV"))) csvFiles += entry.path().extension() == ".CSV";
  EXPECT_EQ(2u, csvFiles);
  const ProgramResult summary =
      Sales({"summary", "--db", db, "--from", "2000-01-01", "--to", "2100-12-31", "--by", "department"});
  ASSERT_EQ(0, summary.nExitCode) << summary.strErr;
  for (int d = 1; d <= kDepartments; ++d)
    EXPECT_NE(std::string::npos, summary.strOut.find(std::to_string(DayFigures{3}.DepartmentAmount(d))))
        << summary.strOut;
  const ProgramResult refused =
      Sales({"summary", "--db", db, "--from", "2000-01-01", "--to", "2100-12-31", "--register", "refusing"});
  EXPECT_EQ(1u, std::count(refused.strOut.begin(), refused.strOut.end(), '\n')) << "only the header: " << refused.strOut;

  // Polled again, the register sends the same reports: nothing counted twice.
  // (Received in the next minute they get new names beside the first ones,
  // so the folder may hold them twice: all of them were imported before.)
  const ProgramResult again = Sales({"poll", m_root.File("poll.ini"), "--db", db});
  EXPECT_NE(std::string::npos, again.strOut.find("good: ok, received 2 of 2, imported 0, imported before "))
      << again.strOut << again.strErr;
  EXPECT_NE(std::string::npos, again.strOut.find(", skipped 0\n", again.strOut.find("good: ok")))
      << again.strOut << again.strErr;
}

// The names a report received in the next minutes gets: CODEhhmm.ECR.
std::vector<std::string> NamesOfTheNextMinutes(const std::string& code) {
  std::vector<std::string> names;
  for (int minute = 0; minute < 3; ++minute) {
    const std::time_t at = std::time(nullptr) + 60 * minute;
    char stamp[8];
    std::strftime(stamp, sizeof stamp, "%H%M", std::localtime(&at));
    names.push_back(code + stamp + ".ECR");
  }
  return names;
}

TEST_F(SalesPoll, AReportThatReplacesAFileKeepsItInTheHistory) {
  CSimulator good(m_root.File("memory-good"));
  const Bytes before = DepartmentReport(DayFigures{7});
  for (const std::string& name : NamesOfTheNextMinutes("ALDP")) m_root.Write("good/" + name, before);
  m_root.Write("poll.ini", "[good]\nFolder=" + m_root.File("good") + "\nPort=" + good.Device() +
                               "\nBaud=115200\nReports=ALDP\n");
  const ProgramResult poll = Sales({"poll", m_root.File("poll.ini"), "--db", m_root.File("Sales.db")});
  ASSERT_EQ(0, poll.nExitCode) << poll.strOut << poll.strErr;

  // Both names the report may get (this minute's and the next) are kept.
  const std::wstring folder = platform::Utf8ToWide(m_root.File("good"));
  const std::vector<std::wstring> kept = history::ListKeptFiles(folder);
  ASSERT_EQ(2u, kept.size());
  for (const std::wstring& name : kept) {
    const std::vector<history::Version> versions = history::ListVersions(folder, name);
    ASSERT_EQ(1u, versions.size());
    std::vector<uint8_t> keptBytes;
    ASSERT_TRUE(history::ReadVersion(versions.front(), keptBytes));
    EXPECT_EQ(before, std::string(keptBytes.begin(), keptBytes.end()));
    EXPECT_TRUE(versions.front().strAction == L"receive");
  }
}

TEST_F(SalesPoll, ABadConfigPollsNothing) {
  m_root.Write("poll.ini", "[shop]\nFolder=" + m_root.File("good") + "\nPort=/dev/null\nReports=SALES\nColour=red\n");
  const ProgramResult poll = Sales({"poll", m_root.File("poll.ini"), "--db", m_root.File("Sales.db")});
  EXPECT_EQ(1, poll.nExitCode);
  EXPECT_NE(std::string::npos, poll.strErr.find("[shop]: unknown key Colour")) << poll.strErr;
  EXPECT_NE(std::string::npos, poll.strErr.find("[shop]: unknown report SALES")) << poll.strErr;
  EXPECT_EQ("", poll.strOut);
}

TEST_F(SalesPoll, HelpShowsTheConfiguration) {
  const ProgramResult help = Sales({"poll", "--help"});
  EXPECT_EQ(0, help.nExitCode);
  for (const char* text : {"Usage: ecrsales poll CONFIG", "Folder=", "Port=", "Reports=", "Mode=Z", "Exit codes"})
    EXPECT_NE(std::string::npos, help.strOut.find(text)) << text;
}

}  // namespace
