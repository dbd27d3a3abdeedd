// Rows of a keyed table that a save would leave out or refuse, and finding a
// record again after the rows were sorted.
#include <gtest/gtest.h>

#include <cstring>

#include "common/KeyedRecords.h"
#include "common/ValueFormat.h"

namespace {

// Indices into aFields, in the order the constructor fills them.
enum { F_CODE, F_NAME, F_DEPT, F_PRICE };

// Records of a code (14 packed digits), a name, a department number and a
// price, like PLUs; an empty record holds department 1.
class KeyedTable {
 public:
  // The four fields lie end to end in 31-byte rows at offsets 0, 8, 26 and 27. So the code takes 8
  // bytes, the name 18, the department 1 and the price 4.
  explicit KeyedTable(int records) {
    table.nFieldCount = 4;
    table.nRecordCount = records;
    table.nSortField = F_CODE;
    const struct {
      uint32_t type;
      int width;
      int offset;
    } fields[] = {{0x2B08, 14, 0}, {0x2400, 18, 8}, {0x2901, 2, 26}, {0x2904, 8, 27}};
    for (int f = 0; f < 4; ++f) {
      table.aFields[f].uType = fields[f].type;
      table.aFields[f].nWidth = fields[f].width;
      table.aFields[f].nOffset = fields[f].offset;
    }
    table.nRecordSize = 31;
    rows.resize(static_cast<size_t>(records) * 31);
    table.pRows = rows.data();
    // Every row starts at department 1, so an "empty" record is this state rather than all zero
    // bytes. The tests count a row holding only a department as having no data.
    for (int row = 0; row < records; ++row) Set(row, F_DEPT, L"1");
  }
  // Writes at the field's address within `rows`; ParseValue's result is not checked.
  void Set(int row, int field, const wchar_t* text) { ParseValue(table.aFields[field], FieldValue(table, row, field), text); }

  // `table.pRows` points into `rows`, so `rows` must not be resized after construction.
  stTable_t table{};
  std::vector<uint8_t> rows;
};

// Rows 2 and 4 hold data with code 0 and are reported. Row 3 holds only a department, and row 5
// only blanks, so neither is reported.
TEST(KeyedRecords, RowsWithANameOrAPriceButNoCodeAreNamed) {
  KeyedTable plus(8);
  plus.Set(0, F_CODE, L"5");
  plus.Set(0, F_NAME, L"BREAD");
  plus.Set(2, F_NAME, L"MILK");  // no code
  plus.Set(3, F_DEPT, L"7");     // only a department: nothing to lose
  plus.Set(4, F_PRICE, L"250");  // no code
  plus.Set(5, F_NAME, L"   ");   // blanks are no name
  plus.Set(6, F_CODE, L"9");
  EXPECT_EQ(UnkeyedRowsWithData(plus.table), (std::vector<int>{2, 4}));
}

// nSortField of -1 means the table has no key, and a null pRows means it has no rows; both give
// empty results from both checks.
TEST(KeyedRecords, ATableWithoutKeyOrRowsHasNoneLeftOut) {
  KeyedTable records(3);
  records.Set(1, F_NAME, L"MILK");
  records.table.nSortField = -1;
  EXPECT_TRUE(UnkeyedRowsWithData(records.table).empty());
  EXPECT_TRUE(DuplicateKeys(records.table).empty());
  records.table.nSortField = F_CODE;
  records.table.pRows = nullptr;
  EXPECT_TRUE(UnkeyedRowsWithData(records.table).empty());
  EXPECT_TRUE(DuplicateKeys(records.table).empty());
}

// Keys come as 14 zero-padded digits, in the order of their first row, each with its rows
// ascending. The remaining rows share code 0 and are not reported.
TEST(KeyedRecords, DuplicateCodesComeWithAllTheirRows) {
  KeyedTable plus(8);
  plus.Set(0, F_CODE, L"1234");
  plus.Set(1, F_CODE, L"77");
  plus.Set(3, F_CODE, L"1234");
  plus.Set(5, F_CODE, L"77");
  plus.Set(6, F_CODE, L"1234");
  plus.Set(7, F_CODE, L"8");
  const std::vector<DuplicateKey> duplicates = DuplicateKeys(plus.table);
  ASSERT_EQ(duplicates.size(), 2u) << "empty rows share code 0 and are no duplicates";
  EXPECT_EQ(duplicates[0].strKey, L"00000000001234");
  EXPECT_EQ(duplicates[0].lstRows, (std::vector<int>{0, 3, 6}));
  EXPECT_EQ(duplicates[1].strKey, L"00000000000077");
  EXPECT_EQ(duplicates[1].lstRows, (std::vector<int>{1, 5}));
}

// FindRecord returns the row whose bytes equal the given record nearest to the start row, or -1.
// The empty rows here are 0, 1, 3, 4, 5, 6, 8 and 9. From 7, rows 6 and 8 are equally near and 8
// wins; a start of 40, past the end, finds 9.
TEST(KeyedRecords, ARecordIsFoundWhereItMovedAndTheNearestOfEqualOnes) {
  KeyedTable plus(10);
  plus.Set(2, F_CODE, L"30");
  plus.Set(7, F_CODE, L"10");
  const std::vector<uint8_t> moved = RecordBytes(plus.table, 7);
  const std::vector<uint8_t> empty = RecordBytes(plus.table, 5);
  ASSERT_EQ(moved.size(), 31u);
  EXPECT_EQ(FindRecord(plus.table, moved, 2), 7);
  EXPECT_EQ(FindRecord(plus.table, empty, 5), 5);
  EXPECT_EQ(FindRecord(plus.table, empty, 7), 8) << "of two as near, the row below";
  EXPECT_EQ(FindRecord(plus.table, empty, 40), 9) << "from the last row";
  plus.Set(7, F_NAME, L"CHANGED");
  EXPECT_EQ(FindRecord(plus.table, moved, 2), -1);
  // A row index past the last row gives no bytes, and searching for no bytes finds nothing.
  EXPECT_TRUE(RecordBytes(plus.table, 10).empty());
  EXPECT_EQ(FindRecord(plus.table, {}, 0), -1);
}

}  // namespace
