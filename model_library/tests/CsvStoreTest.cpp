// The CSV report store: converted reports read back as tables.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>

#include "model_library/reports/CsvTableReader.h"
#include "model_library/reports/ReportCsv.h"
#include "testing/FileTimes.h"
#include "testing/ReportFixtures.h"
#include "testing/TempFolder.h"

using namespace fixtures;

namespace {

// Returns UTF-16LE bytes, preceded by the FF FE byte order mark unless bom is false.
std::string Utf16(const std::wstring& text, bool bom = true) {
  std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
  out += platform::WideToUtf16Le(text);
  return out;
}

// A cell's bytes up to the first 0 byte.
std::string Cell(const stTable_t& table, int row, int column) {
  const char* value = reinterpret_cast<const char*>(FieldValue(table, row, column));
  // Reading stops at the column width, so a value that fills its whole column without a 0 byte
  // comes back whole.
  return std::string(value, strnlen(value, static_cast<size_t>(table.aFields[column].nWidth)));
}

class CsvStoreTest : public ::testing::Test {
 protected:
  // Yields a table only when the load succeeds with exactly one table, which lets single-file
  // tests reach it directly.
  stTable_t* LoadOne() {
    if (store.Load(folder.WPath().c_str()) != 1 || store.GetTableCount() != 1) return nullptr;
    return store.GetTable(0);
  }

  CaptionScope captions;
  TempFolder folder;
  CReportCsv store;
};

TEST_F(CsvStoreTest, ReadsTheConvertersHourlyReport) {
  // A binary hourly report holds count 3 and amount 1250 in its first record and is padded with
  // zeros to 240 bytes. It is converted by Save with no folder, and the CSV store then reads it
  // from the same folder.
  Bytes report = SignedCount(3) + Amount(1250);
  report.resize(240, '\0');
  folder.Write("hour1200.ecr", report);
  CReportEcr reports;
  ASSERT_EQ(1, reports.Load(folder.WPath().c_str()));
  ASSERT_EQ(1, reports.Save(nullptr));

  EXPECT_EQ(1, store.SetFolder(folder.WPath().c_str()));
  stTable_t* table = LoadOne();
  ASSERT_NE(nullptr, table);
  EXPECT_STREQ(L"HOURLY 1200", table->szCaption);
  EXPECT_EQ(0u, table->uId);
  EXPECT_EQ(&store, table->pOwner);
  ASSERT_EQ(24, table->nRecordCount);
  EXPECT_EQ(3, table->nFieldCount);
  // The amount column of the CSV table is 17 bytes wide, one more than the report field's 16, so a
  // record takes 37 bytes.
  EXPECT_EQ(16 + 4 + 17, table->nRecordSize);
  EXPECT_EQ("00:00 - 00:59", Cell(*table, 0, 0));
  EXPECT_EQ("3", Cell(*table, 0, 1));
  EXPECT_EQ("1250", Cell(*table, 0, 2));
  // All 24 hour captions are present even though only the first record carried values.
  EXPECT_EQ("23:00 - 23:59", Cell(*table, 23, 0));
}

TEST_F(CsvStoreTest, FilesWithOnlyTheByteOrderMarkGiveNoTable) {
  // Only the byte order mark is written: the file has no rows, so Load finds nothing and fails.
  folder.Write("FINC1530.CSV", "\xFF\xFE");
  EXPECT_EQ(1, store.SetFolder(folder.WPath().c_str()));
  EXPECT_EQ(0, store.Load(nullptr));
  EXPECT_EQ(0, store.GetTableCount());
  EXPECT_EQ(nullptr, store.GetTable(0));
}

TEST_F(CsvStoreTest, ValuesIntoColumns) {
  folder.Write("OTAC0900.CSV", Utf16(L"\"1\",\"12,345\",\"7\"\r\n\"2\"\r\n\r\n\"123456\",\"1\",\"123456789012345678901\"\r\n"));
  stTable_t* table = LoadOne();
  ASSERT_NE(nullptr, table);
  EXPECT_STREQ(L"OPEN TABLE(ALL CLERK) 0900", table->szCaption);
  ASSERT_EQ(4, table->nRecordCount);
  EXPECT_EQ("1", Cell(*table, 0, 0));
  EXPECT_EQ("12", Cell(*table, 0, 1)) << "the quoted comma stays inside the value, cut to 2 bytes";
  EXPECT_EQ("7", Cell(*table, 0, 2));
  EXPECT_EQ("2", Cell(*table, 1, 0));
  EXPECT_EQ("", Cell(*table, 1, 1)) << "missing values are empty";
  EXPECT_EQ("", Cell(*table, 2, 0)) << "an empty line is a row of empty fields";
  EXPECT_EQ("123", Cell(*table, 3, 0));
  // The 21-digit balance is cut to the 17 bytes of its column.
  EXPECT_EQ("12345678901234567", Cell(*table, 3, 2));
}

TEST_F(CsvStoreTest, QuotedCommasKeepTheWholeValue) {
  // The template is copied so that pRows can be pointed at the local rows vector, which must
  // outlive the Cell calls.
  stTable_t pattern = *store.GetCsvTemplate(RK_JOURNAL_FULL);
  std::string line = Utf16(L"\"A,,B, C\",\"x\"\r\n");
  std::vector<uint8_t> rows;
  ASSERT_EQ(1, ReadCsvRows(reinterpret_cast<const uint8_t*>(line.data()), line.size(), pattern, rows));
  pattern.pRows = rows.data();
  EXPECT_EQ("A,,B, C", Cell(pattern, 0, 0));
}

TEST_F(CsvStoreTest, FilesWithoutByteOrderMarkOrQuotes) {
  // Without a byte order mark the file is read as 8-bit text with "\n" line ends; the first row's
  // UTF-8 é becomes the single register byte E9.
  folder.Write("ALDP0100.CSV", "1,BREAD,2,FRESH \xC3\xA9,3.000,12.50\n7,,caf\xE9\n");
  stTable_t* table = LoadOne();
  ASSERT_NE(nullptr, table);
  ASSERT_EQ(2, table->nRecordCount);
  EXPECT_EQ("BREAD", Cell(*table, 0, 1));
  EXPECT_EQ("FRESH \xE9", Cell(*table, 0, 3)) << "UTF-8 text into register bytes";
  EXPECT_EQ("12.50", Cell(*table, 0, 5));
  EXPECT_EQ("caf\xE9", Cell(*table, 1, 1)) << "not UTF-8: the code page; several commas are one separator";
}

TEST_F(CsvStoreTest, LongLinesAndOddCharacters) {
  std::wstring longValue(5000, L'x');
  // U+010A has the byte 0A in its code: it must not end the line.
  folder.Write("FLEJ0100.CSV", Utf16(L"\"" + longValue + L"\",\"y\"\r\n\"\x010A" L"A\"\r\n\"tail\"") + "\x41");
  stTable_t* table = LoadOne();
  ASSERT_NE(nullptr, table);
  ASSERT_EQ(3, table->nRecordCount);
  EXPECT_EQ(std::string(24, 'x'), Cell(*table, 0, 0));
  // U+010A has no register byte, so it comes back as '?'.
  EXPECT_EQ("?A", Cell(*table, 1, 0));
  EXPECT_EQ("tail", Cell(*table, 2, 0));
}

// notes.csv carries no report code and the .ECR file is not a CSV, so only two tables result. The
// lower-case finc1530.csv is still read, and captions are sorted because the listing order is not
// fixed.
TEST_F(CsvStoreTest, ReadsEveryReportFileInFolderOrderAndIgnoresOthers) {
  folder.Write("notes.csv", Utf16(L"\"a\"\r\n"));
  folder.Write("finc1530.csv", Utf16(L"\"GROSS\",\"\",\"100\"\r\n"));
  folder.Write("EJ0912.CSV", Utf16(L"\"LINE\"\r\n"));
  folder.Write("FINC1530.ECR", "x");
  ASSERT_EQ(1, store.Load(folder.WPath().c_str()));
  ASSERT_EQ(2, store.GetTableCount());
  std::vector<std::wstring> captionsSeen;
  for (int i = 0; i < 2; ++i) captionsSeen.push_back(store.GetTable(i)->szCaption);
  std::sort(captionsSeen.begin(), captionsSeen.end());
  EXPECT_EQ((std::vector<std::wstring>{L"FINANCIAL 1530", L"REALTIME EJ 0912"}), captionsSeen);
  EXPECT_EQ(nullptr, store.GetTable(2));

  store.Reset();
  EXPECT_EQ(0, store.GetTableCount());
  EXPECT_EQ(0, store.m_bLoaded);
  // Reset also forgets the folder, and the CSV store never saves, so both calls give 0.
  EXPECT_EQ(0, store.Load(nullptr)) << "no folder after Reset";
  EXPECT_EQ(0, store.Save(folder.WPath().c_str()));
}

TEST_F(CsvStoreTest, CaptionsAndLevelsComeWithoutReadingTheFiles) {
  folder.Write("FINC1530.CSV", Utf16(L"\"1\"\r\n"));
  folder.Write("OTAC0900.CSV", Utf16(L"\"1\"\r\n"));
  ASSERT_EQ(1, store.Load(folder.WPath().c_str()));
  ASSERT_EQ(2, store.GetTableCount());
  // Which index holds FINC depends on the folder listing's order.
  const int finc = store.m_lstFiles[0].strName == L"FINC1530.CSV" ? 0 : 1;
  const int level = store.GetCsvTemplate(store.m_lstFiles[static_cast<size_t>(finc)].nKind)->nLevel;
  // Gone after the load: only a read of the file would notice.
  std::filesystem::remove(folder.Path() + "/FINC1530.CSV");
  struct Case {
    int index;
    int chars;
    int result;
    std::wstring caption;
  };
  // With 4 characters of room the caption keeps 3 and a terminator, and with 1 it is empty. With 0
  // characters or an index outside 0 to 1 the call fails and leaves the caption and level
  // untouched.
  const Case cases[] = {
      {finc, 64, 1, L"FINANCIAL 1530"},
      {1 - finc, 64, 1, L"OPEN TABLE(ALL CLERK) 0900"},
      {finc, 4, 1, L"FIN"},
      {finc, 1, 1, L""},
      {finc, 0, 0, L"?"},
      {2, 64, 0, L"?"},
      {-1, 64, 0, L"?"},
  };
  for (const Case& c : cases) {
    wchar_t caption[64] = L"?";
    int shownLevel = -7;
    EXPECT_EQ(c.result, store.GetCsvCaption(c.index, caption, c.chars, &shownLevel)) << c.index << " " << c.chars;
    EXPECT_EQ(c.caption, caption) << c.index << " " << c.chars;
    EXPECT_EQ(c.result ? level : -7, shownLevel) << c.index << " " << c.chars;
  }
  // GetTable reads the file, unlike GetCsvCaption, so only here does the deletion show.
  EXPECT_EQ(nullptr, store.GetTable(finc)) << "the file is gone: its rows cannot be read";
}

TEST_F(CsvStoreTest, WithoutCaptionManagerRowsAreEmpty) {
  folder.Write("EJ0912.CSV", Utf16(L"\"LINE\"\r\n"));
  SetCaptionCell(nullptr);
  stTable_t* table = LoadOne();
  ASSERT_NE(nullptr, table);
  ASSERT_EQ(1, table->nRecordCount);
  EXPECT_EQ("", Cell(*table, 0, 0));
}

TEST_F(CsvStoreTest, AllCaptionsAtOnceAreTheCaptionsOneByOne) {
  for (const char* name : {"FINC1530.CSV", "OTAC0900.CSV", "FINC1600.CSV", "EJ0912.CSV"})
    folder.Write(name, Utf16(L"\"1\"\r\n"));
  // A name with an 80-digit stamp still becomes a listed table.
  folder.Write("DPCS" + std::string(80, '7') + ".CSV", Utf16(L"\"1\"\r\n"));
  ASSERT_EQ(1, store.Load(folder.WPath().c_str()));
  // Both vectors start with a stale entry, so the size checks show GetCsvCaptions replaces their
  // contents rather than adding to them.
  std::vector<std::wstring> listed{L"stale"};
  std::vector<int> levels{-1};
  ASSERT_EQ(1, store.GetCsvCaptions(listed, levels));
  ASSERT_EQ(5u, listed.size());
  ASSERT_EQ(5u, levels.size());
  for (int index = 0; index < 5; ++index) {
    wchar_t caption[DESCRIPTOR_CAPTION_CHARS];
    int level = 0;
    ASSERT_EQ(1, store.GetCsvCaption(index, caption, DESCRIPTOR_CAPTION_CHARS, &level));
    EXPECT_EQ(caption, listed[static_cast<size_t>(index)]);
    EXPECT_EQ(level, levels[static_cast<size_t>(index)]);
  }
  EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), L"FINANCIAL 1600"));
}

TEST(CsvTemplateTest, TemplatesOfEveryKind) {
  CReportCsv store;
  EXPECT_EQ(L"CSV", store.m_strName);
  EXPECT_EQ(4, store.m_nKind);
  EXPECT_EQ(20, store.m_nKindCount);
  // CSV column counts differ from the binary descriptors; for example, the PLU kind has 13 here
  // against 10 there.
  const int columns[20] = {3, 3, 10, 6, 13, 9, 3, 3, 3, 1, 1, 1, 1, 13, 3, 3, 6, 13, 4, 1};
  const uint32_t ids[20] = {7000, 7010, 7020, 7030, 7040, 7060, 7080, 7090, 7100, 7110,
                            7120, 7130, 7140, 7150, 7170, 7180, 7190, 7200, 7210, 7220};
  for (int kind = 0; kind < 20; ++kind) {
    stTable_t* pattern = store.GetCsvTemplate(kind);
    ASSERT_NE(nullptr, pattern);
    EXPECT_EQ(ids[kind], pattern->uId);
    EXPECT_EQ(columns[kind], pattern->nFieldCount) << kind;
    EXPECT_EQ(kind == 7 || kind == 8 ? 24 : 0, pattern->nRecordCount) << kind;
    EXPECT_EQ(-1, pattern->nSortField);
    EXPECT_EQ(2, pattern->nLevel);
    EXPECT_STREQ(ReportKindCode(kind), store.GetCsvCode(kind));
    for (int f = 0; f < pattern->nFieldCount; ++f) {
      EXPECT_EQ(0u, pattern->aFields[f].uType & 0xFF);
      EXPECT_EQ(2, pattern->aFields[f].nLevel);
    }
  }
  EXPECT_EQ(nullptr, store.GetCsvTemplate(20));
  EXPECT_EQ(nullptr, store.GetCsvCode(20));
  const stField_t& plu = store.GetCsvTemplate(4)->aFields[12];
  EXPECT_EQ(7056u, plu.uId);
  EXPECT_STREQ(L"Prict3 Amt", plu.szCaption);
  EXPECT_EQ(0x800u, plu.uType);
  EXPECT_EQ(17, plu.nWidth);
  EXPECT_EQ(7214u, store.GetCsvTemplate(18)->aFields[3].uId);
  EXPECT_EQ(0x800u, store.GetCsvTemplate(18)->aFields[3].uType);
}

TEST(CsvCaptionTest, CaptionFromTheFileName) {
  EXPECT_EQ(L"FINANCIAL 1530", CsvTableCaption(L"FINC1530.CSV", L"FINC", L"FINANCIAL"));
  EXPECT_EQ(L"ALL PLU 1530", CsvTableCaption(L"alpl1530.csv", L"ALPL", L"ALL PLU"));
  // With nothing between code and extension, the caption still ends in the separating space.
  EXPECT_EQ(L"REALTIME EJ ", CsvTableCaption(L"EJ.CSV", L"EJ", L"REALTIME EJ"));
  EXPECT_EQ(L"REALTIME EJ 0912A", CsvTableCaption(L"EJE0912A.CSV", L"EJ", L"REALTIME EJ"));
}

TEST(CsvDayTest, DayFromTheNamesStampOrTheFileTime) {
  const struct {
    const wchar_t* name;
    const wchar_t* code;
    int fileDay;
    int day;
  } cases[] = {
      {L"FINC12251407.CSV", L"FINC", 20261230, 20261225},
      {L"finc12251407.csv", L"FINC", 20261225, 20261225},
      {L"FINC12251407.CSV", L"FINC", 20270105, 20261225},  // received in December, converted in January
      {L"EJ01021200.CSV", L"EJ", 20270102, 20270102},
      {L"HOUR1407.CSV", L"HOUR", 20270105, 20270105},       // hour and minute only: the file's day
      {L"FINC00012.CSV", L"FINC", 20270105, 20270105},
      {L"FINC1225140.CSV", L"FINC", 20270105, 20270105},
      {L"FINC13251407.CSV", L"FINC", 20270105, 20270105},   // no month 13
      {L"FINC12321407.CSV", L"FINC", 20270105, 20270105},   // no 32nd
      {L"FINC04311407.CSV", L"FINC", 20270505, 20270505},   // no 31 April
      {L"FINC12252407.CSV", L"FINC", 20270105, 20270105},   // no hour 24
      {L"FINC12251460.CSV", L"FINC", 20270105, 20270105},
      {L"FINC1225140A.CSV", L"FINC", 20270105, 20270105},
      {L"FINC02291200.CSV", L"FINC", 20240301, 20240229},
      {L"FINC02291200.CSV", L"FINC", 20260301, 20260301},   // 2026 has no 29 February
      {L"FINC02291200.CSV", L"FINC", 20250105, 20240229},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.day, CsvReportDay(c.name, c.code, c.fileDay)) << platform::WideToUtf8(c.name) << " " << c.fileDay;
}

TEST_F(CsvStoreTest, DaysOfTablesComeWithoutReadingTheFiles) {
  folder.Write("HOUR1407.CSV", Utf16(L"\"1\"\r\n"));
  folder.Write("FINC03021407.CSV", Utf16(L"\"1\"\r\n"));
  for (const char* name : {"HOUR1407.CSV", "FINC03021407.CSV"})
    ASSERT_TRUE(SetFileTime(folder.File(name), LocalTime(2026, 3, 4, 12)));
  // HOUR1407 has no date, so it takes the file time's day, 20260304; FINC03021407 gives 0302 in
  // 2026, that is 20260302.
  ASSERT_EQ(1, store.Load(folder.WPath().c_str()));
  ASSERT_EQ(2, store.GetTableCount());
  // Unreadable files still have their day.
  std::filesystem::permissions(folder.File("HOUR1407.CSV"), std::filesystem::perms::none);
  std::vector<int> days;
  for (int index = 0; index < 2; ++index) {
    int day = 0;
    EXPECT_EQ(1, store.GetCsvDay(index, &day));
    days.push_back(day);
  }
  std::sort(days.begin(), days.end());
  EXPECT_EQ((std::vector<int>{20260302, 20260304}), days);
  int day = 0;
  // Indices past either end and a null output all give 0.
  EXPECT_EQ(0, store.GetCsvDay(2, &day));
  EXPECT_EQ(0, store.GetCsvDay(-1, &day));
  EXPECT_EQ(0, store.GetCsvDay(0, nullptr));
}

}  // namespace
