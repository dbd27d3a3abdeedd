// The keyboard mapping window as a user meets it: opened from the function
// menu of the main tool on a service-mode file built from the file layout,
// keys selected and functions picked with the mouse, saved, closed, opened
// again; the keyboard layout program started or not.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "history/History.h"
#include "keyboard_layout/tests/KeyboardFixture.h"
#include "main_tool/keyboard/BtnListCtrl.h"
#include "main_tool/keyboard/KeyBoardDlg.h"
#include "main_tool/keyboard/KeyGrid.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "main_tool/shell/EcrTilloraDlg.h"
#include "main_tool/shell/SelectDlg.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/ProcessList.h"
#include "testing/qt/EditingSupport.h"

// Key positions in sets and maps, row by row.
bool operator<(const KeyPosition& left, const KeyPosition& right) {
  // Compares row first, then column, through std::tie, so {0, 12} sorts before {1, 0}. The
  // std::set and std::map keys below need this order, and Texts() therefore lists keys row by row.
  return std::tie(left.nRow, left.nColumn) < std::tie(right.nRow, right.nColumn);
}
// EXPECT_EQ on two maps from Texts() compares their elements, and that comparison needs equality
// of the keys as well as of the texts.
bool operator==(const KeyPosition& left, const KeyPosition& right) {
  return left.nRow == right.nRow && left.nColumn == right.nColumn;
}

namespace {

// Later checks expect this key to show "RF" on grey, and its byte to stay 255 after a save that
// had it selected.
constexpr KeyPosition kRegisterKey{0, 0};  // the grey key of the register's own function
// Its code 200 shows as the plain number "200", and a pick over a range leaves it as it is.
constexpr KeyPosition kDamagedKey{2, 1};   // holds a code the function list does not have
constexpr int kDamagedCode = 200;

// The sample keyboard with one key damaged.
KeyCodes WindowKeyboard() {
  // Codes are indexed [row][column]; only the one damaged key differs from the shared sample.
  KeyCodes codes = SampleKeyboard();
  codes[kDamagedKey.nRow][kDamagedKey.nColumn] = kDamagedCode;
  return codes;
}

// Each test starts from a fresh working folder holding settings, a caption file for window 23 and
// a service-mode file, then runs the app on the function menu.
class KeyboardWindow : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    // ENG selects the _ENG caption file written next, and it is the language the Keyvane start
    // test expects as the second argument.
    work.Write("Tillora.ini", "[DEFAULT]\nLanguage=ENG\nDataPath=./Data\n[OPTION]\nAutoPopup=0\n");
    // Caption 3 becomes the text of the Close button, checked as "Menu"; caption 4 is the message
    // for a keyboard that cannot be shown.
    work.WriteCaptionFile("Cap/ARVODLL_ENG.Cap", "[23]\n3=" + CaptionLine("Menu") + "\n4=" +
                                                     CaptionLine("No keyboard to show") + "\n");
    // The keyboard is stored inside the service-mode image as bytes; ServiceMode() reads the same
    // file back so tests can compare it byte by byte.
    const std::vector<uint8_t> image = ServiceModeImage(WindowKeyboard());
    work.Write("Data/S_MODE.ECR", std::string(image.begin(), image.end()));
    app = std::make_unique<CEcrTilloraApp>();
    app->Start();
    // Open() starts from this window; without it there is no menu on which to press KEYBOARD.
    app->ShowWindow(CSelectDlg::kWindowNumber);
    ProcessAll();
  }
  // Destroying the app here closes its windows while the message recorder and the working folder
  // still exist.
  void TearDown() override { app.reset(); }

  // Presses KEYBOARD on the function menu.
  CKeyBoardDlg* Open() {
    auto* menu = qobject_cast<CSelectDlg*>(app->CurrentWindow());
    // Returns null instead of failing, so callers can write ASSERT_TRUE(Open()) and stop the test.
    if (!menu) return nullptr;
    QTest::mouseClick(menu->Button(CSelectDlg::kKeyboard), Qt::LeftButton);
    ProcessAll();
    // A window of any other type, or one never exposed, gives null.
    window = qobject_cast<CKeyBoardDlg*>(app->CurrentWindow());
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
  }
  void Close() {
    // The pointer is cleared because the closed window is not to be used again; Open() sets it
    // anew.
    QTest::mouseClick(window->Button(CKeyvane::kClose), Qt::LeftButton);
    ProcessAll();
    window = nullptr;
  }
  void Press(const CControlDef& button) {
    QTest::mouseClick(window->Button(button), Qt::LeftButton);
    ProcessAll();
  }

  CKeyGrid* Grid() const { return window->KeyGrid(); }
  CBtnListCtrl* List() const { return window->FunctionList(); }
  // Coordinates are those of the grid's viewport, which is why the mouse helpers send their events
  // to the viewport and not to the grid.
  QPoint Centre(KeyPosition key) const {
    return Grid()->visualRect(Grid()->model()->index(key.nRow, key.nColumn)).center();
  }
  // A press on one key, a move to another and a release there select the keys between them.
  void Drag(KeyPosition from, KeyPosition to) {
    QTest::mousePress(Grid()->viewport(), Qt::LeftButton, {}, Centre(from));
    QTest::mouseMove(Grid()->viewport(), Centre(to));
    QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, Centre(to));
  }
  // A Control click adds one key to the selection without dropping the keys already chosen.
  void AddKey(KeyPosition key) { QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, Centre(key)); }
  // Clicks the entry of the function list that shows the text.
  void Pick(const QString& entry) {
    // Searches the list by shown text, one entry at a time. When no entry matches, ASSERT_LT fails
    // the test with the missing text and returns from Pick before any click.
    int row = 0;
    while (row < List()->EntryCount() && List()->EntryText(row) != entry) ++row;
    ASSERT_LT(row, List()->EntryCount()) << entry.toStdString();
    const QModelIndex index = List()->model()->index(row, 0);
    // The list does not show all 99 entries at its normal height, so the row is scrolled into view
    // first; otherwise its rectangle would lie outside the viewport and the click would miss.
    List()->scrollTo(index);
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualRect(index).center());
  }
  std::map<KeyPosition, QString> Texts() const {
    // Holds one text per key over the whole grid, from the first corner to the last; tests take it
    // before and after an action to find which keys changed.
    std::map<KeyPosition, QString> texts;
    for (const KeyPosition& key : CKeyboardLayout::KeysBetween({0, 0}, {KEY_ROWS - 1, KEY_COLUMNS - 1}))
      texts[key] = Grid()->KeyText(key);
    return texts;
  }
  std::vector<uint8_t> ServiceMode() const {
    // Reads the file from disk on each call, so it shows what a save wrote and not what the window
    // holds.
    const std::string bytes = work.Folder().Read("Data/S_MODE.ECR");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  WorkingFolder work;
  // Records the text of each message box and answers Ok, so no box waits for a user.
  MessageBoxRecorder boxes{MsgAnswer::Ok};
  std::unique_ptr<CEcrTilloraApp> app;
  CKeyBoardDlg* window = nullptr;
};

TEST_F(KeyboardWindow, OpensFromTheFunctionMenuWithItsButtonsAndNoOtherControls) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(app->ScreenContext().strTitle, window->windowTitle());
  // In this window the print button shows "Call KeyLayOut", although its control definition names
  // it "Print".
  EXPECT_EQ("Call KeyLayOut", window->Button(CKeyvane::kPrint)->text());
  EXPECT_EQ("Save", window->Button(CKeyvane::kSave)->text());
  EXPECT_EQ("Menu", window->Button(CKeyvane::kClose)->text()) << "caption 3 of the window";
  for (const CControlDef* shown : {&CKeyvane::kPrint, &CKeyvane::kSave, &CKeyvane::kClose})
    EXPECT_TRUE(window->Button(*shown)->isVisible());
  // The keyboard view creates join, separation, setting and load, but this window hides them; the
  // zoom controls below are hidden as well.
  for (const CControlDef* hidden : {&CKeyvane::kJoin, &CKeyvane::kSeparation, &CKeyvane::kSetting, &CKeyvane::kLoad})
    EXPECT_FALSE(window->Button(*hidden)->isVisible()) << hidden->text;
  EXPECT_FALSE(ControlOf<QComboBox>(window, CKeyvane::kZoom)->isVisible());
  EXPECT_FALSE(ControlOf<QLabel>(window, CKeyvane::kZoomLabel)->isVisible());
  // Opening an intact keyboard raises no message box at all.
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
}

TEST_F(KeyboardWindow, ListsTheNinetyNineFunctionsInCodeOrder) {
  ASSERT_TRUE(Open());
  // Rows 0 to 78 hold codes 19 to 97 (79 entries), rows 79 to 83 hold 99 to 103, rows 84 to 88
  // hold 109 to 113, and rows 89 to 98 hold 119 to 128, which makes 99 in all. Most pairs below
  // check the first or last row of a run.
  ASSERT_EQ(99, List()->EntryCount());
  // Codes 19 to 97, 99 to 103, 109 to 113 and 119 to 128.
  const std::pair<int, const char*> entries[] = {{0, "CLERK"},        {28, "DEPT SHIFT"},   {78, "TRM PRINT"},
                                                 {79, "FUNCTION1"},   {83, "FUNCTION5"},    {84, "POP-UP LST1"},
                                                 {88, "POP-UP LST5"}, {89, "POP-UP PLU1"},  {98, "POP-UP PLU10"}};
  for (const auto& [row, text] : entries) EXPECT_EQ(text, List()->EntryText(row)) << row;
}

TEST_F(KeyboardWindow, ShowsEveryKeyInItsCellWithItsBackground) {
  ASSERT_TRUE(Open());
  ASSERT_EQ(KEY_ROWS, Grid()->model()->rowCount());
  ASSERT_EQ(KEY_COLUMNS, Grid()->model()->columnCount());
  // The last column and the last row keep the fixed cell size too.
  EXPECT_EQ(CKeyGrid::kCellWidth, Grid()->columnWidth(KEY_COLUMNS - 1));
  EXPECT_EQ(CKeyGrid::kCellHeight, Grid()->rowHeight(KEY_ROWS - 1));
  struct Cell {
    KeyPosition key;
    const char* text;
    QColor colour;
  };
  // Grey DC DC DC for the register's key, the fixed keys 7 and CLEAR, and the damaged key; pale
  // yellow FF FF E0 for the CLERK and VOID keys.
  const Cell cells[] = {{kRegisterKey, "RF", QColor(0xDC, 0xDC, 0xDC)},  {{0, 1}, "CLERK", QColor(0xFF, 0xFF, 0xE0)},
                        {{1, 0}, "7", QColor(0xDC, 0xDC, 0xDC)},        {{1, 3}, "CLEAR", QColor(0xDC, 0xDC, 0xDC)},
                        {{1, 12}, "VOID", QColor(0xFF, 0xFF, 0xE0)},    {kDamagedKey, "200", QColor(0xDC, 0xDC, 0xDC)}};
  for (const Cell& cell : cells) {
    EXPECT_EQ(cell.text, Grid()->KeyText(cell.key)) << cell.text;
    EXPECT_EQ(cell.colour, Grid()->KeyColour(cell.key)) << cell.text;
  }
}

TEST_F(KeyboardWindow, ShowsTheWholeKeyboardInPlaceOfTheSmallerMenu) {
  // Measured before Open(), while the function menu is current.
  const QSize menu = app->CurrentWindow()->size();
  ASSERT_TRUE(Open());
  // The keyboard window replaces the menu at a larger size. The view's minimum size keeps the
  // bottom-right cell inside the grid's viewport and the print button inside the window.
  ASSERT_LT(menu.width(), window->width());
  const QRect corner = Grid()->visualRect(Grid()->model()->index(KEY_ROWS - 1, KEY_COLUMNS - 1));
  EXPECT_TRUE(Grid()->viewport()->rect().contains(corner)) << corner.x() << "," << corner.y();
  EXPECT_TRUE(window->rect().contains(window->Button(CKeyvane::kPrint)->geometry()));
}

TEST_F(KeyboardWindow, ATextThatDoesNotFitItsKeyShowsInATip) {
  ASSERT_TRUE(Open());
  // Putting TBL#/NEWBAL on an ordinary key makes its text too long for the cell; the digit key
  // (1,0) fits its text and has no tip.
  const KeyPosition key{3, 3};
  AddKey(key);
  Pick("TBL#/NEWBAL");
  ASSERT_EQ("TBL#/NEWBAL", Grid()->KeyText(key));
  const struct {
    KeyPosition key;
    QString tip;
  } cases[] = {{{1, 0}, ""}, {key, "TBL#/NEWBAL"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.tip, Grid()->KeyTip(c.key));
    const QPoint at = Centre(c.key);
    // Sends the ToolTip help event that Qt sends after a hover straight to the viewport, so no
    // hover delay is waited for.
    QHelpEvent hover(QEvent::ToolTip, at, Grid()->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(Grid()->viewport(), &hover);
    // An empty expected tip also requires that no tooltip is visible.
    EXPECT_EQ(c.tip, QToolTip::isVisible() ? QToolTip::text() : QString());
  }
}

TEST_F(KeyboardWindow, AFunctionIsListedByItsCaptionFromTheNextOpeningOn) {
  ASSERT_TRUE(Open());
  EXPECT_EQ("CLERK", List()->EntryText(0));
  S_ECR_CAP caption;
  caption.text = L"Clerk sign-on";
  // The caption changes while the window is open. The list keeps CLERK until the window opens
  // again, and then the key (0,1) shows the new caption as well.
  app->CaptionManager().SetCaption(WND_TABLE_CAPTIONS, 9020, &caption);  // as the caption editor does
  EXPECT_EQ("CLERK", List()->EntryText(0));
  Close();
  ASSERT_TRUE(Open());
  EXPECT_EQ("Clerk sign-on", List()->EntryText(0));
  EXPECT_EQ("Clerk sign-on", Grid()->KeyText({0, 1}));
}

// Keys chosen with the mouse, then an entry picked: the keys that change.
struct Gesture {
  // A Drag uses both positions; an Add uses only from, and to stays empty.
  enum { Drag, Add } kind;
  KeyPosition from, to;
};
struct PickCase {
  const char* name;
  std::vector<Gesture> gestures;
  const char* entry;
  // The keys whose text must become the picked entry; every other key must keep its earlier text.
  std::set<KeyPosition> changed;
};

class PickTest : public KeyboardWindow, public testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, PutsTheFunctionOnEverySelectedKeyThatIsNotFixed) {
  const PickCase& c = GetParam();
  ASSERT_TRUE(Open());
  // Taken before any gesture, this is the expected text of every key not in changed.
  const std::map<KeyPosition, QString> before = Texts();
  for (const Gesture& gesture : c.gestures)
    gesture.kind == Gesture::Drag ? Drag(gesture.from, gesture.to) : AddKey(gesture.from);
  Pick(c.entry);
  // In the first case the drag from (0,0) to (1,5) changes only (0,2) to (0,5). (0,0) is the
  // register's key, (0,1) already shows CLERK, and (1,0) to (1,5) are the fixed keys 7 to UP, so
  // no key right of column 5 is touched. The second case likewise leaves the damaged key (2,1)
  // alone.
  for (const auto& [key, text] : Texts())
    EXPECT_EQ(c.changed.count(key) ? QString(c.entry) : before.at(key), text) << key.nRow << "," << key.nColumn;
}

// Row 0 holds the register's key and CLERK to CHARGE TIP; row 1 begins with
// the fixed keys 7, 8, 9, CLEAR, CASH and UP; (2,1) is the damaged key.
INSTANTIATE_TEST_SUITE_P(
    Selections, PickTest,
    testing::Values(
        PickCase{"RangeOverTheGreyKeyAndClerk", {{Gesture::Drag, {0, 0}, {1, 5}}}, "CLERK",
                 {{0, 2}, {0, 3}, {0, 4}, {0, 5}}},
        PickCase{"RangeOverTheDamagedKey", {{Gesture::Drag, {3, 2}, {2, 0}}}, "VOID",
                 {{2, 2}, {3, 0}, {3, 1}, {3, 2}}},
        PickCase{"SingleKeysAdded", {{Gesture::Add, {3, 3}, {}}, {Gesture::Add, {5, 7}, {}}}, "PLU",
                 {{3, 3}, {5, 7}}},
        PickCase{"NoKeySelected", {}, "CLERK", {}}),
    [](const testing::TestParamInfo<PickCase>& param) { return param.param.name; });

TEST_F(KeyboardWindow, AClickBelowTheLastEntryChangesNothing) {
  ASSERT_TRUE(Open());
  // At 3000 pixels high there is empty space below the last entry, which the ASSERT_LT checks with
  // a 10-pixel margin.
  window->resize(window->width(), 3000);  // the list grows until every entry shows
  const QRect last = List()->visualRect(List()->model()->index(List()->EntryCount() - 1, 0));
  ASSERT_LT(last.bottom() + 10, List()->viewport()->height());
  AddKey({0, 3});
  const std::map<KeyPosition, QString> before = Texts();
  // No entry lies 5 pixels below the last one.
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 5));
  EXPECT_EQ(before, Texts());
  // The click sets no current entry either.
  EXPECT_FALSE(List()->currentIndex().isValid());
}

TEST_F(KeyboardWindow, ARightClickOnAnEntryPicksNothing) {
  ASSERT_TRUE(Open());
  AddKey({0, 3});
  const std::map<KeyPosition, QString> before = Texts();
  QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, List()->visualRect(List()->model()->index(0, 0)).center());
  ProcessAll();
  EXPECT_EQ(before, Texts());
  // Neither a pick nor a context menu follows the right click.
  EXPECT_EQ(nullptr, QApplication::activePopupWidget()) << "no menu";
}

// The key grid grows with the window, the function list only downwards, and
// the buttons keep their place at the lower right corner.
TEST_F(KeyboardWindow, GrowsTheGridWithTheWindow) {
  ASSERT_TRUE(Open());
  // The geometries are taken before the resize and compared after it.
  const QRect grid = Grid()->geometry(), list = List()->geometry();
  const QRect save = window->Button(CKeyvane::kSave)->geometry();
  window->resize(window->size() + QSize(100, 50));
  ProcessAll();
  // When the window grows by 100 wide and 50 high, the grid gains both, the list gains only the 50
  // of height, and Save moves by (100, 50).
  EXPECT_EQ(grid.adjusted(0, 0, 100, 50), Grid()->geometry());
  EXPECT_EQ(list.adjusted(0, 0, 0, 50), List()->geometry());
  EXPECT_EQ(save.translated(100, 50), window->Button(CKeyvane::kSave)->geometry());
}

TEST_F(KeyboardWindow, OpenedAgainWithoutSavingShowsTheFirstAssignments) {
  // Taken before the window opens, to show that closing wrote nothing.
  const std::vector<uint8_t> onDisk = ServiceMode();
  ASSERT_TRUE(Open());
  AddKey({2, 3});
  Pick("CLERK");
  Close();
  EXPECT_TRUE(qobject_cast<CSelectDlg*>(app->CurrentWindow()));
  // Close returns to the function menu without asking whether to save.
  EXPECT_TRUE(boxes.texts.isEmpty()) << "closing asks nothing";
  ASSERT_TRUE(Open());
  // The pick still shows after reopening while the file keeps its earlier bytes: the change
  // outlives the window but does not reach the disk.
  EXPECT_EQ("CLERK", Grid()->KeyText({2, 3}));
  EXPECT_EQ(onDisk, ServiceMode());
}

struct SaveCase {
  const char* name;
  const char* entry;
  std::vector<size_t> slotBytes;  // preset slot bytes the save fills
};

class SaveTest : public KeyboardWindow, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesExactlyTheChangedKeyBytes) {
  const SaveCase& c = GetParam();
  const std::vector<uint8_t> before = ServiceMode();
  ASSERT_TRUE(Open());
  // Selects (2,3), (2,4) and the register's key. The register's key does not change, so exactly
  // two key code bytes differ, plus any preset slot bytes.
  for (KeyPosition key : {KeyPosition{2, 3}, KeyPosition{2, 4}, kRegisterKey}) AddKey(key);
  Pick(c.entry);
  Press(CKeyvane::kSave);
  EXPECT_EQ(QStringList{"Update Success"}, boxes.texts);
  const std::vector<uint8_t> after = ServiceMode();
  ASSERT_EQ(before.size(), after.size());
  // Each key's byte lies at OFS_KEY_CODES plus its key number.
  std::set<size_t> expected = {OFS_KEY_CODES + KeyNumber(2, 3), OFS_KEY_CODES + KeyNumber(2, 4)};
  expected.insert(c.slotBytes.begin(), c.slotBytes.end());
  std::set<size_t> changed;
  // Collects every differing byte offset, so a stray write anywhere in the file fails the test.
  for (size_t at = 0; at < before.size(); ++at)
    if (before[at] != after[at]) changed.insert(at);
  EXPECT_EQ(expected, changed);
  // The register's key byte stays 255 after the save.
  EXPECT_EQ(255, after[OFS_KEY_CODES + KeyNumber(0, 0)]);
}

// Preset keys take the first free slots in key-number order.
INSTANTIATE_TEST_SUITE_P(Functions, SaveTest,
                         testing::Values(SaveCase{"Clerk", "CLERK", {}},
                                         SaveCase{"DeptPreset", "DEPT PRESET", {OFS_DEPT_SLOT_KEYS, OFS_DEPT_SLOT_KEYS + 1}},
                                         SaveCase{"PluPreset", "PLU PRESET", {OFS_PLU_SLOT_KEYS, OFS_PLU_SLOT_KEYS + 1}}),
                         [](const testing::TestParamInfo<SaveCase>& param) { return param.param.name; });

TEST_F(KeyboardWindow, SaveKeepsTheReplacedFileInTheHistory) {
  const std::vector<uint8_t> before = ServiceMode();
  ASSERT_TRUE(Open());
  AddKey({2, 3});
  Pick("CLERK");
  Press(CKeyvane::kSave);
  EXPECT_EQ(QStringList{"Update Success"}, boxes.texts);
  // Looks up the history of S_MODE.ECR in the Data folder. One save gives one version, marked
  // update, holding the bytes from before the save.
  const auto versions = history::ListVersions(platform::FromNativePath(work.Path("Data")), L"S_MODE.ECR");
  ASSERT_EQ(1u, versions.size());
  EXPECT_EQ(L"update", versions[0].strAction);
  std::vector<uint8_t> kept;
  ASSERT_TRUE(history::ReadVersion(versions[0], kept));
  EXPECT_EQ(before, kept);
}

TEST_F(KeyboardWindow, AHistoryThatCannotBeWrittenStopsTheSaveAndKeepsTheFile) {
  const std::vector<uint8_t> before = ServiceMode();
  // A plain file named History takes the place of the history folder, so keeping the previous
  // version fails.
  work.Write("Data/History", "a file where the history folder belongs");
  ASSERT_TRUE(Open());
  AddKey({2, 3});
  Pick("CLERK");
  Press(CKeyvane::kSave);
  ASSERT_EQ(1, boxes.texts.size());
  EXPECT_TRUE(boxes.texts[0].startsWith("cannot keep the previous version of ")) << boxes.texts[0].toStdString();
  // The save stops before the file is replaced.
  EXPECT_EQ(before, ServiceMode());
}

TEST_F(KeyboardWindow, AFailedSaveSaysSoAndKeepsTheChangesForTheNextTry) {
  ASSERT_TRUE(Open());
  AddKey({2, 3});
  Pick("CLERK");
  // A folder where the file should be: neither kept in the history nor replaced.
  const std::string file = work.Path("Data/S_MODE.ECR");
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  // The message names the file and says it was left as it was.
  Press(CKeyvane::kSave);
  EXPECT_EQ(QStringList{"cannot keep the previous version of ./Data/S_MODE.ECR in its history: is a directory.\n"
                        "The file was left as it was."},
            boxes.texts);
  // Once the folder is removed no file exists. The second save still holds the pick and writes
  // CLERK's code 19 at the key (2,3).
  std::filesystem::remove(file);
  boxes.texts.clear();
  Press(CKeyvane::kSave);
  EXPECT_EQ(QStringList{"Update Success"}, boxes.texts);
  EXPECT_EQ(19, ServiceMode().at(OFS_KEY_CODES + KeyNumber(2, 3)));
}

// Enter and Esc go to the focused control: none of them closes the window,
// presses a button or asks to exit.
TEST_F(KeyboardWindow, EnterAndEscCloseNothing) {
  ASSERT_TRUE(Open());
  AddKey({0, 3});
  const std::vector<uint8_t> onDisk = ServiceMode();
  // Each of the three controls takes the focus in turn and receives Return, Enter and Escape. The
  // keyboard view accepts these keys itself, and its buttons are not auto-default.
  for (QWidget* focus : std::initializer_list<QWidget*>{Grid(), window->Button(CKeyvane::kClose),
                                                       window->Button(CKeyvane::kSave)}) {
    focus->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QTest::keyClick(focus, key);
      ProcessAll();
      EXPECT_EQ(window, app->CurrentWindow()) << key;
      EXPECT_TRUE(window->isVisible()) << key;
    }
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
  // Even the keys pressed while Save has the focus write nothing.
  EXPECT_EQ(onDisk, ServiceMode());
}

// A data object that lacks the keyboard or one of its tables.
struct MissingCase {
  // The count of tables added: 1 adds only the keyboard mapping and 2 adds the keyboard list too.
  const char* name;
  int tables;  // -1: no data object at all
  const char* message;
};

class MissingTest : public KeyboardWindow, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingTest, SaysWhatIsMissingAndGoesBackToTheMenu) {
  const MissingCase& c = GetParam();
  // The three columns of the list table; the mapping table below has one field per key column.
  const std::vector<FieldDef> listFields = {
      {L"ENABLE", 0, 0x802, 4, INPUT_EDIT, CHECK_NONE, 0, 0, 0, NO_LIST},
      {L"CAPTION", 0, 0x802, 4, INPUT_EDIT, CHECK_NONE, 0, 0, 0, NO_LIST},
      {L"LIST STRING", 0, 0xC00, 24, INPUT_EDIT, CHECK_NONE, 0, 0, 0, NO_LIST}};
  const std::vector<FieldDef> mapFields(KEY_COLUMNS, {L"", 0, 0x3C01, 3, INPUT_EDIT, CHECK_RANGE, 18, 159, 0, NO_LIST});
  // Another window is made current first, so the final check shows that the dialog itself brings
  // the menu back.
  app->ShowWindow(CEcrTilloraDlg::kWindowNumber);
  ProcessAll();
  CTestData data;
  if (c.tables >= 1) data.AddTable({2400, L"KEYBOARD MAPPING", KEY_ROWS, -1, 0}, mapFields);
  if (c.tables >= 2) data.AddTable({0, L"KEYBOARD LIST", 160, -1, 0}, listFields);
  // Constructed directly, not through the menu, so that a partial data object can be given.
  CKeyBoardDlg dialog(app->ScreenContext(), c.tables < 0 ? nullptr : &data);
  EXPECT_EQ(QStringList{c.message}, boxes.texts);
  // Nothing is filled from a partial object: both the list and the grid stay empty.
  EXPECT_EQ(0, dialog.FunctionList()->EntryCount());
  EXPECT_EQ(0, dialog.KeyGrid()->model()->rowCount());
  // The return to the menu happens only once posted events are processed.
  ProcessAll();
  EXPECT_TRUE(qobject_cast<CSelectDlg*>(app->CurrentWindow()));
}

// The keyboard view keeps the key grid as table 0 and the function list as
// table 1. The caption file names the missing object "No keyboard to show"
// (caption 4 of the window).
INSTANTIATE_TEST_SUITE_P(Objects, MissingTest,
                         testing::Values(MissingCase{"NoObject", -1, "No keyboard to show"},
                                         MissingCase{"NoTables", 0, "KEYBOARD LIST NOTFOUND"},
                                         MissingCase{"NoFunctionList", 1, "KEYBOARD LIST NOTFOUND"}),
                         [](const testing::TestParamInfo<MissingCase>& param) { return param.param.name; });

// "Call KeyLayOut" with a Keyvane of the test's own on the PATH that writes
// down its arguments, and maybe a process named Keyvane running already.
struct StartCase {
  const char* name;
  bool alreadyRunning;
  bool onPath;
  // Whether the test's Keyvane must run; messages holds the boxes expected from the press.
  bool started;
  QStringList messages;
};

class StartTest : public KeyboardWindow, public testing::WithParamInterface<StartCase> {
 protected:
  void SetUp() override {
    KeyboardWindow::SetUp();
    // Keeps the old PATH to restore it later; a PATH that was unset comes back as empty.
    const char* path = getenv("PATH");
    m_strOldPath = path ? path : "";
    // Only the programs folder is searched, so the only Keyvane that can be found is the one the
    // test writes there.
    setenv("PATH", programs.Path().c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", m_strOldPath.c_str(), 1);
    // The helper Keyvane sleeps 60 seconds; it is killed and reaped so it cannot outlast the test.
    if (helper.IsRunning()) {
      helper.Signal(SIGKILL);
      helper.Wait();
    }
    KeyboardWindow::TearDown();
  }
  // A Keyvane started by hand may be closing: wait until none runs.
  static bool NoKeyvaneRuns() {
    // Polls up to 1000 times, 10 ms apart, for about 10 seconds in all.
    for (int poll = 0; poll < 1000; ++poll) {
      if (platform::FindProcessNamed("Keyvane") == platform::ProcessSearch::NotFound) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    // Polls every 10 ms. When the time runs out the condition gets one last check, so a condition
    // that turns true at the deadline still counts.
    for (int waited = 0; waited < milliseconds; waited += 10) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
  }

  TempFolder programs;  // the PATH of the test
  TempFolder elsewhere;
  platform::CChildProcess helper;
  std::string m_strOldPath;
};

TEST_P(StartTest, StartsKeyvaneOnceWithTheCaptionFolderAndLanguage) {
  const StartCase& c = GetParam();
  // The record lies outside PATH, so it cannot itself be found as a program.
  const std::string record = elsewhere.File("arguments");
  if (c.onPath) {
    // The script writes its first two arguments to a .part file and then renames it, so the record
    // appears only when complete and the wait never reads half of it.
    programs.Write("Keyvane", "#!/bin/sh\nprintf '%s\\n' \"$1\" \"$2\" > " + record + ".part && /bin/mv " + record +
                                  ".part " + record + "\n");
    // owner_all makes the script executable.
    std::filesystem::permissions(programs.File("Keyvane"), std::filesystem::perms::owner_all);
  }
  ASSERT_TRUE(NoKeyvaneRuns()) << "a Keyvane started elsewhere keeps running";
  if (c.alreadyRunning) {
    // A copy of sleep named Keyvane makes a process of that name run, which the window must treat
    // as already running.
    std::filesystem::copy_file("/bin/sleep", elsewhere.File("Keyvane"));
    ASSERT_TRUE(helper.Start(elsewhere.File("Keyvane"), {"60"}));
    ASSERT_TRUE(WaitFor([] { return platform::FindProcessNamed("Keyvane") == platform::ProcessSearch::Found; }, 5000));
  }
  ASSERT_TRUE(Open());
  Press(CKeyvane::kPrint);
  EXPECT_EQ(c.messages, boxes.texts);
  // A start is awaited for up to 5 s; when none is expected, the test waits 300 ms to see that no
  // record appears.
  const bool started = WaitFor([&] { return std::filesystem::exists(record); }, c.started ? 5000 : 300);
  EXPECT_EQ(c.started, started);
  // The arguments are the caption folder ./Cap and the language ENG from the settings.
  EXPECT_EQ(c.started ? "./Cap\nENG\n" : "", started ? elsewhere.Read("arguments") : "");
  // Whether or not the program starts, the keyboard window stays open.
  EXPECT_EQ(window, app->CurrentWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StartTest,
    testing::Values(StartCase{"Started", false, true, true, {}},
                    StartCase{"AlreadyRunning", true, true, false, {}},
                    StartCase{"NotFound", false, false, false, {"Keyvane.EXE Not Found"}}),
    [](const testing::TestParamInfo<StartCase>& param) { return param.param.name; });

}  // namespace
