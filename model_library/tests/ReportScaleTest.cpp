// Report folders of any history and reports of any size: the conversion
// writes its text in pieces, the CSV store reads a table when it is shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "model_library/reports/ReportCsv.h"
#include "testing/ReportFixtures.h"
#include "testing/TempFolder.h"

using namespace fixtures;

namespace {

// Prefixes the byte-order mark to the UTF-16 little-endian text. This is the byte form of the CSV
// files written for the store below.
std::string Utf16(const std::wstring& text) { return "\xFF\xFE" + platform::WideToUtf16Le(text); }

TEST(ReportStreamingTest, TheTextReachesTheSinkInPiecesAndWhole) {
  CaptionScope captions;
  CReportEcr store;
  // 4 << 20 is 4 MiB of zero bytes.
  const Bytes report(4 << 20, '\0');  // a clerk report of zeros, as a broken register may send
  // The in-memory conversion is the reference that the streamed text and result must match.
  const Conversion whole = Convert(store, RK_ALL_CLERK, report);

  std::string streamed;
  size_t largestPiece = 0;
  // The sink keeps the largest piece size and appends each piece. Returning true lets the
  // conversion go on.
  CCsvOutput output([&](const std::string& piece) {
    largestPiece = std::max(largestPiece, piece.size());
    streamed += piece;
    return true;
  });
  CReportInput input(reinterpret_cast<const uint8_t*>(report.data()), report.size());
  EXPECT_EQ(whole.result, ConvertReportData(store, RK_ALL_CLERK, input, output));
  // Finish must report success before the streamed text is compared with the whole.
  ASSERT_TRUE(output.Finish());
  EXPECT_EQ(whole.bytes, streamed);
  // No piece may exceed one sixteenth of the text. If the text were 16 MB, every piece would have
  // to be under 1 MB.
  EXPECT_GT(whole.bytes.size(), 16 * largestPiece) << "the text is never held whole";
}

TEST(ReportStreamingTest, ASinkThatFailsFailsTheConversion) {
  CaptionScope captions;
  CReportEcr store;
  const Bytes report(1 << 20, '\0');
  int pieces = 0;
  // ++pieces makes the first call return true (1 < 2) and the second return false (2 < 2). The
  // sink therefore fails on its second piece.
  CCsvOutput output([&pieces](const std::string&) { return ++pieces < 2; });
  CReportInput input(reinterpret_cast<const uint8_t*>(report.data()), report.size());
  // The result is not checked here; the failure shows through Finish and the piece count.
  ConvertReportData(store, RK_ALL_CLERK, input, output);
  EXPECT_FALSE(output.Finish());
  // A count of exactly 2 shows the failing piece was the last one delivered.
  EXPECT_EQ(2, pieces) << "nothing is handed on after a failure";
}

TEST(ReportStreamingTest, TheStoreWritesTheSameFileItWouldHoldInMemory) {
  CaptionScope captions;
  TempFolder folder;
  const Bytes report(1 << 20, '\0');
  // The report name is lower case, but the CSV is looked for under the upper-case name
  // ALCL0101.CSV.
  folder.Write("alcl0101.ecr", report);
  CReportEcr store;
  ASSERT_EQ(1, store.Load(folder.WPath().c_str()));
  // Save with nullptr writes each CSV beside its report. The file must then match the in-memory
  // conversion byte for byte.
  ASSERT_EQ(1, store.Save(nullptr));
  EXPECT_EQ(Convert(store, RK_ALL_CLERK, report).bytes, folder.Read("ALCL0101.CSV"));
}

class CsvStoreScaleTest : public ::testing::Test {
 protected:
  // Writes EJ1000.CSV, EJ1001.CSV and so on, each with one quoted row "LINE i". The tests below
  // find them by the captions "REALTIME EJ 1000" and onward.
  void WriteTables(int count) {
    for (int i = 0; i < count; ++i)
      folder.Write("EJ" + std::to_string(1000 + i) + ".CSV", Utf16(L"\"LINE " + std::to_wstring(i) + L"\"\r\n"));
  }
  // The first cell of a table's first row.
  static std::string FirstCell(const stTable_t* table) {
    // Returns an empty string for a null table or a table with no rows. Otherwise it reads the
    // value at row 0, field 0 as a NUL-terminated string.
    return table && table->nRecordCount > 0 ? std::string(reinterpret_cast<const char*>(FieldValue(*table, 0, 0))) : "";
  }
  // A linear search by caption that skips tables GetTable returns as null. It returns -1 when no
  // caption matches.
  int IndexOf(const std::wstring& caption) {
    for (int i = 0; i < store.GetTableCount(); ++i)
      if (store.GetTable(i) && caption == store.GetTable(i)->szCaption) return i;
    return -1;
  }

  CaptionScope captions;
  TempFolder folder;
  CReportCsv store;
};

TEST_F(CsvStoreScaleTest, RowsAreReadWhenATableIsAskedFor) {
  WriteTables(3);
  ASSERT_EQ(1, store.Load(folder.WPath().c_str()));
  // Changes after loading show: loading only listed the files.
  folder.Write("EJ1001.CSV", Utf16(L"\"CHANGED\"\r\n\"AND ONE MORE\"\r\n"));
  std::filesystem::remove(folder.File("EJ1000.CSV"));
  EXPECT_EQ(3, store.GetTableCount());
  // The count of 3 still includes the deleted file's entry, but asking for that table finds
  // nothing.
  EXPECT_EQ(-1, IndexOf(L"REALTIME EJ 1000")) << "a file gone since loading gives no table";
  const stTable_t* changed = store.GetTable(IndexOf(L"REALTIME EJ 1001"));
  ASSERT_NE(nullptr, changed);
  EXPECT_EQ(2, changed->nRecordCount);
  EXPECT_EQ("CHANGED", FirstCell(changed));
  EXPECT_EQ("LINE 2", FirstCell(store.GetTable(IndexOf(L"REALTIME EJ 1002"))));
}

TEST_F(CsvStoreScaleTest, TheShownTableStaysValidWhileOthersAreListed) {
  WriteTables(12);
  ASSERT_EQ(1, store.Load(folder.WPath().c_str()));
  // As the viewer does: one table shown, and the next one chosen.
  stTable_t* shown = store.GetTable(5);
  ASSERT_NE(nullptr, shown);
  const std::string cell = FirstCell(shown);
  // RECENT_TABLES - 1 other indexes are requested. The first cell read through the old pointer
  // must stay the same after each request.
  for (size_t other = 0; other + 1 < CEcrCsv::RECENT_TABLES; ++other) {
    store.GetTable(static_cast<int>(other));
    EXPECT_EQ(cell, FirstCell(shown)) << "after " << other + 1 << " other tables";
  }
  EXPECT_EQ(shown, store.GetTable(5)) << "asked again, the same table without reading it again";
  // The recent list may never grow past RECENT_TABLES, however many tables were requested.
  EXPECT_LE(store.m_lstRecent.size(), CEcrCsv::RECENT_TABLES);
}

TEST_F(CsvStoreScaleTest, FilesNoRegisterWritesAreNotReadIntoMemory) {
  WriteTables(1);
  const struct {
    const char* name;
    uint64_t sparseSize;  // a file of zeros this large
    std::string bytes;    // otherwise these
  } cases[] = {
      {"EJ2000.CSV", 2ull << 30, ""},                        // 2 GB
      {"EJ2001.CSV", 0, "\xFF\xFE" + std::string(16 << 20, '\n')},  // millions of empty rows
  };
  for (const auto& c : cases) {
    if (c.sparseSize) {
      folder.Write(c.name, "\xFF\xFE");
      std::filesystem::resize_file(folder.File(c.name), c.sparseSize);
    } else {
      folder.Write(c.name, c.bytes);
    }
  }
  ASSERT_EQ(1, store.Load(folder.WPath().c_str()));
  // All three files are listed as tables, including the two that cannot be read.
  ASSERT_EQ(3, store.GetTableCount());
  int readable = 0;
  // The bool from the comparison adds 1 for each table that GetTable returns.
  for (int i = 0; i < store.GetTableCount(); ++i) readable += store.GetTable(i) != nullptr;
  EXPECT_EQ(1, readable) << "only the report's own CSV file gives a table";
  EXPECT_EQ(1, IndexOf(L"REALTIME EJ 1000") >= 0);
}

}  // namespace
