// The three record files ("DEPT.ECR", "PLU.ECR", "CLERK.ECR"): descriptors,
// where each field lives in a record, round trips that keep unused bytes,
// counts, capacities and lengths, the PLU sort, and the owner checks.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cwchar>
#include <utility>
#include <vector>

#include "RecordTestSupport.h"
#include "common/EntryCheck.h"
#include "model_library/VarkelApp.h"
#include "testing/TempFolder.h"

namespace {

// Byte lengths of one record in the files, as the builders below lay them out. A department is an
// 18-byte name, two bytes, a 4-byte packed number and four one-byte fields (28 bytes). A clerk
// also takes 28 bytes and a PLU takes 66. The descriptors' nRecordSize values checked further down
// are separate numbers.
constexpr size_t DEPT_RECORD = 28, PLU_RECORD = 66, CLERK_RECORD = 28;

class RecordFilesTest : public ::testing::Test {
 protected:
  // Points the application object at this test's temporary folder, so loads and saves given a null
  // folder go there.
  void SetUp() override { app.SetEcrFolder(folder.WPath().c_str()); }
  // Writes the file, points the objects at the folder again and loads `data`.
  int WriteAndLoad(CEcrData& data, const std::string& name, const std::string& bytes) {
    folder.Write(name, bytes);
    // Setting the folder again after the write lets the objects see the new file. The missing-file
    // test shows that SetEcrFolder, not Load, refreshes m_bExists.
    app.SetEcrFolder(folder.WPath().c_str());
    return data.Load(nullptr);
  }

  // app refers to the object TheVarkelApp returns. Its members keep the rows of earlier loads,
  // which is why the descriptor test builds fresh objects.
  CVarkelApp& app = TheVarkelApp();
  TempFolder folder;
  // Installs a caption manager for the test's lifetime; text fields are formatted and parsed
  // through it, and its destructor clears it again.
  CaptionManagerScope captions;
};

// ---- Descriptors -----------------------------------------------------------

TEST_F(RecordFilesTest, TablesHaveTheirIdsSizesAndFieldIds) {
  // Fresh objects: the record counts of loaded ones follow their files.
  CDeptRam dept;
  CPluRam plu;
  CClerkRam clerk;
  // Each row gives a table's id, caption and default row count. It also gives the sort field (-1
  // for none; the PLU table sorts on its field 0, code 401), the level, the descriptor record size
  // and the field ids in descriptor order. The PLU ids are not ascending (404 follows 416), so
  // field positions must be looked up by id.
  const struct {
    CEcrData* data;
    int table;
    uint32_t id;
    const wchar_t* caption;
    int rows;
    int sortField;
    int level;
    int recordSize;
    std::vector<uint32_t> fieldIds;
  } expected[] = {
      {&dept, 0, 100, L"DEPARTMENT GROUP SETTING", 9, -1, 2, 19, {101, 102}},
      {&dept, 1, 200, L"DEPARTMENT SETTING", 80, -1, 98, 30, {201, 202, 203, 204, 206, 207, 208, 209, 210, 211}},
      {&plu, 0, 300, L"PLU GROUP SETTING", 99, -1, 2, 18, {301}},
      {&plu, 1, 400, L"PLU SETTING", 1000, 0, 98, 68,
       {401, 402, 403, 405, 406, 410, 411, 412, 415, 416, 404, 428, 425, 426, 417,
        418, 407, 408, 414, 409, 422, 423, 424, 427, 413, 419, 420, 421, 429}},
      {&clerk, 0, 500, L"CLERK SYSTEM SETTING", 1, -1, 2, 4, {501, 506, 503, 504}},
      {&clerk, 1, 600, L"CLERK SETTING", 10, -1, 98, 38,
       {601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 613, 614, 615, 616, 617, 618, 619}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.id);
    // Every object has exactly two tables, and indices 2 and -1 give null. Each file starts with a
    // two-byte count, which is why every file builder begins with Word(count).
    EXPECT_EQ(2, e.data->GetTableCount());
    EXPECT_EQ(nullptr, e.data->GetTable(2));
    EXPECT_EQ(nullptr, e.data->GetTable(-1));
    EXPECT_EQ(1, e.data->HasCountPrefix());
    const stTable_t* table = e.data->GetTable(e.table);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(e.id, table->uId);
    EXPECT_STREQ(e.caption, table->szCaption);
    EXPECT_EQ(e.rows, table->nRecordCount);
    EXPECT_EQ(e.sortField, table->nSortField);
    EXPECT_EQ(e.level, table->nLevel);
    EXPECT_EQ(e.recordSize, table->nRecordSize);
    EXPECT_EQ(e.data, table->pOwner);
    // Asserted so the loop below cannot index past the expected ids.
    ASSERT_EQ(static_cast<int>(e.fieldIds.size()), table->nFieldCount);
    for (int f = 0; f < table->nFieldCount; ++f) EXPECT_EQ(e.fieldIds[f], table->aFields[f].uId) << f;
  }
}

TEST_F(RecordFilesTest, FieldsCarryTheirKindsAndChoices) {
  // Per field: type code, byte width, input kind, check kind, range, level and the list it draws
  // choices from ({window, table, field}, zeros when none). Fields with CHECK_OWNER (403, 409,
  // 429, 603) are checked by their owning object, as the owner-check tests exercise.
  const struct {
    CEcrData* data;
    int table;
    uint32_t id;
    uint32_t type;
    int width, input, check;
    double min, max;
    int level;
    ListRef list;
  } expected[] = {
      {&app.m_dept, 0, 102, 0x2801, 1, INPUT_LIST, CHECK_RANGE, 0, 2, 2, {4, 1, 9}},
      {&app.m_dept, 1, 202, 0x2801, 1, INPUT_BUTTONS, CHECK_RANGE, 0, 1, 0, {4, 0, 5}},
      {&app.m_dept, 1, 206, 0x2801, 1, INPUT_LIST, CHECK_RANGE, 0, 9, 0, {17, 0, 0}},
      {&app.m_dept, 1, 207, 0x2904, 8, INPUT_EDIT, CHECK_RANGE, 0, 99999999, 2, {0, 0, 0}},
      {&app.m_dept, 1, 211, 0x2801, 1, INPUT_LIST, CHECK_RANGE, 0, 7, 0, {4, 5, 1}},
      {&app.m_plu, 1, 401, 0x2B08, 14, INPUT_EDIT, CHECK_RANGE, 0, 99999999999999.0, 2, {0, 0, 0}},
      {&app.m_plu, 1, 403, 0x2901, 2, INPUT_LIST, CHECK_OWNER, 1, 80, 2, {17, 1, 0}},
      {&app.m_plu, 1, 404, 0x2901, 2, INPUT_LIST, CHECK_RANGE, 1, 99, 2, {18, 0, 0}},
      {&app.m_plu, 1, 406, 0x2801, 1, INPUT_BUTTONS, CHECK_RANGE, 0, 2, 0, {4, 1, 1}},
      {&app.m_plu, 1, 413, 0x2801, 1, INPUT_LIST, CHECK_RANGE, 0, 3, 0, {4, 2, 3}},
      {&app.m_plu, 1, 415, 0x2801, 1, INPUT_LIST, CHECK_RANGE, 0, 4, 0, {4, 3, 2}},
      {&app.m_plu, 1, 426, 0x2801, 1, INPUT_LIST, CHECK_RANGE, 0, 1, 2, {4, 0, 39}},
      {&app.m_plu, 1, 409, 0x2902, 4, INPUT_EDIT, CHECK_OWNER, 0, 9999, 2, {0, 0, 0}},
      {&app.m_plu, 1, 429, 0x2B06, 11, INPUT_EDIT, CHECK_OWNER, -999999.999, 999999.999, 2, {0, 0, 0}},
      {&app.m_clerk, 0, 501, 0x2801, 1, INPUT_BUTTONS, CHECK_RANGE, 0, 1, 0, {4, 0, 9}},
      {&app.m_clerk, 0, 506, 0x2801, 1, INPUT_LIST, CHECK_RANGE, 0, 3, 0, {4, 2, 4}},
      {&app.m_clerk, 1, 602, 0x2801, 1, INPUT_BUTTONS, CHECK_RANGE, 0, 2, 0, {4, 1, 3}},
      {&app.m_clerk, 1, 603, 0x2B02, 4, INPUT_EDIT, CHECK_OWNER, 0, 0, 0, {0, 0, 0}},
      {&app.m_clerk, 1, 619, 0x2801, 1, INPUT_BUTTONS, CHECK_RANGE, 0, 1, 0, {4, 0, 10}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.id);
    const stTable_t& table = *e.data->GetTable(e.table);
    // FieldIndex reports an unknown id as a test failure and falls back to index 0, so a wrong id
    // fails the test instead of indexing out of range.
    const stField_t& field = table.aFields[FieldIndex(table, e.id)];
    EXPECT_EQ(e.type, field.uType);
    EXPECT_EQ(e.width, field.nWidth);
    EXPECT_EQ(e.input, field.nInput);
    EXPECT_EQ(e.check, field.nCheck);
    EXPECT_EQ(e.min, field.dMin);
    EXPECT_EQ(e.max, field.dMax);
    EXPECT_EQ(e.level, field.nLevel);
    EXPECT_EQ(e.list.nWnd, field.nListWnd);
    EXPECT_EQ(e.list.nTable, field.nListTable);
    EXPECT_EQ(e.list.nField, field.nListField);
  }
}

// ---- Where fields live in the records -------------------------------------

struct Placed {
  uint32_t id;
  const wchar_t* text;
};

// Formats each listed field of one row through Cell and compares the text, naming the field id on
// failure, so one call checks many offsets of a record.
void ExpectCells(const stTable_t& table, int row, const std::vector<Placed>& cells) {
  for (const Placed& cell : cells) EXPECT_EQ(cell.text, Cell(table, row, cell.id)) << "field " << cell.id;
}

TEST_F(RecordFilesTest, DepartmentRecordAndGroupFieldsSitAtTheirOffsets) {
  // A group record is 20 bytes: the 18-byte name, the OUTPUT byte for 102, and a last byte (0xEE
  // here) that neither expected cell reflects.
  std::string group = Text("DRINKS", 18) + "\x02" + "\xEE";
  // Department record layout: name, status byte 0xFD at 18, and 206 = 3 at 19. Bytes 20 to 23 hold
  // 207 as packed decimal, low byte first (99 19 00 00 reads 1999). Fields 208 to 211 follow, one
  // byte each.
  std::string record = Text("COLA", 18) + "\xFD" "\x03" + std::string("\x99\x19\x00\x00", 4) + "\x01\x02\x03\x04";
  // Count 1, then nine 20-byte group slots (DRINKS plus 160 zero bytes, 180 in all), so the record
  // starts at offset 182.
  std::string file = Word(1) + group + std::string(160, '\0') + record;
  ASSERT_EQ(1, WriteAndLoad(app.m_dept, "DEPT.ECR", file));
  ExpectCells(*app.m_dept.GetTable(0), 0, {{101, L"DRINKS"}, {102, L"2"}});
  // 0xFD: STATUS1 1, STATUS2 0, HASH 1; bits 3 to 7 belong to no field.
  ExpectCells(*app.m_dept.GetTable(1), 0,
              {{201, L"COLA"}, {202, L"1"}, {203, L"0"}, {204, L"1"}, {206, L"3"}, {207, L"1999"},
               {208, L"1"}, {209, L"2"}, {210, L"3"}, {211, L"4"}});
}

TEST_F(RecordFilesTest, PluRecordFieldsSitAtTheirOffsets) {
  std::string record(PLU_RECORD, '\0');
  // Code 401 is eight bytes of packed decimal, low byte first, shown as 14 digits: 34 12 00 ...
  // reads 00000000001234.
  Put(record, 0, std::string("\x34\x12\x00\x00\x00\x00\x00\x00", 8));
  Put(record, 8, Text("APPLE", 18));
  // Bytes 26 and 27 give 403 = 12 and 404 = 5, and byte 28 is the status byte. Bytes 30 and 31
  // hold 409 as packed decimal (50 02 reads 250).
  Put(record, 26, "\x12\x05\xF5\x77\x50\x02");
  // 410 and 411 are four-byte packed numbers (45 23 01 00 reads 12345), then four zero bytes give
  // 412 = 0.
  Put(record, 32, std::string("\x45\x23\x01\x00\x99\x99\x99\x99\x00\x00\x00\x00", 12));
  // One byte each from offset 44: 413 = 3, 414 = 7, 415 = 2, 416 = 4, 417 = 5, 418 = 6, 419 = 8,
  // 420 = 1. Then 421 to 424 are packed digits (0x42 reads 42), 425 = 9, 426 = 1, and 427 = 0x15
  // reads 15.
  Put(record, 44, "\x03\x07\x02\x04\x05\x06\x08\x01\x42\x11\x22\x33\x09\x01\x15\x66");
  // Stock counter 429 is six bytes of packed decimal with three decimals, and the top bit of the
  // last byte is the sign, so 00 50 12 00 00 80 reads -12.500.
  Put(record, 60, std::string("\x00\x50\x12\x00\x00\x80", 6));
  // Count 1, then 1782 bytes of PLU group names (99 slots of 18) before the first record.
  ASSERT_EQ(1, WriteAndLoad(app.m_plu, "PLU.ECR", Word(1) + std::string(1782, ' ') + record));
  // 0xF5 in the status byte: STATUS1 1, STATUS2 2, ORDER REC 0, SCALE 1, TARE COMPULSORY 1.
  ExpectCells(*app.m_plu.GetTable(1), 0,
              {{401, L"00000000001234"}, {402, L"APPLE"}, {403, L"12"}, {404, L"5"}, {405, L"1"}, {406, L"2"},
               {428, L"0"}, {407, L"1"}, {408, L"1"}, {409, L"250"}, {410, L"12345"}, {411, L"99999999"},
               {412, L"0"}, {413, L"3"}, {414, L"7"}, {415, L"2"}, {416, L"4"}, {417, L"5"}, {418, L"6"},
               {419, L"8"}, {420, L"1"}, {421, L"42"}, {422, L"11"}, {423, L"22"}, {424, L"33"},
               {425, L"9"}, {426, L"1"}, {427, L"15"}, {429, L"-12.500"}});
}

TEST_F(RecordFilesTest, ClerkRecordAndSystemFieldsSitAtTheirOffsets) {
  // Clerk record layout: name, then 602 at byte 18. Pass code 603 sits at bytes 20 and 21, shown
  // high byte first (12 AB reads AB12). 604 is two packed bytes (0x0050 reads 50), and 605 and 606
  // take one byte each. Flags 607 to 614 are bits 0 to 7 of 0xA5, and 615 to 619 are bits 0 to 4
  // of 0xF2.
  std::string record = Text("ANNA", 18) + "\x02\xAA" + "\x12\xAB" + Word(0x0050) + "\x05\x06" + "\xA5" + "\xF2";
  // The two bytes after the count are the clerk system record: bit 0 gives 501, bit 2 gives 503,
  // bit 3 gives 504, and bits 4 and 5 give 506.
  ASSERT_EQ(1, WriteAndLoad(app.m_clerk, "CLERK.ECR", Word(1) + Word(0x0035) + record));
  // 0x35: SYSTEM 1, EACH TRANSACT 1, AUTO SIGN OFF 0, CLERK CHANGE 3.
  ExpectCells(*app.m_clerk.GetTable(0), 0, {{501, L"1"}, {503, L"1"}, {504, L"0"}, {506, L"3"}});
  ExpectCells(*app.m_clerk.GetTable(1), 0,
              {{601, L"ANNA"}, {602, L"2"}, {603, L"AB12"}, {604, L"50"}, {605, L"5"}, {606, L"6"},
               {607, L"1"}, {608, L"0"}, {609, L"1"}, {610, L"0"}, {611, L"0"}, {612, L"1"}, {613, L"0"},
               {614, L"1"}, {615, L"0"}, {616, L"1"}, {617, L"0"}, {618, L"0"}, {619, L"1"}});
}

// ---- Round trips -----------------------------------------------------------

// PLU records of random bytes whose codes are ascending, so the sort on save
// keeps their order.
std::string RandomPluRecords(int count, uint32_t seed) {
  // Random bytes fill every position of each record, so a round trip catches any byte that the
  // load or the save alters.
  std::string records = RandomBytes(PLU_RECORD * count, seed);
  for (int i = 0; i < count; ++i) {
    // Codes are nonzero and rise by 0x100 from 0x10000000000000. The sort therefore keeps the
    // records in file order, and no record passes for an empty row, which the save would drop.
    uint64_t code = 0x10000000000000ull + static_cast<uint64_t>(i + 1) * 0x100;
    for (int b = 0; b < 8; ++b) records[i * PLU_RECORD + b] = static_cast<char>(code >> (8 * b));
  }
  return records;
}

TEST_F(RecordFilesTest, LoadAndSaveKeepEveryByteOfRandomFiles) {
  const struct {
    CEcrData* data;
    const char* name;
    std::string bytes;
  } files[] = {
      {&app.m_dept, "DEPT.ECR", Word(12) + RandomBytes(180 + 12 * DEPT_RECORD, 1)},
      {&app.m_dept, "DEPT.ECR", Word(80) + RandomBytes(180 + 80 * DEPT_RECORD, 2)},
      {&app.m_clerk, "CLERK.ECR", Word(10) + RandomBytes(2 + 10 * CLERK_RECORD, 3)},
      {&app.m_clerk, "CLERK.ECR", Word(0) + "\xFF\xFF"},
      {&app.m_plu, "PLU.ECR", Word(1000) + RandomBytes(1782, 4) + RandomPluRecords(1000, 5)},
      {&app.m_plu, "PLU.ECR", Word(3) + RandomBytes(1782, 6) + RandomPluRecords(3, 7)},
      {&app.m_plu, "PLU.ECR", Word(0) + RandomBytes(1782, 8)},
  };
  // Each file is loaded, then saved into a second folder and compared byte for byte. The cases
  // cover full capacity (80 departments, 10 clerks, 1000 PLUs), smaller counts and empty files,
  // including the group blocks and clerk system bytes.
  for (const auto& f : files) {
    SCOPED_TRACE(std::string(f.name) + " of " + std::to_string(f.bytes.size()) + " bytes");
    ASSERT_EQ(1, WriteAndLoad(*f.data, f.name, f.bytes));
    TempFolder out;
    ASSERT_EQ(1, f.data->Save(out.WPath().c_str()));
    EXPECT_TRUE(out.Read(f.name) == f.bytes);
    // Saving to an explicit folder writes there but leaves m_strFolder at the folder the file was
    // loaded from.
    EXPECT_EQ(folder.WPath(), f.data->m_strFolder) << "a save elsewhere keeps the folder";
  }
}

TEST_F(RecordFilesTest, EditedFieldsChangeOnlyTheirOwnBitsAndBytes) {
  // Group slots are filled with 0xEE and records with 0xFF, so any byte the edits touch outside
  // their own fields shows in the comparison.
  std::string dept = Word(2) + std::string(180, '\xEE') + std::string(2 * DEPT_RECORD, '\xFF');
  ASSERT_EQ(1, WriteAndLoad(app.m_dept, "DEPT.ECR", dept));
  stTable_t& departments = *app.m_dept.GetTable(1);
  SetCell(departments, 1, 203, L"0");   // STATUS2: bit 1 of byte 18
  SetCell(departments, 1, 207, L"1234");
  SetCell(*app.m_dept.GetTable(0), 8, 102, L"1");  // OUTPUT of group 9: byte 18 of its record
  ASSERT_EQ(1, app.m_dept.Save(nullptr));
  std::string expected = dept;
  // Group 9 is row 8, at 2 + 8 × 20 = 162; its OUTPUT byte at 18 lands at 180.
  expected[2 + 8 * 20 + 18] = '\x01';
  // Department row 1 starts at 182 + 28 = 210. Clearing bit 1 of its 0xFF status byte at 228 gives
  // 0xFD and leaves the other seven bits set.
  expected[182 + DEPT_RECORD + 18] = '\xFD';
  // 1234 is stored as packed decimal, low byte first, in bytes 20 to 23 of the record.
  Put(expected, 182 + DEPT_RECORD + 20, std::string("\x34\x12\x00\x00", 4));
  EXPECT_TRUE(folder.Read("DEPT.ECR") == expected);
}

// ---- Counts, capacities and lengths -----------------------------------------

TEST_F(RecordFilesTest, CountsCapacitiesAndLengthsDecideTheLoad) {
  // A valid file of 2 + 180 + 12 × 28 = 518 bytes. The cases run in order on the same objects, so
  // a failed load can leave rows from the case before, as the single-byte case relies on.
  const std::string depts12 = Word(12) + RandomBytes(180 + 12 * DEPT_RECORD, 9);
  // A count above capacity (81 departments, 11 clerks, 1001 PLUs) fails and leaves the table at
  // its capacity. A length that is not exactly what the count needs also fails. The PLU table
  // keeps 1000 rows in each PLU case.
  const struct {
    const char* what;
    CEcrData* data;
    const char* name;
    std::string bytes;
    int loaded;
    int rows;  // record rows afterwards
  } cases[] = {
      {"12 departments", &app.m_dept, "DEPT.ECR", depts12, 1, 12},
      {"one byte appended", &app.m_dept, "DEPT.ECR", depts12 + "x", 0, 12},
      {"last record cut", &app.m_dept, "DEPT.ECR", depts12.substr(0, depts12.size() - 1), 0, 12},
      {"81 departments", &app.m_dept, "DEPT.ECR", Word(81) + std::string(180 + 81 * DEPT_RECORD, 'a'), 0, 80},
      {"count only", &app.m_dept, "DEPT.ECR", Word(0), 0, 0},
      {"a single byte: the count stays", &app.m_dept, "DEPT.ECR", "\x05", 0, 0},
      {"four-byte clerk file", &app.m_clerk, "CLERK.ECR", Word(0) + "\x7F\x01", 1, 0},
      {"11 clerks", &app.m_clerk, "CLERK.ECR", Word(11) + std::string(2 + 11 * CLERK_RECORD, 'a'), 0, 10},
      {"1001 PLUs", &app.m_plu, "PLU.ECR", Word(1001) + std::string(1782 + 1001 * PLU_RECORD, 'a'), 0, 1000},
      {"PLU block cut", &app.m_plu, "PLU.ECR", Word(0) + std::string(1000, ' '), 0, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.loaded, WriteAndLoad(*c.data, c.name, c.bytes));
    // m_bLoaded records the same result Load returned.
    EXPECT_EQ(c.loaded, c.data->m_bLoaded);
    EXPECT_EQ(c.rows, c.data->GetTable(1)->nRecordCount);
  }
}

TEST_F(RecordFilesTest, ATooLongFileStillShowsItsRecords) {
  // One byte longer than a single department needs: Load reports failure, yet the record read
  // before the length was judged stays in the table.
  std::string file = Word(1) + std::string(180, '\0') + Text("BREAD", 18) + std::string(10, '\0') + "x";
  EXPECT_EQ(0, WriteAndLoad(app.m_dept, "DEPT.ECR", file));
  EXPECT_EQ(L"BREAD", Cell(*app.m_dept.GetTable(1), 0, 201));
}

TEST_F(RecordFilesTest, ACountAboveCapacityReadsNoRecord) {
  ASSERT_EQ(1, WriteAndLoad(app.m_clerk, "CLERK.ECR", Word(1) + Word(0) + Text("OLD", 28)));
  // Eleven clerks against a capacity of ten: after the failed load, row 0 holds neither the old
  // name nor the new one.
  std::string tooMany = Word(11) + Word(0) + Text("NEW", 28 * 11);
  EXPECT_EQ(0, WriteAndLoad(app.m_clerk, "CLERK.ECR", tooMany));
  EXPECT_EQ(L"", Cell(*app.m_clerk.GetTable(1), 0, 601));
}

TEST_F(RecordFilesTest, AMissingFileLeavesTheRowsAsTheyWere) {
  ASSERT_EQ(1, WriteAndLoad(app.m_clerk, "CLERK.ECR", Word(1) + Word(0) + Text("KEPT", 28)));
  TempFolder empty;
  // Pointing at an empty folder resets m_bExists at once. Load then fails, and the row and count
  // from the earlier load stay.
  app.SetEcrFolder(empty.WPath().c_str());
  EXPECT_EQ(0, app.m_clerk.m_bExists);
  EXPECT_EQ(0, app.m_clerk.Load(nullptr));
  EXPECT_EQ(L"KEPT", Cell(*app.m_clerk.GetTable(1), 0, 601));
  EXPECT_EQ(1, app.m_clerk.GetTable(1)->nRecordCount);
}

TEST_F(RecordFilesTest, LoadWithoutAFolderFails) {
  // Without a folder, both Load and Save fail.
  app.SetEcrFolder(nullptr);
  EXPECT_EQ(0, app.m_dept.Load(nullptr));
  EXPECT_EQ(0, app.m_dept.m_bLoaded);
  EXPECT_EQ(0, app.m_dept.Save(nullptr));
}

TEST_F(RecordFilesTest, FileNamesMatchInAnyCase) {
  // A lowercase file name is still found: m_bExists is 1 once the folder is set.
  EXPECT_EQ(1, WriteAndLoad(app.m_clerk, "clerk.ecr", Word(0) + Word(0)));
  EXPECT_EQ(1, app.m_clerk.m_bExists);
}

// ---- PLUs: empty rows, sort, duplicates -------------------------------------

std::string PluFile(const std::vector<uint64_t>& packedCodes) {
  // Builds a PLU file with one record per code: count, 1782 blank group bytes, then 66-byte
  // records that are zero except for the eight code bytes, low byte first. Codes are written in
  // hex so that, read as packed decimal, they show the same digits (0x12 shows as 12).
  std::string file = Word(static_cast<uint16_t>(packedCodes.size())) + std::string(1782, ' ');
  for (uint64_t code : packedCodes) {
    std::string record(PLU_RECORD, '\0');
    for (int b = 0; b < 8; ++b) record[b] = static_cast<char>(code >> (8 * b));
    file += record;
  }
  return file;
}

std::vector<std::wstring> Codes(CPluRam& plu, int count) {
  std::vector<std::wstring> codes;
  // Formatted codes of the first count rows of the PLU table.
  for (int row = 0; row < count; ++row) codes.push_back(Cell(*plu.GetTable(1), row, 401));
  return codes;
}

TEST_F(RecordFilesTest, PluRowsBeyondTheFileHoldTheEmptyDefaults) {
  ASSERT_EQ(1, WriteAndLoad(app.m_plu, "PLU.ECR", PluFile({0x5})));
  const stTable_t& plus = *app.m_plu.GetTable(1);
  EXPECT_EQ(1000, plus.nRecordCount);
  // Rows beyond the file hold defaults that differ from zero bytes. In row 1, 403, 404, 415, 428,
  // 407 and 408 read 1, while row 0, read from zeros, reads 0 in 403.
  ExpectCells(plus, 1, {{401, L"00000000000000"}, {403, L"1"}, {415, L"1"}, {404, L"1"}, {428, L"1"},
                        {407, L"1"}, {408, L"1"}, {410, L"0"}, {416, L"0"}, {429, L"0.000"}});
  EXPECT_EQ(L"0", Cell(plus, 0, 403)) << "a record from the file keeps its own values";
}

TEST_F(RecordFilesTest, SortPutsCodesInOrderAndEmptyRowsLast) {
  // Codes 5, 0, 3, 0, 9; the zero-code rows are the empty ones.
  ASSERT_EQ(1, WriteAndLoad(app.m_plu, "PLU.ECR", PluFile({0x5, 0, 0x3, 0, 0x9})));
  // Sort returns 1 when no code repeats. It orders the nonzero codes ascending and moves zero-code
  // rows behind them, so the fourth row reads all zeros.
  EXPECT_EQ(1, app.m_plu.Sort(1));
  EXPECT_EQ((std::vector<std::wstring>{L"00000000000003", L"00000000000005", L"00000000000009", L"00000000000000"}),
            Codes(app.m_plu, 4));
  // The save writes only the three nonzero records with count 3, so the file equals one built from
  // 3, 5 and 9.
  ASSERT_EQ(1, app.m_plu.Save(nullptr));
  EXPECT_TRUE(folder.Read("PLU.ECR") == PluFile({0x3, 0x5, 0x9}));
}

TEST_F(RecordFilesTest, SortIsNumericOverTheWholeCode) {
  // 0x100000000 has its digit in byte 4 and zero low bytes, yet it sorts after 0x99 and before
  // 0x12345678901234, so the order covers all eight bytes. The save sorts even without a call to
  // Sort.
  ASSERT_EQ(1, WriteAndLoad(app.m_plu, "PLU.ECR", PluFile({0x12345678901234, 0x99, 0x100000000, 0x1})));
  ASSERT_EQ(1, app.m_plu.Save(nullptr));
  EXPECT_TRUE(folder.Read("PLU.ECR") == PluFile({0x1, 0x99, 0x100000000, 0x12345678901234}));
}

TEST_F(RecordFilesTest, DuplicateCodesRefuseTheSaveAndKeepTheOldFile) {
  const std::string before = PluFile({0x11, 0x12});
  ASSERT_EQ(1, WriteAndLoad(app.m_plu, "PLU.ECR", before));
  // Typing 12 into row 0 stores 0x12, the code row 1 already holds.
  SetCell(*app.m_plu.GetTable(1), 0, 401, L"12");
  // A repeated code makes Sort return 0. Save then refuses both into the current folder, which
  // keeps its old bytes, and into another folder, where no file appears.
  EXPECT_EQ(0, app.m_plu.Sort(1));
  EXPECT_EQ(0, app.m_plu.Save(nullptr));
  EXPECT_TRUE(folder.Read("PLU.ECR") == before);
  TempFolder elsewhere;
  EXPECT_EQ(0, app.m_plu.Save(elsewhere.WPath().c_str()));
  EXPECT_FALSE(elsewhere.Exists("PLU.ECR")) << "no file is created";
}

TEST_F(RecordFilesTest, ClearedCodesLeaveTheFileOnSave) {
  std::vector<uint64_t> codes;
  for (uint64_t c = 0x10; c < 0x20; ++c) codes.push_back(c);
  ASSERT_EQ(1, WriteAndLoad(app.m_plu, "PLU.ECR", PluFile(codes)));
  // A code of 0 marks a row empty: the save drops rows 3 and 7 and writes the 14 remaining records
  // with count 14.
  SetCell(*app.m_plu.GetTable(1), 3, 401, L"0");
  SetCell(*app.m_plu.GetTable(1), 7, 401, L"0");
  ASSERT_EQ(1, app.m_plu.Save(nullptr));
  // Erasing index 7 before index 3 keeps 7 pointing at the intended code; the other order would
  // shift it to 6.
  codes.erase(codes.begin() + 7);
  codes.erase(codes.begin() + 3);
  EXPECT_TRUE(folder.Read("PLU.ECR") == PluFile(codes));
}

TEST_F(RecordFilesTest, SortCarriesTheUnusedBytesOfEachPlu) {
  std::string first = RandomPluRecords(2, 11);
  // The two random records are stored in reverse order. After the save they come back ascending
  // with all 66 bytes each, so the sort moves whole records, not just their codes.
  std::string file = Word(2) + std::string(1782, ' ') + first.substr(PLU_RECORD) + first.substr(0, PLU_RECORD);
  ASSERT_EQ(1, WriteAndLoad(app.m_plu, "PLU.ECR", file));
  ASSERT_EQ(1, app.m_plu.Save(nullptr));
  EXPECT_TRUE(folder.Read("PLU.ECR") == Word(2) + std::string(1782, ' ') + first);
}

// ---- Data safety --------------------------------------------------------------

// Writes fail past the file size limit; the previous file must survive.
TEST_F(RecordFilesTest, AFailedWriteLeavesThePreviousFile) {
  // 2 + 1782 + 1000 × 66 = 67784 bytes, far past the 4096-byte limit set below, so the save cannot
  // complete.
  const std::string before = Word(1000) + RandomBytes(1782, 12) + RandomPluRecords(1000, 13);
  ASSERT_EQ(1, WriteAndLoad(app.m_plu, "PLU.ECR", before));
  SetCell(*app.m_plu.GetTable(1), 0, 402, L"CHANGED");
  struct rlimit saved;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
  // process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, so the saved values can be restored afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  int saved_result = app.m_plu.Save(nullptr);
  // The limit and handler are restored before any check, so the rest of the run can write files
  // again.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(0, saved_result);
  EXPECT_TRUE(folder.Read("PLU.ECR") == before);
  // The folder holds exactly one entry, the original PLU.ECR.
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()))
      << "no temporary file is left";
}

// ---- Owner checks ---------------------------------------------------------------

// The result and message of the entry check for a value typed into a field.
std::pair<int, std::wstring> Enter(CEcrData& data, int table, uint32_t id, const wchar_t* text) {
  // Runs CheckEntry on the field with this id and returns its verdict along with the message it
  // filled in; every accepted case below expects that message to be empty.
  stTable_t& descriptor = *data.GetTable(table);
  std::wstring message;
  int accepted = CheckEntry(descriptor, FieldIndex(descriptor, id), 0, text, message);
  return {accepted, message};
}

struct EntryCase {
  const wchar_t* text;
  int accepted;
  const wchar_t* message;
};

void ExpectEntries(CEcrData& data, int table, uint32_t id, const std::vector<EntryCase>& cases) {
  for (const EntryCase& c : cases) {
    auto [accepted, message] = Enter(data, table, id, c.text);
    // The wide text is narrowed character by character only for the failure message; every case
    // here is plain ASCII.
    EXPECT_EQ(c.accepted, accepted) << "text '" << std::string(c.text, c.text + wcslen(c.text)) << "'";
    EXPECT_EQ(c.message, message) << "text '" << std::string(c.text, c.text + wcslen(c.text)) << "'";
  }
}

TEST_F(RecordFilesTest, PassCodesTakeHexadecimalDigitsOnly) {
  // Hex digits in either case pass, and so does the empty text. Any other character gets the digit
  // list as its message.
  ExpectEntries(app.m_clerk, 1, 603,
                {{L"12ab", 1, L""}, {L"FACE", 1, L""}, {L"", 1, L""}, {L"0099", 1, L""},
                 {L"12G4", 0, L"0-9,A,B,C,D,E,F"}, {L"1 2", 0, L"0-9,A,B,C,D,E,F"}, {L"-1", 0, L"0-9,A,B,C,D,E,F"}});
  stTable_t& clerks = *app.m_clerk.GetTable(1);
  SetCell(clerks, 0, 603, L"12ab");
  // Field index 2 of the clerk table is 603. "12ab" is stored low byte first, 0xAB then 0x12, the
  // reverse of the order in which it is shown.
  EXPECT_EQ(0x12AB, FieldValue(clerks, 0, 2)[0] | (FieldValue(clerks, 0, 2)[1] << 8));
  // A field without an owner check accepts any text.
  ExpectEntries(app.m_clerk, 1, 601, {{L"any name", 1, L""}});
}

TEST_F(RecordFilesTest, PassCodeMessageComesFromCaptionTen) {
  S_ECR_CAP caption;
  caption.text = L"HEX DIGITS ONLY";
  // Once caption 10 of the table captions exists, it replaces the built-in digit list as the
  // pass-code message.
  captions.Manager().SetCaption(WND_TABLE_CAPTIONS, 10, &caption);
  ExpectEntries(app.m_clerk, 1, 603, {{L"XYZ", 0, L"HEX DIGITS ONLY"}});
}

TEST_F(RecordFilesTest, StockCounterTakesThreeDecimalsWithinItsRange) {
  const wchar_t* range = L"Range is -999999.999 - 999999.999";
  // Up to three decimals, an optional leading minus, and digits on either side of the point are
  // accepted. A fourth decimal gets its own message. Empty text, a lone sign or point, a second
  // minus or point, a plus sign, letters, and values past 999999.999 get the range message.
  ExpectEntries(app.m_plu, 1, 429,
                {{L"-12.125", 1, L""}, {L"999999.999", 1, L""}, {L"-999999.999", 1, L""}, {L".5", 1, L""},
                 {L"5.", 1, L""}, {L"0007", 1, L""}, {L"12.1255", 0, L"Input until THIRD decimal place"},
                 {L"1-2", 0, range}, {L"--5", 0, range}, {L"1.2.3", 0, range}, {L"1000000.5", 0, range},
                 {L"", 0, range}, {L"-", 0, range}, {L".", 0, range}, {L"12a", 0, range}, {L"+5", 0, range}});
  // An accepted value is stored and formats back to the same text.
  SetCell(*app.m_plu.GetTable(1), 0, 429, L"-12.125");
  EXPECT_EQ(L"-12.125", Cell(*app.m_plu.GetTable(1), 0, 429));
}

TEST_F(RecordFilesTest, UnitWeightIsFourDigitsWithoutProgramModeFile) {
  const wchar_t* range = L"Range is 0 - 9999";
  // Without a program mode file, the unit weight takes whole numbers 0 to 9999. Blanks, signs,
  // exponents and decimals are refused with the range message.
  ExpectEntries(app.m_plu, 1, 409,
                {{L"9999", 1, L""}, {L"1500", 1, L""}, {L"0", 1, L""}, {L"", 0, range}, {L" ", 0, range},
                 {L"10000", 0, range}, {L"-1", 0, range}, {L"12x", 0, range}, {L"1e3", 0, range},
                 {L"12.5", 0, range}});
}

TEST_F(RecordFilesTest, UnitWeightIsThreeDigitsWhenScaleWeightTypeIsOne) {
  // A program mode file whose only nonzero byte is 593, set to 0x40.
  std::string prgMode(2376, '\0');
  prgMode[593] = 0x40;  // "SCALE WEIGHT TYPE" of "GENERAL OPTIONS"
  folder.Write("PRG_MODE.ECR", prgMode);
  app.SetEcrFolder(folder.WPath().c_str());
  // Load must give table 25 for the owner check to read; after that, the unit weight limit becomes
  // 999.
  app.m_prgMode.Load(nullptr);
  ASSERT_NE(nullptr, app.m_prgMode.GetTable(25));
  ExpectEntries(app.m_plu, 1, 409, {{L"999", 1, L""}, {L"1500", 0, L"Range is 0 - 999"}});
}

TEST_F(RecordFilesTest, LinkDeptIsLimitedByTheDepartmentFile) {
  // The department link's upper bound is the department table's row count: 80 by default here, and
  // 50 after a file with 50 departments is loaded.
  ExpectEntries(app.m_plu, 1, 403, {{L"80", 1, L""}, {L"81", 0, L"Range is 0 - 80"}});
  ASSERT_EQ(1, WriteAndLoad(app.m_dept, "DEPT.ECR", Word(50) + std::string(180 + 50 * DEPT_RECORD, ' ')));
  ExpectEntries(app.m_plu, 1, 403,
                {{L"50", 1, L""}, {L"60", 0, L"Range is 0 - 50"}, {L"-1", 0, L"Range is 0 - 50"},
                 {L"ab", 0, L"Range is 0 - 50"}});
}

TEST_F(RecordFilesTest, OtherFieldsAndTablesAreNotTheOwnersToRefuse) {
  // A request on the PLU group table: its field 0 passes whatever the text.
  CheckReq request{app.m_plu.GetTable(0), 0, 0, L"anything", 0, nullptr};
  EXPECT_EQ(1, app.m_plu.CheckValue(&request));
  request.pTable = app.m_plu.GetTable(1);
  request.nField = FieldIndex(*request.pTable, 402);
  EXPECT_EQ(1, app.m_plu.CheckValue(&request));
  // Only pTable and nField change between calls; the text stays "anything".
  request.pTable = app.m_dept.GetTable(1);
  EXPECT_EQ(1, app.m_dept.CheckValue(&request));
}

}  // namespace
