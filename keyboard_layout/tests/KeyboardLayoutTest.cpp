// The keyboard layout as the keyboard window and Keyvane use it: reached the
// way the main tool reaches it (settings, model list, model library, captions,
// data folder) on service-mode files built from the file layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "KeyboardFixture.h"
#include "keyboard_layout/KeyboardSession.h"
#include "keyboard_layout/LegendSheet.h"

namespace {

// Each test gets its own RegisterFolder, which is the current directory while it lives, and a
// session on it. The folder is declared before the session, so it is built first and the session
// is destroyed first.
class KeyboardLayoutTest : public ::testing::Test {
 protected:
  // Every test starts from the sample keyboard's file. A test that needs other bytes writes its
  // own image over it before calling Open, because Open reads the file at that moment.
  void SetUp() override { folder.WriteServiceMode(ServiceModeImage(SampleKeyboard())); }

  // Reads Tillora.ini from the fixture's folder and opens with the caption folder and language the
  // fixture wrote. EXPECT rather than ASSERT lets a test go on to report what the layout holds.
  // The returned reference lives as long as the fixture's session.
  CKeyboardLayout& Open() {
    std::string error;
    EXPECT_TRUE(session.Open(ReadTilloraSettings(), L"./Cap", L"ENG", error)) << error;
    return session.Layout();
  }
  // Offsets of the bytes in which the service-mode file differs from `before`.
  std::set<size_t> ChangedBytes(const std::vector<uint8_t>& before) const {
    // Compares against the file as it is now on disk. The loop stops at the shorter vector, so a
    // save that changed the size is reported by the size check and never reads past either vector.
    const std::vector<uint8_t> after = folder.ServiceMode();
    EXPECT_EQ(before.size(), after.size());
    std::set<size_t> changed;
    for (size_t at = 0; at < before.size() && at < after.size(); ++at)
      if (before[at] != after[at]) changed.insert(at);
    return changed;
  }

  RegisterFolder folder;
  CKeyboardSession session;
};

TEST_F(KeyboardLayoutTest, ShowsEveryKeyWithItsCode) {
  CKeyboardLayout& layout = Open();
  ASSERT_EQ(KEY_ROWS, layout.Rows());
  ASSERT_EQ(KEY_COLUMNS, layout.Columns());
  const KeyCodes codes = SampleKeyboard();
  for (int row = 0; row < KEY_ROWS; ++row)
    for (int column = 0; column < KEY_COLUMNS; ++column)
      EXPECT_EQ(codes[row][column], layout.Code(row, column)) << row << "," << column;
  // Positions outside the 8 by 15 grid, on either side, give -1 instead of a code.
  EXPECT_EQ(-1, layout.Code(KEY_ROWS, 0));
  EXPECT_EQ(-1, layout.Code(0, -1));
  // The register's key is stored in the file as 255, yet reads back as 159 and is named RF.
  // Position (0,1) holds 19 + 0 % 79 = 19, which is CLERK.
  EXPECT_EQ(L"RF", layout.KeyName(0, 0));
  EXPECT_EQ(L"CLERK", layout.KeyName(0, 1));
  EXPECT_EQ(L"SUBTL/RC ST/R issue", layout.FunctionName(14));
}

TEST_F(KeyboardLayoutTest, ListsTheNinetyNineFunctionsThatMayGoOnAKey) {
  // The four ranges give 79 + 5 + 5 + 10 = 99 codes in ascending order. The list must match both
  // in content and in order.
  std::vector<int> expected;
  for (auto [first, last] : {std::pair{19, 97}, {99, 103}, {109, 113}, {119, 128}})
    for (int code = first; code <= last; ++code) expected.push_back(code);
  std::vector<int> listed;
  for (const KeyFunction& function : Open().Functions()) listed.push_back(function.nCode);
  EXPECT_EQ(99u, listed.size());
  EXPECT_EQ(expected, listed);
}

struct NameCase {
  int nCode;
  const wchar_t* pszListText;
};

class FunctionNameTest : public KeyboardLayoutTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FunctionNameTest, ListTextUntilACaptionIsDefined) {
  const NameCase& c = GetParam();
  // Writing caption 1 creates the English caption file. The test therefore covers a file that is
  // present but lacks this function's caption, where the list text is used.
  folder.DefineCaption(1, L"an unrelated caption");  // the caption file exists but lacks the name
  CKeyboardLayout& layout = Open();
  EXPECT_EQ(c.pszListText, layout.FunctionName(c.nCode));
  // The caption number is 9001 plus the code, plus one more for codes 94 to 97. CLERK 19 uses
  // 9020, PAY CHANGE 94 uses 9096 and POP-UP PLU10 128 uses 9129.
  const int caption = 9001 + c.nCode + (c.nCode >= 94 && c.nCode <= 97 ? 1 : 0);
  folder.DefineCaption(caption, L"Name " + std::to_wstring(c.nCode));
  // The layout was opened before this caption was written, yet the new name is expected from both
  // FunctionName and the Functions list.
  EXPECT_EQ(L"Name " + std::to_wstring(c.nCode), layout.FunctionName(c.nCode));
  bool listed = false;
  for (const KeyFunction& function : layout.Functions())
    if (function.nCode == c.nCode) listed = function.strName == L"Name " + std::to_wstring(c.nCode);
  EXPECT_TRUE(listed);
}

// The cases take both ends of the first range, a code inside it, the first shifted code 94, and
// the last codes of the third and fourth ranges.
INSTANTIATE_TEST_SUITE_P(Codes, FunctionNameTest,
                         ::testing::Values(NameCase{19, L"CLERK"}, NameCase{44, L"VOID"}, NameCase{94, L"PAY CHANGE"},
                                           NameCase{103, L"FUNCTION5"}, NameCase{128, L"POP-UP PLU10"}));

// Two opposite corners of a rectangle of keys, in either order, as the CornersInReverse case
// shows.
struct AssignCase {
  const char* pszName;
  KeyPosition corner;
  KeyPosition other;
  int nCode;
};

class AssignTest : public KeyboardLayoutTest, public ::testing::WithParamInterface<AssignCase> {};

// Every key of the range with a function that can be moved takes the new
// one; fixed keys and the register's own key keep theirs.
TEST_P(AssignTest, ChangesEveryAssignableKeyAndLeavesTheFixedOnes) {
  const AssignCase& c = GetParam();
  CKeyboardLayout& layout = Open();
  const std::vector<KeyPosition> keys = CKeyboardLayout::KeysBetween(c.corner, c.other);
  // The expected grid mirrors the rule under test. Keys that are not assignable, or that already
  // hold the code, are skipped, and only the rest are counted, so the count must equal Assign's
  // return value.
  KeyCodes expected = SampleKeyboard();
  int changes = 0;
  for (const KeyPosition& key : keys) {
    int& code = expected[key.nRow][key.nColumn];
    if (!layout.IsAssignable(key.nRow, key.nColumn) || code == c.nCode) continue;
    code = c.nCode;
    ++changes;
  }
  EXPECT_EQ(changes, layout.Assign(c.nCode, keys));
  for (int row = 0; row < KEY_ROWS; ++row)
    for (int column = 0; column < KEY_COLUMNS; ++column)
      EXPECT_EQ(expected[row][column], layout.Code(row, column)) << row << "," << column;
  // Whatever the range, (0,0) keeps the register's key 159 and (1,0) keeps the fixed code 7.
  EXPECT_EQ(159, layout.Code(0, 0));
  EXPECT_EQ(7, layout.Code(1, 0));
}

// OnlyFixedKeys stops at column 11, because columns 12 to 14 of row 1 hold 44, 45 and 46, which
// lie in the listed range 19 to 97. WholeKeyboard covers all 120 positions with the last listed
// code, 128.
INSTANTIATE_TEST_SUITE_P(
    Ranges, AssignTest,
    ::testing::Values(AssignCase{"ClerkOverTheFixedKey", {0, 0}, {2, 4}, 19},
                      AssignCase{"CornersInReverse", {3, 6}, {0, 0}, 44},
                      AssignCase{"WholeKeyboard", {0, 0}, {7, 14}, 128},
                      AssignCase{"OnlyFixedKeys", {1, 0}, {1, 11}, 19}),
    [](const ::testing::TestParamInfo<AssignCase>& param) { return param.param.pszName; });

TEST_F(KeyboardLayoutTest, ClerkOverARangeWithTheFixedKeysChangesOnlyTheOtherFunctions) {
  CKeyboardLayout& layout = Open();
  // Rows 0 and 1, columns 0 to 9: the register's key, CLERK itself, eight
  // other functions of row 0 and ten fixed keys of row 1.
  EXPECT_EQ(8, layout.Assign(19, CKeyboardLayout::KeysBetween({0, 0}, {1, 9})));
  for (int column = 1; column <= 9; ++column) EXPECT_EQ(L"CLERK", layout.KeyName(0, column));
  EXPECT_EQ(L"RF", layout.KeyName(0, 0));
  // Assigning over (0,0) does not make the register's key assignable.
  EXPECT_FALSE(layout.IsAssignable(0, 0));
}

TEST_F(KeyboardLayoutTest, FunctionsThatCannotGoOnAKeyChangeNothing) {
  CKeyboardLayout& layout = Open();
  const auto everyKey = CKeyboardLayout::KeysBetween({0, 0}, {KEY_ROWS - 1, KEY_COLUMNS - 1});
  // These are codes just outside each listed range (18, 98, 104, 129), the fixed codes 0 and 12,
  // the codes around the register's 159, its stored byte 255, and -1. None of them may be placed,
  // so each call returns 0.
  for (int code : {-1, 0, 12, 18, 98, 104, 129, 158, 159, 160, 255}) EXPECT_EQ(0, layout.Assign(code, everyKey)) << code;
  EXPECT_EQ(0, layout.Assign(19, {}));
  // Positions one past each edge of the grid are ignored rather than counted.
  EXPECT_EQ(0, layout.Assign(19, {{-1, 0}, {0, KEY_COLUMNS}, {KEY_ROWS, 3}}));
  // Position (3,3) holds 19 + 47 % 79 = 66 and still holds it after all these calls.
  EXPECT_EQ(SampleKeyboard()[3][3], layout.Code(3, 3));
}

// A damaged file may hold codes the key function list has no row for.
TEST_F(KeyboardLayoutTest, ACodeWithoutARowIsNamedByItsNumberAndStays) {
  KeyCodes codes = SampleKeyboard();
  // The codes 160, 200 and 254 have no row in the function list, while 159 just below them has one
  // (RF).
  codes[2][0] = 160;
  codes[2][1] = 200;
  codes[2][2] = 254;
  folder.WriteServiceMode(ServiceModeImage(codes));
  CKeyboardLayout& layout = Open();
  for (int column = 0; column < 3; ++column) {
    // Such a code is shown as its decimal number and cannot be overwritten. Assign over the three
    // keys therefore changes nothing, and (2,1) still holds 200.
    EXPECT_EQ(std::to_wstring(codes[2][column]), layout.KeyName(2, column));
    EXPECT_FALSE(layout.IsAssignable(2, column));
  }
  EXPECT_EQ(L"160", layout.FunctionName(160));
  EXPECT_EQ(0, layout.Assign(44, CKeyboardLayout::KeysBetween({2, 0}, {2, 2})));
  EXPECT_EQ(200, layout.Code(2, 1));
}

struct SaveCase {
  const char* pszName;
  int nCode;
  std::vector<size_t> slotBytes;  // preset slot bytes the save fills
};

class SaveTest : public KeyboardLayoutTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesExactlyTheChangedKeyBytes) {
  const SaveCase& c = GetParam();
  // The file is read before Open, so it is the one SetUp wrote.
  const std::vector<uint8_t> before = folder.ServiceMode();
  CKeyboardLayout& layout = Open();
  // Row 2, columns 3 and 4 hold 51 and 52; row 0, column 0 is the register's key.
  ASSERT_EQ(2, layout.Assign(c.nCode, {{2, 3}, {2, 4}, {0, 0}}));
  // Assign returns 2 because (0,0) is skipped. Save returning 1 then writes the file.
  ASSERT_EQ(1, layout.Save());
  // Key numbers 16*2+14-3 = 43 and 16*2+14-4 = 42 give offsets 84 and 83. Any other changed byte
  // beyond the case's slot bytes fails the test.
  std::set<size_t> expected = {OFS_KEY_CODES + KeyNumber(2, 3), OFS_KEY_CODES + KeyNumber(2, 4)};
  expected.insert(c.slotBytes.begin(), c.slotBytes.end());
  EXPECT_EQ(expected, ChangedBytes(before));
  const std::vector<uint8_t> after = folder.ServiceMode();
  EXPECT_EQ(c.nCode, after[OFS_KEY_CODES + KeyNumber(2, 3)]);
  // The register's key keeps its stored 255 in the file, although the layout reports 159.
  EXPECT_EQ(255, after[OFS_KEY_CODES + KeyNumber(0, 0)]);
}

// Preset keys take the first free slots in key-number order: column 4 of row 2
// is key number 42, column 3 key number 43.
INSTANTIATE_TEST_SUITE_P(Codes, SaveTest,
                         ::testing::Values(SaveCase{"Clerk", 19, {}},
                                           SaveCase{"DeptPreset", 48, {OFS_DEPT_SLOT_KEYS, OFS_DEPT_SLOT_KEYS + 1}},
                                           SaveCase{"PluPreset", 49, {OFS_PLU_SLOT_KEYS, OFS_PLU_SLOT_KEYS + 1}}),
                         [](const ::testing::TestParamInfo<SaveCase>& param) { return param.param.pszName; });

TEST_F(KeyboardLayoutTest, PresetKeysGetSlotsInKeyNumberOrder) {
  CKeyboardLayout& layout = Open();
  // Assign lists (2,3) before (2,4), but the slots follow key numbers: 42 goes to the first
  // department slot byte, 169, and 43 to byte 170.
  ASSERT_EQ(2, layout.Assign(48, {{2, 3}, {2, 4}}));
  ASSERT_EQ(1, layout.Save());
  const std::vector<uint8_t> after = folder.ServiceMode();
  EXPECT_EQ(KeyNumber(2, 4), after[OFS_DEPT_SLOT_KEYS]);
  EXPECT_EQ(KeyNumber(2, 3), after[OFS_DEPT_SLOT_KEYS + 1]);
}

TEST_F(KeyboardLayoutTest, NothingAssignedSavesTheSameBytes) {
  const std::vector<uint8_t> before = folder.ServiceMode();
  // Save with nothing assigned still returns 1, and the rewritten file is byte for byte the one
  // SetUp wrote, including the 255 of the register's key.
  ASSERT_EQ(1, Open().Save());
  EXPECT_TRUE(ChangedBytes(before).empty());
}

// A layout never attached to data: Attach(nullptr) reports KEYBOARD_NO_DATA, the layout has no
// rows, and Assign and Save return 0.
TEST(KeyboardAttachTest, NoObjectIsNoData) {
  CKeyboardLayout layout;
  EXPECT_EQ(KEYBOARD_NO_DATA, layout.Attach(nullptr));
  EXPECT_FALSE(layout.IsAttached());
  EXPECT_EQ(0, layout.Rows());
  EXPECT_EQ(0, layout.Assign(19, {{0, 1}}));
  EXPECT_EQ(0, layout.Save());
  EXPECT_STREQ(L"There is no pertinent data", CKeyboardLayout::AttachMessage(KEYBOARD_NO_DATA));
}

struct SessionFailure {
  const char* pszName;
  const char* pszSettings;  // Tillora.ini
  bool bServiceMode;
  const char* pszMessage;
};

class SessionFailureTest : public ::testing::TestWithParam<SessionFailure> {};

TEST_P(SessionFailureTest, SaysWhatIsMissing) {
  const SessionFailure& c = GetParam();
  RegisterFolder folder;
  // RegisterFolder first writes a full Tillora.ini, and the case's settings replace it. Every
  // value the case leaves out therefore falls back to its default, and the service-mode file is
  // written only when bServiceMode asks for it.
  folder.Root().Write("Tillora.ini", c.pszSettings);
  if (c.bServiceMode) folder.WriteServiceMode(ServiceModeImage(SampleKeyboard()));
  CKeyboardSession session;
  std::string error;
  EXPECT_FALSE(session.Open(ReadTilloraSettings(), L"./Cap", L"ENG", error));
  EXPECT_NE(std::string::npos, error.find(c.pszMessage)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SessionFailureTest,
    ::testing::Values(
        SessionFailure{"NoDataFolder", "[DEFAULT]\nDataPath=./Gone\n", true, "no data folder \"./Gone\""},
        SessionFailure{"UnknownModel", "[DEFAULT]\nEcrName=ARVO-9\n", true,
                       "the model \"ARVO-9\" is not in the model list \"./Ecr.lst\""},
        SessionFailure{"NoModelLibrary", "[DEFAULT]\n[ECR LIST]\nListPath=./None.lst\n", true,
                       "cannot load the model library ./Arvodll.so"},
        SessionFailure{"NoServiceModeFile", "[DEFAULT]\n", false, "\"S_MODE.ECR\" in the data folder \"./Data\" is missing"}),
    [](const ::testing::TestParamInfo<SessionFailure>& param) { return param.param.pszName; });

TEST(TilloraSettingsTest, DefaultsAsTheMainToolHasThem) {
  TempFolder empty;
  // An empty folder as the current directory holds no Tillora.ini, so each value is a default.
  // strIniPath still names the Tillora.ini that would be read there.
  ScopedCurrentFolder current(empty.Path());
  const TilloraSettings settings = ReadTilloraSettings();
  EXPECT_EQ(L"./Data", settings.strDataPath);
  EXPECT_EQ(L"ARVO-5X Ver1.00", settings.strModel);
  EXPECT_EQ(L"JPN", settings.strLanguage);
  EXPECT_EQ(L"./Cap", settings.strCapPath);
  EXPECT_EQ(L"./Arvodll.so", settings.LibraryPath());
  EXPECT_EQ(19.0, settings.dKeyPitchMm);
  EXPECT_EQ(platform::Utf8ToWide(empty.File("Tillora.ini")), settings.strIniPath);
}

TEST(TilloraSettingsTest, ModelListSplitsAtTheLastEqualsSign) {
  RegisterFolder folder;
  // The "//" line and "no pair" add no model. " A = x=y.so " splits at its last '=' into "A = x"
  // and "y.so", with the blanks trimmed. The later line with the same name replaces that entry,
  // leaving one model that names later.so.
  folder.Root().Write("Ecr.lst", "// comment=x.so\n A = x=y.so \nno pair\nA = x=later.so\n");
  folder.Root().Write("Tillora.ini", "[DEFAULT]\nEcrName=A = x\n");
  const TilloraSettings settings = ReadTilloraSettings();
  EXPECT_EQ(1u, settings.mapModels.size());
  EXPECT_EQ(L"later.so", settings.LibraryPath());
}

struct PitchCase {
  const char* pszStored;
  double dRead;
};

class KeyPitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(KeyPitchTest, ReadsAPitchInRangeElseTheDefault) {
  // The [KEYVANE] section is appended after the fixture's [DEFAULT] settings.
  RegisterFolder folder(std::string("[KEYVANE]\nKeyPitch=") + GetParam().pszStored + "\n");
  EXPECT_EQ(GetParam().dRead, ReadTilloraSettings().dKeyPitchMm);
}

// 10 and 40 are accepted as the ends of the range. 9.9 and 41, just outside it, fall back to 19,
// as do a decimal comma, a word and an empty value.
INSTANTIATE_TEST_SUITE_P(Values, KeyPitchTest,
                         ::testing::Values(PitchCase{"18", 18}, PitchCase{"19.05", 19.05}, PitchCase{"10", 10},
                                           PitchCase{"40", 40}, PitchCase{"9.9", 19}, PitchCase{"41", 19},
                                           PitchCase{"18,5", 19}, PitchCase{"wide", 19}, PitchCase{"", 19}));

TEST(KeyPitchSaveTest, KeepsThePitchAndEveryOtherLine) {
  RegisterFolder folder;
  const std::string before = folder.Root().Read("Tillora.ini");
  TilloraSettings settings = ReadTilloraSettings();
  // SaveKeyPitch writes to the strIniPath that ReadTilloraSettings found.
  ASSERT_TRUE(SaveKeyPitch(settings.strIniPath, 20.5));
  EXPECT_EQ(20.5, ReadTilloraSettings().dKeyPitchMm);
  const std::string after = folder.Root().Read("Tillora.ini");
  // find returning 0 means the new file begins with the whole old text, so the save added its
  // section after the old lines.
  EXPECT_EQ(0u, after.find(before));
  EXPECT_NE(std::string::npos, after.find("[KEYVANE]"));
  EXPECT_NE(std::string::npos, after.find("KeyPitch=20.5"));
}

class LegendSheetTest : public KeyboardLayoutTest {};

TEST_F(LegendSheetTest, OneSquareAKeyAtThePitch) {
  const CKeyboardLayout& layout = Open();
  const CLegendSheet sheet(layout, 19.0, L"ARVO - ./Data");
  // The title is "Key legends - ", then the given title, then the pitch in mm: no decimals for 19,
  // one for 18.5. An empty title leaves two blanks between the dashes.
  EXPECT_EQ(L"Key legends - ARVO - ./Data - key pitch 19 mm", sheet.Title());
  EXPECT_EQ(L"RF", sheet.Name(0, 0));
  EXPECT_EQ(L"VOID", sheet.Name(1, 12));
  const SheetRect grid = sheet.Grid();
  // The grid is 15 columns * 19 = 285 mm wide and 8 rows * 19 = 152 mm high.
  EXPECT_DOUBLE_EQ(285.0, grid.dWidth);
  EXPECT_DOUBLE_EQ(152.0, grid.dHeight);
  const SheetRect cell = sheet.Cell(3, 4);
  // Cell (3, 4) lies 4 pitches along x and 3 pitches along y from the grid's origin.
  EXPECT_DOUBLE_EQ(grid.dX + 4 * 19.0, cell.dX);
  EXPECT_DOUBLE_EQ(grid.dY + 3 * 19.0, cell.dY);
  EXPECT_DOUBLE_EQ(19.0, cell.dWidth);
  // A4 landscape holds the sheet at 19 mm, not at 20 mm.
  EXPECT_TRUE(sheet.FitsIn(297, 210));
  // At 20 mm the grid is 15 * 20 = 300 mm wide, more than the 297 available.
  EXPECT_FALSE(CLegendSheet(layout, 20.0, L"").FitsIn(297, 210));
  EXPECT_EQ(L"Key legends -  - key pitch 18.5 mm", CLegendSheet(layout, 18.5, L"").Title());
}

TEST_F(LegendSheetTest, CutMarksContinueEveryEdgeOutsideTheGrid) {
  const CLegendSheet sheet(Open(), 19.0, L"");
  const SheetRect grid = sheet.Grid();
  const std::vector<SheetLine> marks = sheet.CutMarks();
  // Two marks for each of the 16 vertical and 9 horizontal grid lines: 2 * 16 + 2 * 9 = 50.
  EXPECT_EQ(2u * (KEY_COLUMNS + 1) + 2u * (KEY_ROWS + 1), marks.size());
  for (const SheetLine& mark : marks) {
    const bool vertical = mark.dX1 == mark.dX2;
    const double along = vertical ? mark.dX1 - grid.dX : mark.dY1 - grid.dY;
    // std::remainder gives the offset from the nearest multiple of 19, so a near-zero value puts
    // the mark on a grid line.
    EXPECT_NEAR(0.0, std::remainder(along, 19.0), 1e-9);
    // The mark must lie wholly before or after the grid along its own direction, and inside the
    // sheet's width and height.
    const bool outside = vertical ? (mark.dY2 < grid.dY || mark.dY1 > grid.dY + grid.dHeight)
                                  : (mark.dX2 < grid.dX || mark.dX1 > grid.dX + grid.dWidth);
    EXPECT_TRUE(outside);
    EXPECT_GE(std::min(mark.dX1, mark.dY1), 0.0);
    EXPECT_LE(std::max(mark.dX2, mark.dX1), sheet.Width());
    EXPECT_LE(std::max(mark.dY2, mark.dY1), sheet.Height());
  }
}

}  // namespace
