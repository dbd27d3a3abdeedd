// The poll configuration: what a register's section must hold, and the
// message for each mistake.
#include <gtest/gtest.h>

#include <iterator>

#include "sales/PollConfig.h"
#include "testing/TempFolder.h"

namespace {

// The report codes the reader accepts, each with how many numbers it takes after colons: FINC and
// ALDP none, OT1C one, ATCL two.
const ReportNumberCounts kOffered = {{"FINC", 0}, {"ALDP", 0}, {"OT1C", 1}, {"ATCL", 2}};
// The smallest section that reads without errors; some cases append a key to it.
const char kGood[] = "[shop]\nFolder=/srv/shop\nPort=/dev/ttyUSB0\nReports=FINC\n";

struct Read {
  bool ok = false;
  std::vector<PollRegister> registers;
  std::vector<std::string> errors;
  // Joins all messages one per line, so a case can search them for its text and a failed check can
  // print them.
  std::string Errors() const {
    std::string all;
    for (const std::string& error : errors) all += error + "\n";
    return all;
  }
};

// Writes the text as poll.ini in a new temporary folder and reads it back through the
// wide-character path.
Read ReadText(const std::string& text) {
  TempFolder folder;
  folder.Write("poll.ini", text);
  Read read;
  read.ok = ReadPollConfig(folder.WPath() + L"/poll.ini", kOffered, read.registers, read.errors);
  return read;
}

TEST(PollConfig, ReadsEveryKeyOfEachSection) {
  const Read read = ReadText(
      "[shop-1]\nFolder=/srv/a\nPort=USB\nBaud=115200\nReports=finc, OT1C:3 ATCL:2:9\nMode=x\n"
      "Database=postgresql://sales@db/sales\n"
      "[shop-2]\nfolder=/srv/b\nport=/dev/ttyS0\nreports=ALDP\n");
  ASSERT_TRUE(read.ok) << read.Errors();
  ASSERT_EQ(2u, read.registers.size());
  const PollRegister& first = read.registers[0];
  EXPECT_EQ("shop-1", first.name);
  EXPECT_EQ("/srv/a", first.folder);
  EXPECT_EQ("USB", first.port);
  EXPECT_EQ(115200, first.baudRate);
  // Report codes are upper-cased and may be split by commas or spaces. A number that is not given
  // reads as 0, so OT1C:3 gives first 3 and last 0.
  const struct {
    const char* code;
    int first, last;
  } reports[] = {{"FINC", 0, 0}, {"OT1C", 3, 0}, {"ATCL", 2, 9}};
  ASSERT_EQ(std::size(reports), first.reports.size());
  for (size_t i = 0; i < std::size(reports); ++i) {
    EXPECT_EQ(reports[i].code, first.reports[i].code);
    EXPECT_EQ(reports[i].first, first.reports[i].first);
    EXPECT_EQ(reports[i].last, first.reports[i].last);
  }
  // Mode=x, taken as X, leaves zReset false. The second section has no Mode, so zReset is true
  // there, and Baud falls back to 19200.
  EXPECT_FALSE(first.zReset);
  EXPECT_EQ("postgresql://sales@db/sales", first.database);
  // This section's keys are written in lower case, so key names match without regard to case.
  const PollRegister& second = read.registers[1];
  EXPECT_EQ(19200, second.baudRate);
  EXPECT_TRUE(second.zReset);
  EXPECT_EQ("", second.database);
}

TEST(PollConfig, RelativePathsAreTakenFromTheConfigurationsFolder) {
  TempFolder folder;
  folder.Write("poll.ini",
               "[a]\nFolder=shops/a\nPort=USB\nReports=FINC\nDatabase=sales/a.db\n"
               "[b]\nFolder=/srv/b\nPort=USB\nReports=FINC\nDatabase=postgresql://db/sales\n");
  std::vector<PollRegister> registers;
  std::vector<std::string> errors;
  ASSERT_TRUE(ReadPollConfig(folder.WPath() + L"/poll.ini", kOffered, registers, errors));
  ASSERT_EQ(2u, registers.size());
  EXPECT_EQ(folder.File("shops/a"), registers[0].folder);
  EXPECT_EQ(folder.File("sales/a.db"), registers[0].database);
  EXPECT_EQ("/srv/b", registers[1].folder);
  EXPECT_EQ("postgresql://db/sales", registers[1].database);
}

// Each message only has to appear among the errors. The last case shows that a later section is
// still checked after a good one.
TEST(PollConfig, EachMistakeIsNamedWithItsSection) {
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"[shop]\nPort=/dev/ttyUSB0\nReports=FINC\n", "[shop]: missing Folder="},
      {"[shop]\nFolder=/srv/shop\nReports=FINC\n", "[shop]: missing Port="},
      {"[shop]\nFolder=/srv/shop\nPort=/dev/ttyUSB0\n", "[shop]: missing Reports="},
      {std::string(kGood) + "Speed=9600\n", "[shop]: unknown key Speed"},
      {"[shop]\nFolder=/srv/shop\nPort=/dev/ttyUSB0\nReports=FINC SALES\n", "[shop]: unknown report SALES"},
      {"[shop]\nFolder=/srv/shop\nPort=/dev/ttyUSB0\nReports=FINC:2\n", "report FINC takes 0 number(s), not 1"},
      {"[shop]\nFolder=/srv/shop\nPort=/dev/ttyUSB0\nReports=OT1C\n", "report OT1C takes 1 number(s), not 0"},
      {"[shop]\nFolder=/srv/shop\nPort=/dev/ttyUSB0\nReports=OT1C:0\n", "OT1C:0: the numbers must be at least 1"},
      {"[shop]\nFolder=/srv/shop\nPort=/dev/ttyUSB0\nReports=ATCL:1:x\n", "ATCL:1:X: the numbers must be at least 1"},
      {std::string(kGood) + "Baud=fast\n", "[shop]: Baud=fast is not a positive number"},
      {std::string(kGood) + "Mode=Y\n", "[shop]: Mode=Y is not X or Z"},
      {"; nothing but a comment\n", "names no register"},
      {std::string(kGood) + "[other]\nFolder=/srv/other\nReports=FINC\n", "[other]: missing Port="},
  };
  // The ATCL:1:x case expects ATCL:1:X, because the report text is upper-cased before its numbers
  // are checked.
  for (const auto& c : cases) {
    const Read read = ReadText(c.text);
    EXPECT_FALSE(read.ok) << c.text;
    EXPECT_NE(std::string::npos, read.Errors().find(c.message)) << c.text << "\n" << read.Errors();
  }
}

TEST(PollConfig, AMissingFileIsNamed) {
  std::vector<PollRegister> registers;
  std::vector<std::string> errors;
  // A file that cannot be read gives exactly one error, naming the path as it was given.
  EXPECT_FALSE(ReadPollConfig(L"/nonexistent/poll.ini", kOffered, registers, errors));
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("cannot read /nonexistent/poll.ini", errors[0]);
}

}  // namespace
