// What a transfer run is made of, without running anything: the rows the
// model library's objects give, the transfer list written from rows, the
// arguments of one item, the port arguments and the port list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "common/LibrarySession.h"
#include "model_library/contract/EcrReport.h"
#include "exchange/PortList.h"
#include "exchange/ReportList.h"
#include "exchange/TransferCommand.h"
#include "exchange/TransferList.h"
#include "exchange/TransferRows.h"
#include "testing/TempFolder.h"

namespace {

using exchange::TransferRow;
using platform::DeviceAccess;

// Builds a register-file row with only its list name, item number and count-prefix flag set; every
// other field keeps its default, so bReport is false and bChecked stays as TransferRow leaves it.
TransferRow Table(const char* name, int item, bool bCountPrefix = false) {
  TransferRow row;
  row.strListName = name;
  row.nItem = item;
  row.bCountPrefix = bCountPrefix;
  return row;
}

// Builds a report row on top of Table, so bCountPrefix is always false here; params tells how many
// of first and last the report takes.
TransferRow Report(const char* code, int number, int params = 0, int first = 0, int last = 0) {
  TransferRow row = Table(code, number);
  row.bReport = true;
  row.nParamCount = params;
  row.nFirst = first;
  row.nLast = last;
  return row;
}

// One line per number from 0 up to the highest item, each ending in CRLF: reports start with "1",
// tables with "0", and gaps become "0DUMMY". Here the numbers are 1, 5 and 3, so six lines, with
// FINC at position 3.
TEST(TransferList, NamesEveryNumberUpToTheHighestWithFillers) {
  const std::vector<TransferRow> rows = {Table("DEPT", 1), Table("PLU", 5), Report("FINC", 3)};
  EXPECT_EQ("0DUMMY\r\n0DEPT\r\n0DUMMY\r\n1FINC\r\n0DUMMY\r\n0PLU\r\n", exchange::TransferListText(rows));
}

// DEPT and FINC both claim 2 and the later FINC is written; the -1 row gets no line, while S_MODE
// at 0 fills the first line. With no rows there is no highest number, so the text is empty rather
// than a lone filler.
TEST(TransferList, LaterRowsWinAndUnnumberedRowsAreLeftOut) {
  const std::vector<TransferRow> rows = {Table("DEPT", 2), Table("NONE", -1), Report("FINC", 2), Table("S_MODE", 0)};
  EXPECT_EQ("0S_MODE\r\n0DUMMY\r\n1FINC\r\n", exchange::TransferListText(rows));
  EXPECT_EQ("", exchange::TransferListText({}));
}

// The extension is replaced by ".ini" whatever its case, and ".ini" is appended when there is
// none; the dot of "./" is not taken for an extension.
TEST(TransferList, LivesBesideTheProgram) {
  EXPECT_EQ("./Sendrix.ini", exchange::TransferListPath("./Sendrix"));
  EXPECT_EQ("/opt/ecr/Sendrix.ini", exchange::TransferListPath("/opt/ecr/Sendrix.EXE"));
  EXPECT_EQ("/opt/exe/Send.ini", exchange::TransferListPath("/opt/exe/Send.exe"));
}

// what names the case, both for printing and as the generated test name, so it must be a valid
// gtest name.
struct ArgumentCase {
  const char* what;
  TransferRow row;
  int nDirection;
  bool bZReportClear;
  std::vector<std::string> expected;
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.what; }

class ItemArguments : public ::testing::TestWithParam<ArgumentCase> {};

// The ten values, as the cases show, are port argument, baud rate, direction, data folder with a
// trailing slash, item number, "ECR", a mode, two numbers and a final "1".
TEST_P(ItemArguments, AreTheTenValues) {
  const ArgumentCase& c = GetParam();
  exchange::TransferSettings settings;
  settings.strProgram = "./Sendrix";
  // Goes through PortArgument, so "COM3" reaches the arguments as "3".
  settings.strPort = exchange::PortArgument("COM3");
  settings.nBaudRate = 19200;
  settings.nDirection = c.nDirection;
  // Given without a trailing slash; the arguments carry "./Data/".
  settings.strDataFolder = "./Data";
  settings.bZReportClear = c.bZReportClear;
  EXPECT_EQ(c.expected, exchange::ItemArguments(c.row, settings));
}

// Traced cases: a table's eighth value is 1 with a count prefix and 0 without. A report with one
// number sends it twice (3, 3). A Z clear adds 32768 to the first number only, so 1 becomes 32769
// and 0 becomes 32768. Two numbers give mode 2 unless the last is 0, which falls back to mode 1
// with the first repeated (4, 4). Reports are always direction 0, and numbers beyond nParamCount
// are sent as 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ItemArguments,
    ::testing::Values(
        ArgumentCase{"ReceiveTableWithCountPrefix", Table("PLU", 5, true), 0, false,
                     {"3", "19200", "0", "./Data/", "5", "ECR", "1", "1", "0", "1"}},
        ArgumentCase{"SendTableWithoutCountPrefix", Table("S_MODE", 1), 1, false,
                     {"3", "19200", "1", "./Data/", "1", "ECR", "1", "0", "0", "1"}},
        ArgumentCase{"ReportWithFirstNumber", Report("OT1C", 24, 1, 3), 0, false,
                     {"3", "19200", "0", "./Data/", "24", "ECR", "1", "3", "3", "1"}},
        ArgumentCase{"ZReportClearAddsBit15ToTheFirstNumberOnly", Report("OT1C", 24, 1, 1), 0, true,
                     {"3", "19200", "0", "./Data/", "24", "ECR", "1", "32769", "1", "1"}},
        ArgumentCase{"ZReportClearWithoutNumbers", Report("FINC", 16), 0, true,
                     {"3", "19200", "0", "./Data/", "16", "ECR", "1", "32768", "0", "1"}},
        ArgumentCase{"ReportWithTwoNumbersIsMode2", Report("XX", 30, 2, 2, 9), 0, false,
                     {"3", "19200", "0", "./Data/", "30", "ECR", "2", "2", "9", "1"}},
        ArgumentCase{"ReportWithoutLastNumberTakesTheFirst", Report("XX", 30, 2, 4, 0), 0, false,
                     {"3", "19200", "0", "./Data/", "30", "ECR", "1", "4", "4", "1"}},
        ArgumentCase{"ReportIsReceivedWhateverTheDirection", Report("FINC", 16), 1, false,
                     {"3", "19200", "0", "./Data/", "16", "ECR", "1", "0", "0", "1"}},
        ArgumentCase{"HiddenNumbersAreNotSent", Report("FINC", 16, 0, 7, 8), 0, false,
                     {"3", "19200", "0", "./Data/", "16", "ECR", "1", "0", "0", "1"}}),
    [](const ::testing::TestParamInfo<ArgumentCase>& param) { return std::string(param.param.what); });

// Baud rate and direction are left at TransferSettings' defaults, which the output shows to be
// 19200 and 0. A folder that already ends in a slash is not given a second one.
TEST(ItemArguments, FolderKeepsItsSlashAndTheLogQuotesProgramAndFolder) {
  exchange::TransferSettings settings;
  settings.strProgram = "/opt/my tools/Sendrix";
  settings.strPort = "0";
  settings.strDataFolder = "/home/shop/My Data/";
  const std::vector<std::string> args = exchange::ItemArguments(Table("DEPT", 5, true), settings);
  EXPECT_EQ("/home/shop/My Data/", args[3]);
  // In the log line only the values containing spaces, the program and the folder, are quoted.
  EXPECT_EQ("\"/opt/my tools/Sendrix\" 0 19200 0 \"/home/shop/My Data/\" 5 ECR 1 1 0 1",
            exchange::CommandLineText(settings.strProgram, args));
}

// "USB" in either case becomes "0"; "COMn" becomes n, and n maps to device /dev/ttyS(n-1). A bare
// "COM" and full paths pass through unchanged, and "0" has no device.
TEST(PortArgument, FollowsTheNamesUsersGive) {
  const struct {
    const char* port;
    const char* argument;
    const char* device;
  } cases[] = {
      {"USB", "0", ""},
      {"usb", "0", ""},
      {"COM3", "3", "/dev/ttyS2"},
      {"com1", "1", "/dev/ttyS0"},
      {"COM", "COM", "COM"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/serial/by-id/usb-X-if00", "/dev/serial/by-id/usb-X-if00", "/dev/serial/by-id/usb-X-if00"},
      {"0", "0", ""},
  };
  // The device is looked up from the argument, not the user's name, so both conversions are
  // checked as one chain.
  for (const auto& c : cases) {
    EXPECT_EQ(c.argument, exchange::PortArgument(c.port)) << c.port;
    EXPECT_EQ(c.device, exchange::DeviceOfPortArgument(exchange::PortArgument(c.port))) << c.port;
  }
}

// nParamCount decides which numbers must be at least 1: none for 0, the first for 1, and both for
// 2, so (3, 0) fails; negative numbers fail too.
TEST(ReportNumbers, EachNumberTheReportTakesIsAtLeastOne) {
  const struct {
    TransferRow row;
    bool bValid;
  } cases[] = {
      {Report("FINC", 16, 0), true},        {Report("OT1C", 24, 1, 0), false},
      {Report("OT1C", 24, 1, 3), true},     {Report("XX", 30, 2, 3, 0), false},
      {Report("XX", 30, 2, 3, 1), true},    {Report("OT1C", 24, 1, -1), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bValid, exchange::ReportNumbersValid(c.row)) << c.row.strListName;

  // FirstInvalidReportRow gives the index of the first checked row whose numbers fail, or -1. The
  // OT1C row with first number 0 is ignored until it is checked.
  std::vector<TransferRow> rows = {Table("DEPT", 5), Report("FINC", 16), Report("OT1C", 24, 1, 0)};
  EXPECT_EQ(-1, exchange::FirstInvalidReportRow(rows)) << "unchecked rows are not checked";
  rows[2].bChecked = true;
  EXPECT_EQ(2, exchange::FirstInvalidReportRow(rows));
}

// The rows the shipped model library gives for a data folder.
class LibraryRows : public ::testing::Test {
 protected:
  // Rows are built only after SetEcrFolder, so file existence is judged in this test's folder,
  // where DEPT.ECR alone is written.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(library.Open(L"" ECR_BIN_DIR "/Arvodll.so", kAllExportsRequired, error)) << error;
    data.Write("DEPT.ECR", std::string(2422, '\1'));
    library.SetEcrFolder(data.WPath());
    rows = exchange::BuildTransferRows(library.Library());
  }

  // Loaded from the shipped library in SetUp; the rows and the report store below come from it.
  CLibrarySession library;
  // The data folder given to the library; it holds DEPT.ECR and any report files a test adds.
  TempFolder data;
  // Filled once per test by BuildTransferRows, in the library's order.
  std::vector<TransferRow> rows;
};

// Seven register tables come first, with data indexes 0 to 6 in that order but item numbers in
// another. Then 19 reports follow, all in store 7 and unchecked. FINC is item 16, labelled
// FINANCIAL and without numbers, while OT1C takes one.
TEST_F(LibraryRows, ListRegisterFilesThenReportsWithoutTheJournal) {
  const struct {
    const char* name;
    int item;
    bool bCountPrefix;
    int index;
  } tables[] = {{"DEPT", 5, true, 0},  {"PLU", 6, true, 1},      {"CLERK", 7, true, 2},     {"S_MODE", 1, false, 3},
                {"PRG_MODE", 4, false, 4}, {"GRP_HEAD", 2, false, 5}, {"GRP_FOOT", 3, false, 6}};
  const char* reports[] = {"FINC", "ALCL", "DPCS", "ALDP", "ALPL", "MTPL", "HOUR", "OTAC", "OT1C", "FLEJ",
                           "LAEJ", "OLEJ", "DAEJ", "ATCL", "FIGT", "ACGT", "ADGT", "APGT", "ATCG"};
  // Checked first so the indexed loops below stay inside rows.
  ASSERT_EQ(std::size(tables) + std::size(reports), rows.size());
  for (size_t i = 0; i < std::size(tables); ++i) {
    EXPECT_FALSE(rows[i].bReport);
    EXPECT_EQ(tables[i].name, rows[i].strListName);
    EXPECT_EQ(tables[i].item, rows[i].nItem) << tables[i].name;
    EXPECT_EQ(tables[i].bCountPrefix, rows[i].bCountPrefix) << tables[i].name;
    EXPECT_EQ(tables[i].index, rows[i].nDataIndex) << tables[i].name;
    // Only DEPT.ECR was written in SetUp, so only row 0 finds its file.
    EXPECT_EQ(i == 0, rows[i].bFileExists) << tables[i].name;
  }
  for (size_t i = 0; i < std::size(reports); ++i) {
    const TransferRow& row = rows[std::size(tables) + i];
    EXPECT_TRUE(row.bReport);
    EXPECT_EQ(reports[i], row.strListName);
    EXPECT_EQ(7, row.nDataIndex) << "the report store";
    EXPECT_FALSE(row.bChecked);
  }
  const TransferRow& finc = rows[std::size(tables)];
  EXPECT_EQ(16, finc.nItem);
  EXPECT_EQ(L"FINANCIAL", finc.strLabel);
  EXPECT_EQ(0, finc.nParamCount);
  EXPECT_EQ(1, rows[std::size(tables) + 8].nParamCount) << "OT1C takes a clerk number";
}

// Item numbers run up to 47, so 48 lines: tables fill 1 to 7, 8 to 15 are fillers, and reports
// start at 16. The gaps at 29, 30, 34 and 37 to 46 get fillers.
TEST_F(LibraryRows, GiveTheTransferListTheTransferProgramReads) {
  std::string expected = "0DUMMY\r\n0S_MODE\r\n0GRP_HEAD\r\n0GRP_FOOT\r\n0PRG_MODE\r\n0DEPT\r\n0PLU\r\n0CLERK\r\n";
  for (int n = 8; n < 16; ++n) expected += "0DUMMY\r\n";
  expected += "1FINC\r\n1ALCL\r\n1DPCS\r\n1ALDP\r\n1ALPL\r\n1MTPL\r\n1HOUR\r\n1OTAC\r\n1OT1C\r\n1FLEJ\r\n1LAEJ\r\n"
              "1OLEJ\r\n1DAEJ\r\n0DUMMY\r\n0DUMMY\r\n1ATCL\r\n1FIGT\r\n1ACGT\r\n0DUMMY\r\n1ADGT\r\n1APGT\r\n";
  for (int n = 37; n < 47; ++n) expected += "0DUMMY\r\n";
  expected += "1ATCG\r\n";
  EXPECT_EQ(expected, exchange::TransferListText(rows));
  const std::string path = data.File("Sendrix.ini");
  // The file must match the text byte for byte, CRLF included.
  ASSERT_TRUE(exchange::WriteTransferList(path, rows));
  EXPECT_EQ(expected, data.Read("Sendrix.ini"));
}

// A non-empty file whose name starts with a report code counts as received; the empty ALCL file
// does not. Window 3 gives the report store, which must load the folder before ReceivedReports
// reads it.
TEST_F(LibraryRows, ListReceivedReportsWithTheirOutputTimes) {
  data.Write("FINC1530.ecr", std::string(1342, '\0'));
  data.Write("EJ091215.ecr", std::string(960, '\0'));
  data.Write("ALCL0101.ecr", "");  // empty: not a received report
  auto* store = static_cast<CEcrReport*>(library.DataFromWndNo(3));
  ASSERT_TRUE(store->Load(data.WPath().c_str()));
  const std::vector<exchange::ReceivedReport> reports = exchange::ReceivedReports(*store);
  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ(L"FINANCIAL", reports[0].strName);
  EXPECT_EQ(L"15:30", reports[0].strTime);
  EXPECT_EQ(L"REALTIME EJ", reports[1].strName);
  EXPECT_EQ(L"09/12/15", reports[1].strTime);
  EXPECT_EQ(1, reports[1].nIndex);
}

// The time comes from the end of the file stem: its last four characters as HH:MM, or for the
// journal its last six as xx/xx/xx. So FINC12251407 gives 14:07, and "FINC" gives "FI:NC", since
// nothing checks for digits. A stem shorter than four is returned as is, and the dot in "/d.x/" is
// not taken for the extension.
TEST(ReportTime, TakesTheEndOfTheNameBeforeTheExtension) {
  const struct {
    const wchar_t* path;
    bool bJournal;
    const wchar_t* time;
  } cases[] = {
      {L"/data/FINC1530.ecr", false, L"15:30"}, {L"/data/FINC12251407.ECR", false, L"14:07"},
      {L"/d.x/EJ091215.ecr", true, L"09/12/15"}, {L"FINC.ecr", false, L"FI:NC"},
      {L"7.ecr", false, L"7"},                    {L"", true, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.time, exchange::ReportTimeText(c.path, c.bJournal)) << c.path;
}

// A port list from devices whose probes are given.
struct FakeDevice {
  // Device path the fake probe matches exactly.
  const char* path;
  // The access the fake probe reports for this path.
  DeviceAccess access;
  // errno value that goes with the access; the port list turns it into strReason text.
  int error;
};

// Expected order: USB first, then nodes whose probe does not give NoHardware or Busy, then extra
// ports. ttyUSB0 is shown under its by-id link with the node as strDevice. The extra /fake/ttyS1
// is not repeated, and a missing extra port is kept but marked unavailable.
TEST(PortList, ShowsUsbThenOpenDevicesByStableNameThenExtraPorts) {
  const FakeDevice devices[] = {
      {"/fake/ttyS0", DeviceAccess::NoHardware, EIO},     {"/fake/ttyS1", DeviceAccess::Opens, 0},
      {"/fake/ttyS2", DeviceAccess::NoPermission, EACCES}, {"/fake/ttyUSB0", DeviceAccess::Opens, 0},
      {"/fake/ttyACM0", DeviceAccess::Busy, EBUSY},        {"/fake/pts/7", DeviceAccess::Opens, 0},
      {"/fake/gone", DeviceAccess::Missing, ENOENT},
  };
  std::vector<std::string> uartChecked;
  exchange::PortSources sources;
  sources.nodes = {"/fake/ttyS0", "/fake/ttyS1", "/fake/ttyS2", "/fake/ttyUSB0", "/fake/ttyACM0"};
  sources.links = {{"/fake/serial/by-id/usb-Maker_Register-if00-port0", "/fake/ttyUSB0"}};
  sources.extraPorts = {"/fake/pts/7", "/fake/gone", "/fake/ttyS1"};
  // Records every path asked for a UART check; any path not in devices probes as Missing with
  // ENOENT.
  sources.probe = [&](const std::string& path, bool bCheckUart) {
    if (bCheckUart) uartChecked.push_back(path);
    for (const FakeDevice& device : devices)
      if (path == device.path) return platform::DeviceProbe{device.access, device.error};
    return platform::DeviceProbe{DeviceAccess::Missing, ENOENT};
  };
  const std::vector<exchange::PortEntry> entries = exchange::BuildPortList(sources);
  const struct {
    const char* name;
    const char* device;
    const char* argument;
    bool bAvailable;
    bool bAdvice;
  } expected[] = {
      {"USB", "", "0", true, false},
      {"/fake/ttyS1", "", "/fake/ttyS1", true, false},
      {"/fake/ttyS2", "", "/fake/ttyS2", false, true},
      {"/fake/serial/by-id/usb-Maker_Register-if00-port0", "/fake/ttyUSB0",
       "/fake/serial/by-id/usb-Maker_Register-if00-port0", true, false},
      {"/fake/pts/7", "", "/fake/pts/7", true, false},
      {"/fake/gone", "", "/fake/gone", false, false},
  };
  ASSERT_EQ(std::size(expected), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(expected[i].name, entries[i].strName);
    EXPECT_EQ(expected[i].device, entries[i].strDevice) << expected[i].name;
    EXPECT_EQ(expected[i].argument, entries[i].strArgument) << expected[i].name;
    EXPECT_EQ(expected[i].bAvailable, entries[i].bAvailable) << expected[i].name;
    EXPECT_EQ(expected[i].bAdvice, !entries[i].strAdvice.empty()) << expected[i].name;
  }
  EXPECT_EQ(platform::ErrorText(EACCES), entries[2].strReason);
  EXPECT_NE(std::string::npos, entries[2].strAdvice.find("dialout"));
  EXPECT_NE(std::string::npos, entries[2].strAdvice.find("udev"));
  EXPECT_EQ(platform::ErrorText(ENOENT), entries[5].strReason);
  EXPECT_EQ((std::vector<std::string>{"/fake/ttyS0", "/fake/ttyS1", "/fake/ttyS2"}), uartChecked)
      << "only legacy UARTs are asked for their chip";
}

// Splits on ';', trims spaces around each piece and drops empty pieces, but keeps spaces inside a
// path.
TEST(PortList, SplitsExtraPorts) {
  EXPECT_EQ((std::vector<std::string>{"/dev/pts/3", "/tmp/ecr link"}),
            exchange::SplitExtraPorts(" /dev/pts/3 ;; /tmp/ecr link ;"));
  EXPECT_TRUE(exchange::SplitExtraPorts("").empty());
}

// A device folder of links to a real pseudo-terminal, as udev lays out a USB adapter.
TEST(PortList, FindsDevicesAndTheirStableNamesInADeviceFolder) {
  // A real pseudo-terminal so the linked ttyUSB0 opens; master stays open until the end so the
  // slave keeps existing.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ::grantpt(master);
  ::unlockpt(master);
  const std::string pts = ::ptsname(master);
  TempFolder dev;
  namespace fs = std::filesystem;
  fs::create_directories(dev.File("serial/by-id"));
  fs::create_symlink(pts, dev.File("ttyUSB0"));
  // Relative to serial/by-id, "../../ttyUSB0" resolves to the node in the device folder, as udev's
  // links do.
  fs::create_symlink("../../ttyUSB0", dev.File("serial/by-id/usb-Maker_Register-if00"));
  dev.Write("ttyS10", "");  // a plain file answers no UART query: it is not left out for that
  dev.Write("ttyS9", "");
  dev.Write("ttyX1", "");
  dev.Write("ttyUSBx", "");
  // Only ttyS and ttyUSB names with a numeric suffix are taken, and they are sorted by number, so
  // ttyS9 precedes ttyS10. ttyX1 and ttyUSBx are skipped.
  EXPECT_EQ((std::vector<std::string>{dev.File("ttyS9"), dev.File("ttyS10"), dev.File("ttyUSB0")}),
            platform::SerialDeviceNodes(dev.Path()));

  const std::vector<exchange::PortEntry> entries =
      exchange::BuildPortList(exchange::SystemPortSources("", dev.Path()));
  // USB, the two ttyS files and the linked adapter; the empty extra-port string adds nothing.
  ASSERT_EQ(4u, entries.size());
  EXPECT_EQ(dev.File("serial/by-id/usb-Maker_Register-if00"), entries[3].strName);
  EXPECT_EQ(dev.File("ttyUSB0"), entries[3].strDevice);
  EXPECT_TRUE(entries[3].bAvailable);
  ::close(master);
}

// With the UART check on: the pseudo-terminal and /dev/null both open, a missing path gives
// Missing/ENOENT, and a folder gives Failed/EISDIR.
TEST(PortList, ProbesDevicesTheWayTheListNeeds) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ::grantpt(master);
  ::unlockpt(master);
  TempFolder folder;
  const struct {
    std::string path;
    DeviceAccess access;
    int error;
  } cases[] = {
      {::ptsname(master), DeviceAccess::Opens, 0},
      {"/dev/null", DeviceAccess::Opens, 0},  // answers no UART query: not taken for a missing chip
      {folder.File("gone"), DeviceAccess::Missing, ENOENT},
      {folder.Path(), DeviceAccess::Failed, EISDIR},
  };
  for (const auto& c : cases) {
    const platform::DeviceProbe probe = platform::ProbeSerialDevice(c.path, true);
    EXPECT_EQ(c.access, probe.eAccess) << c.path;
    EXPECT_EQ(c.error, probe.nError) << c.path;
  }
  ::close(master);
}

TEST(PortList, ReadsExtraPortsFromTheSettings) {
  TempFolder folder;
  folder.Write("Tillora.ini", "[EXEC PATH]\r\nSendrix=./Sendrix\r\n[COM SETTING]\r\nPortNo=0\r\nExtraPorts=/dev/pts/4;/tmp/reg\r\n");
  // The settings file is found though the name asked for differs in case, and only the ExtraPorts
  // value is returned; a missing file gives an empty string.
  EXPECT_EQ("/dev/pts/4;/tmp/reg", exchange::ExtraPortsSetting(folder.WPath() + L"/tillora.INI"));
  EXPECT_EQ("", exchange::ExtraPortsSetting(folder.WPath() + L"/missing.ini"));
}

}  // namespace
