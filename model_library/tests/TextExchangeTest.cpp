// Table text export and import: UTF-16 files of comma-separated rows.
#include <gtest/gtest.h>

#include <random>

#include "RecordTestSupport.h"
#include "common/TableImport.h"
#include "model_library/VarkelApp.h"
#include "platform/TextCodec.h"
#include "testing/TempFolder.h"

namespace {

// Each test starts from a clerk file of two rows, written into its own temporary folder and loaded
// before the test body runs. Export and import go through real files in that folder, so the tests
// also cover the byte-order mark and the line ends.
class TextExchangeTest : public ::testing::Test {
 protected:
  // The ASSERT stops the test at once if the written clerk file does not load, so no test runs
  // against an empty table.
  void SetUp() override {
    folder.Write("CLERK.ECR", Word(2) + Word(0x0035) + Text("ANNA", 18) + std::string("\x01\x00\x11\x11\x00\x01\x02\x03\xA5\x10", 10) +
                                  Text("BEN", 18) + std::string(10, '\0'));
    app.SetEcrFolder(folder.WPath().c_str());
    ASSERT_EQ(1, app.m_clerk.Load(nullptr));
  }
  // The export goes to out.txt. The file must begin with the UTF-16LE mark FF FE, and only the
  // bytes after it are decoded, so the returned text never contains the mark.
  std::wstring Export(CEcrData& data, int table) {
    EXPECT_EQ(1, data.ExportText(table, platform::Utf8ToWide(folder.File("out.txt")).c_str()));
    std::string bytes = folder.Read("out.txt");
    EXPECT_EQ("\xFF\xFE", bytes.substr(0, 2)) << "byte-order mark";
    return platform::Utf16LeToWide(reinterpret_cast<const uint8_t*>(bytes.data()) + 2, bytes.size() - 2);
  }
  // The bytes are written exactly as given, so each test chooses the mark, the encoding and the
  // line ends itself. The result is ImportText's own: 1 when the rows were taken, 0 when the
  // import was refused.
  int Import(CEcrData& data, int table, const std::string& bytes) {
    folder.Write("in.txt", bytes);
    return data.ImportText(table, platform::Utf8ToWide(folder.File("in.txt")).c_str());
  }
  // The text is encoded little-endian. Passing false leaves out the FF FE prefix, to build files
  // without a byte-order mark.
  static std::string Utf16(const std::wstring& text, bool bom = true) {
    return (bom ? std::string("\xFF\xFE") : std::string()) + platform::WideToUtf16Le(text);
  }

  // Every test uses the same application object, but SetUp points it at a fresh folder and reloads
  // the clerks. Because of that, changes made in one test do not reach the next.
  CVarkelApp& app = TheVarkelApp();
  TempFolder folder;
  // Lives as long as the fixture; ExportUsesTheCaptionManagersCaptions sets its captions through
  // this scope's manager.
  CaptionManagerScope captions;
};

// Table 0 gives a title line, a caption line and one line of values. Table 1 gives the same two
// kinds of caption line, then one line per clerk. Every line ends in CRLF.
TEST_F(TextExchangeTest, ExportsCaptionsAndOneLinePerRow) {
  EXPECT_EQ(L"CLERK SYSTEM SETTING\r\nSYSTEM,CLERK CHANGE,EACH TRANSACT,AUTO SIGN OFF\r\n1,3,1,0\r\n",
            Export(app.m_clerk, 0));
  std::wstring clerks = Export(app.m_clerk, 1);
  EXPECT_EQ(0u, clerks.find(L"CLERK SETTING\r\nNAME,TYPE,PASS CODE,RATE,HALO,LALO,CONDITION CLEAR,"));
  EXPECT_NE(std::wstring::npos, clerks.find(L"\r\nANNA,1,1111,100,2,3,1,0,1,0,0,1,0,1,0,0,0,0,1\r\nBEN,0,0000,"));
}

// Caption 500 replaces the title line and caption 501 replaces the first column caption, as the
// expected start of the export shows.
TEST_F(TextExchangeTest, ExportUsesTheCaptionManagersCaptions) {
  S_ECR_CAP caption;
  caption.text = L"KASSIERER";
  captions.Manager().SetCaption(WND_TABLE_CAPTIONS, 500, &caption);
  caption.text = L"SYSTEM (DE)";
  captions.Manager().SetCaption(WND_TABLE_CAPTIONS, 501, &caption);
  EXPECT_EQ(0u, Export(app.m_clerk, 0).find(L"KASSIERER\r\nSYSTEM (DE),CLERK CHANGE,"));
}

// A table number the clerk data lacks and a folder that does not exist both return 0, and neither
// leaves x.txt behind.
TEST_F(TextExchangeTest, ExportOfAMissingTableOrFolderFails) {
  EXPECT_EQ(0, app.m_clerk.ExportText(2, platform::Utf8ToWide(folder.File("x.txt")).c_str()));
  EXPECT_EQ(0, app.m_clerk.ExportText(0, L"/nonexistent-folder/x.txt"));
  EXPECT_FALSE(folder.Exists("x.txt"));
}

// The text has 1002 line feeds: the 2 caption lines plus 1000 rows. The file holds very little
// data, yet every row is still listed.
TEST_F(TextExchangeTest, ExportOfPlusListsAllThousandRows) {
  folder.Write("PLU.ECR", Word(1) + std::string(1782, ' ') + "\x01" + std::string(65, '\0'));
  app.SetEcrFolder(folder.WPath().c_str());
  ASSERT_EQ(1, app.m_plu.Load(nullptr));
  std::wstring text = Export(app.m_plu, 1);
  EXPECT_EQ(1002, std::count(text.begin(), text.end(), L'\n'));
}

// Cell n of a line lands in field 200+n. In the BREAD line, "2" is cell 5 and goes to 206, and
// "250" is cell 6 and goes to 207. The table keeps its 80 rows even though only 3 lines were
// imported.
TEST_F(TextExchangeTest, ImportFillsRowsInOrderAndClearsTheRest) {
  folder.Write("DEPT.ECR", Word(80) + std::string(180 + 80 * 28, '\0'));
  app.SetEcrFolder(folder.WPath().c_str());
  ASSERT_EQ(1, app.m_dept.Load(nullptr));
  stTable_t& departments = *app.m_dept.GetTable(1);
  // Every row is marked OLD first, so that clearing rows 3 to 79 can be seen.
  for (int row = 0; row < departments.nRecordCount; ++row) SetCell(departments, row, 201, L"OLD");
  ASSERT_EQ(1, Import(app.m_dept, 1, Utf16(L"BREAD,1,0,1,2,250,1,0,0,0\r\nMILK,0,1\r\nFISH,,,,,1999\r\n")));
  ASSERT_EQ(80, departments.nRecordCount);
  EXPECT_EQ(L"BREAD", Cell(departments, 0, 201));
  EXPECT_EQ(L"250", Cell(departments, 0, 207));
  EXPECT_EQ(L"2", Cell(departments, 0, 206));
  EXPECT_EQ(L"MILK", Cell(departments, 1, 201));
  EXPECT_EQ(L"1", Cell(departments, 1, 203));
  EXPECT_EQ(L"1999", Cell(departments, 2, 207));
  EXPECT_EQ(L"0", Cell(departments, 2, 202)) << "an empty cell parses as 0";
  for (int row = 3; row < 80; ++row) {
    EXPECT_EQ(L"", Cell(departments, row, 201)) << row;
    // Cell reads a cleared name as empty, but the stored field itself is padded with blanks, not
    // zero bytes.
    EXPECT_EQ(' ', FieldValue(departments, row, 0)[0]) << "cleared texts are blanks";
  }
}

// Row 0 is overwritten in place. CARLA fills only cells 1 and 2, so field 603 still holds ANNA's
// 1111. DORA's 19th cell reaches field 619, and EXTRA and MORE are dropped.
TEST_F(TextExchangeTest, ExtraCellsAreIgnoredAndMissingOnesKeepTheirValue) {
  stTable_t& clerks = *app.m_clerk.GetTable(1);
  ASSERT_EQ(1, Import(app.m_clerk, 1, Utf16(L"CARLA,2\r\nDORA,0,9999,50,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,EXTRA,MORE\r\n")));
  EXPECT_EQ(L"CARLA", Cell(clerks, 0, 601));
  EXPECT_EQ(L"2", Cell(clerks, 0, 602));
  EXPECT_EQ(L"1111", Cell(clerks, 0, 603)) << "fields after the last cell stay";
  EXPECT_EQ(L"DORA", Cell(clerks, 1, 601));
  EXPECT_EQ(L"1", Cell(clerks, 1, 619));
}

// The first 2 * nRecordSize bytes are both clerk rows. They must match byte for byte, and the
// change count must stay 0, even though the first line was complete.
TEST_F(TextExchangeTest, ALastLineWithoutLineEndRefusesTheImport) {
  stTable_t& clerks = *app.m_clerk.GetTable(1);
  const std::string before(reinterpret_cast<char*>(clerks.pRows), 2 * clerks.nRecordSize);
  EXPECT_EQ(0, Import(app.m_clerk, 1, Utf16(L"CARLA,2\r\nDORA,1")));
  EXPECT_EQ(before, std::string(reinterpret_cast<char*>(clerks.pRows), 2 * clerks.nRecordSize));
  EXPECT_EQ(0, app.m_clerk.m_nChanges);
}

// Only the first 18 letters are kept. The next cell is still read normally after the cut.
TEST_F(TextExchangeTest, TextCellsAreCutToTheFieldWidth) {
  ASSERT_EQ(1, Import(app.m_clerk, 1, Utf16(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ,1\r\n")));
  EXPECT_EQ(L"ABCDEFGHIJKLMNOPQR", Cell(*app.m_clerk.GetTable(1), 0, 601));
  EXPECT_EQ(L"1", Cell(*app.m_clerk.GetTable(1), 0, 602));
}

// Each case resets the name to OLD first, so an import that changed nothing would fail the check.
TEST_F(TextExchangeTest, FilesWithoutBomWithLoneLineFeedsOrInUtf8AreRead) {
  stTable_t& clerks = *app.m_clerk.GetTable(1);
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {
      {"no byte-order mark", Utf16(L"J\u00D6RG,1\r\n", false)},
      {"line feeds alone", Utf16(L"J\u00D6RG,1\n")},
      {"UTF-8 with its mark", "\xEF\xBB\xBFJ\xC3\x96RG,1\r\n"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    SetCell(clerks, 0, 601, L"OLD");
    ASSERT_EQ(1, Import(app.m_clerk, 1, f.bytes));
    EXPECT_EQ(L"J\u00D6RG", Cell(clerks, 0, 601));
    EXPECT_EQ(L"1", Cell(clerks, 0, 602));
  }
}

// Export, then import, then Save must reproduce CLERK.ECR exactly. This shows that every exported
// cell carries everything the import needs to rebuild the row. CHANGED proves the import actually
// wrote row 0.
TEST_F(TextExchangeTest, ExportedRowsImportBackToTheSameBytes) {
  const std::string before = folder.Read("CLERK.ECR");
  std::wstring text = Export(app.m_clerk, 1);
  text.erase(0, text.find(L'\n', text.find(L'\n') + 1) + 1);  // the two caption lines
  stTable_t& clerks = *app.m_clerk.GetTable(1);
  SetCell(clerks, 0, 601, L"CHANGED");
  ASSERT_EQ(1, Import(app.m_clerk, 1, Utf16(text)));
  ASSERT_EQ(1, app.m_clerk.Save(nullptr));
  EXPECT_TRUE(folder.Read("CLERK.ECR") == before);
}

// An empty file, a file with only the mark, table 5 and a missing path are all refused. ANNA is
// still in row 0 afterwards.
TEST_F(TextExchangeTest, FailedImportsLeaveTheRows) {
  stTable_t& clerks = *app.m_clerk.GetTable(1);
  EXPECT_EQ(0, Import(app.m_clerk, 1, ""));
  EXPECT_EQ(0, Import(app.m_clerk, 1, "\xFF\xFE"));
  EXPECT_EQ(0, Import(app.m_clerk, 5, Utf16(L"X\r\n")));
  EXPECT_EQ(0, app.m_clerk.ImportText(1, L"/nonexistent/in.txt"));
  EXPECT_EQ(L"ANNA", Cell(clerks, 0, 601));
}

// The clerk table has two rows. A third line with content refuses the whole import and leaves row
// 0 as it was. Blank lines and a line of empty cells after the last row are accepted, and the row
// count stays 2.
TEST_F(TextExchangeTest, LinesBeyondTheLastRowRefuseTheImportUnlessEmpty) {
  std::wstring text;
  for (int i = 0; i < 2; ++i) text += L"C" + std::to_wstring(i) + L",1\r\n";
  EXPECT_EQ(0, Import(app.m_clerk, 1, Utf16(text + L"C2,1\r\n")));
  EXPECT_EQ(L"ANNA", Cell(*app.m_clerk.GetTable(1), 0, 601));
  ASSERT_EQ(1, Import(app.m_clerk, 1, Utf16(text + L"\r\n,,\r\n")));
  EXPECT_EQ(L"C1", Cell(*app.m_clerk.GetTable(1), 1, 601));
  EXPECT_EQ(2, app.m_clerk.GetTable(1)->nRecordCount);
}

// The export quotes a cell that contains a comma and doubles the quotes inside it. The whole
// export, caption lines included, imports back: the caption lines are skipped, not taken as rows.
TEST_F(TextExchangeTest, TheExportsCaptionLinesAreSkippedAndQuotedCellsKeepTheirCommas) {
  stTable_t& clerks = *app.m_clerk.GetTable(1);
  SetCell(clerks, 0, 601, L"ANNA, \"JR\"");
  std::wstring text = Export(app.m_clerk, 1);
  EXPECT_NE(std::wstring::npos, text.find(L"\r\n\"ANNA, \"\"JR\"\"\",1,1111,"));
  SetCell(clerks, 0, 601, L"OLD");
  ASSERT_EQ(1, Import(app.m_clerk, 1, Utf16(text)));
  EXPECT_EQ(L"ANNA, \"JR\"", Cell(clerks, 0, 601));
  EXPECT_EQ(L"BEN", Cell(clerks, 1, 601));
}

TEST_F(TextExchangeTest, ARefusedCellLeavesEveryRowAndTheChangeCount) {
  stTable_t& clerks = *app.m_clerk.GetTable(1);
  const std::string before(reinterpret_cast<char*>(clerks.pRows), 2 * clerks.nRecordSize);
  std::vector<ImportRefusal> refusals;
  folder.Write("in.txt", Utf16(L"CARLA,1,2222\r\nDORA,0,12G4\r\n"));
  EXPECT_EQ(IMPORT_REFUSED, ImportTableText(clerks, folder.WPath() + L"/in.txt", refusals));
  ASSERT_EQ(1u, refusals.size());
  EXPECT_EQ(L"line 2, cell 3 \"12G4\": 0-9,A,B,C,D,E,F", DescribeRefusal(refusals[0]));
  EXPECT_EQ(before, std::string(reinterpret_cast<char*>(clerks.pRows), 2 * clerks.nRecordSize));
  EXPECT_EQ(0, app.m_clerk.m_nChanges);
}

// Damaged copies of an export, byte flips, cuts and stray separators: each
// is imported whole or refused with the rows as they were.
TEST_F(TextExchangeTest, DamagedExportsAreImportedWholeOrNotAtAll) {
  // The fixed seed 1 gives the same 300 damaged files on every run.
  stTable_t& clerks = *app.m_clerk.GetTable(1);
  // Export returns the text without its mark, so the mark is put back to make a byte-exact copy of
  // the file.
  const std::string exported = "\xFF\xFE" + platform::WideToUtf16Le(Export(app.m_clerk, 1));
  std::mt19937 generator(1);
  const char stray[] = {',', '"', '\r', '\n', 'G', '9', '\0', '\xFF'};
  int refused = 0;
  for (int i = 0; i < 300; ++i) {
    std::string bytes = exported;
    switch (generator() % 3) {
      case 0: bytes[generator() % bytes.size()] = static_cast<char>(generator()); break;
      // The file is cut to between 0 and size-1 bytes. This can cut into the mark or leave an odd
      // number of bytes.
      case 1: bytes.resize(generator() % bytes.size()); break;
      // Stray bytes go only from index 2 on, so the mark stays and the damage hits the rows.
      default: bytes[2 + generator() % (bytes.size() - 2)] = stray[generator() % sizeof stray]; break;
    }
    // This is taken again on every pass, because an accepted import may change the rows that the
    // next pass starts from.
    const std::string before(reinterpret_cast<char*>(clerks.pRows), 2 * clerks.nRecordSize);
    if (Import(app.m_clerk, 1, bytes) == 0) {
      ++refused;
      ASSERT_EQ(before, std::string(reinterpret_cast<char*>(clerks.pRows), 2 * clerks.nRecordSize)) << i;
    }
  }
  // At least one of the 300 damaged files must be refused, or the check above was never run.
  EXPECT_GT(refused, 0);
}

}  // namespace
