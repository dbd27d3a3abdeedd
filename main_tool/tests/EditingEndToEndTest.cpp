// The table editors on the demo data, as a user takes them: from the
// function menu to a table, a price typed and written to "PLU.ECR", a
// refused save, refused entries, and the record card.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "main_tool/editing/CardDlg.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "main_tool/shell/SelectDlg.h"
#include "testing/qt/EditingSupport.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/UmEvents.h"

namespace {

// OpenRecords and the first-start test select this row of the table list, so the record indices
// given to Cell count from the first record of that table, not of the table list's first entry.
constexpr int kRecordTable = 1;  // departments, PLUs and clerks: the records follow the block's table
// Fields are found by these ids through FindField, so the tests follow a field to whatever column
// the table definition puts it in.
constexpr uint32_t ID_PLU_CODE = 401, ID_PLU_PRICE1 = 410, ID_PLU_TAX = 415, ID_PLU_STOCK = 429;
constexpr uint32_t ID_DEPT_TAX = 208, ID_CLERK_PASS_CODE = 603;
// "PLU.ECR": count word and 99 group names, then records of 66 bytes with PRICE1 at 32.
constexpr size_t kPluRecords = 1784, kPluRecordSize = 66, kPrice1 = 32;

// Each test gets a fresh demo session and a recorder that answers every message box with Ok and
// keeps its text for the test to compare.
class EndToEnd : public testing::Test {
 protected:
  // EnsureQApplication runs before the session is made, since the session opens Qt windows.
  void SetUp() override {
    EnsureQApplication();
    session = std::make_unique<DemoSession>();
  }
  // The session is dropped here, before the members are destroyed, so any message box raised while
  // it ends is still answered and recorded by `boxes`.
  void TearDown() override { session.reset(); }

  // Returns null when the window does not open; callers assert on that before using the editor.
  CFlexListDlg* OpenRecords(int32_t window) {
    CFlexListDlg* editor = session->Open(window);
    if (editor) editor->TableList()->setCurrentRow(kRecordTable);
    return editor;
  }
  // The model index of the given record and of the column that holds field `id` in the table now
  // on display.
  QModelIndex Cell(CFlexListDlg* editor, int record, uint32_t id) {
    return editor->Grid()->model()->index(record, FindField(*editor->Grid()->Table(), id));
  }
  // Types into the cell's in-place editor and ends with Enter.
  void Type(CFlexListDlg* editor, const QModelIndex& cell, const QString& text) {
    CEcrGrid* grid = editor->Grid();
    grid->setCurrentIndex(cell);
    // Opening the in-place editor makes it the index widget of the cell, which the next line looks
    // up.
    grid->edit(cell);
    auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    // An ASSERT inside this void helper returns only from Type; the calling test goes on, so its
    // own checks report what followed.
    ASSERT_NE(line, nullptr);
    // Selecting all first makes the typed text replace the shown value instead of being added to
    // it.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // Lets the commit, any refusal message and the model update finish before the caller reads the
    // cell.
    ProcessAll();
  }

  std::unique_ptr<DemoSession> session;
  MessageBoxRecorder boxes{MsgAnswer::Ok};
};

// Each pair is a menu button and the window number its editor must report.
TEST_F(EndToEnd, TheFunctionMenuOpensEachTableEditor) {
  const std::pair<const CControlDef*, int32_t> buttons[] = {{&CSelectDlg::kDept, 17},
                                                             {&CSelectDlg::kPlu, 18},
                                                             {&CSelectDlg::kClerk, 19},
                                                             {&CSelectDlg::kServiceMode, 20},
                                                             {&CSelectDlg::kProgramMode, 21}};
  for (const auto& [button, window] : buttons) {
    SCOPED_TRACE(window);
    // The menu is shown again on each pass, because the click below replaces it with the editor as
    // the current window.
    session->App().ShowWindow(16);
    auto* menu = qobject_cast<CSelectDlg*>(session->App().CurrentWindow());
    ASSERT_NE(menu, nullptr);
    menu->Button(*button)->click();
    ProcessAll();
    auto* editor = qobject_cast<CFlexListDlg*>(session->App().CurrentWindow());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->WindowNumber(), window);
    EXPECT_GT(editor->TableList()->count(), 0);
    // The Update button is enabled in every editor; the report viewer tests below expect it
    // disabled there.
    EXPECT_TRUE(editor->Button(CFlexListDlg::kUpdate)->isEnabled());
    EXPECT_GT(editor->Grid()->model()->rowCount(), 0);
  }
  // No report was converted yet: the viewer has nothing to show.
  session->Open(24);
  // Without converted reports the viewer does not open: the message is shown and, checked next,
  // the menu stays the current window.
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("There is no data that can be displayed at the current level")});
  EXPECT_NE(qobject_cast<CSelectDlg*>(session->App().CurrentWindow()), nullptr);
}

// The price goes into record 0, whose PRICE1 lies at kPluRecords + kPrice1 in the file; the rest
// of the file must stay byte for byte the same.
TEST_F(EndToEnd, APriceTypedIntoThePluTableIsWrittenToPluEcr) {
  const std::string before = session->DataFile("PLU.ECR");
  CFlexListDlg* editor = OpenRecords(18);
  ASSERT_NE(editor, nullptr);
  Type(editor, Cell(editor, 0, ID_PLU_PRICE1), QStringLiteral("1234"));
  EXPECT_EQ(Cell(editor, 0, ID_PLU_PRICE1).data().toString(), QStringLiteral("1234"));
  editor->Button(CFlexListDlg::kUpdate)->click();
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Update Success")});
  const std::string after = session->DataFile("PLU.ECR");
  // Changing a price never changes the file's length.
  ASSERT_EQ(after.size(), before.size());
  const size_t price = kPluRecords + kPrice1;
  EXPECT_EQ(after.substr(price, 4), std::string("\x34\x12\x00\x00", 4)) << "8 packed digits, low byte first";
  EXPECT_EQ(after.substr(0, price), before.substr(0, price));
  EXPECT_EQ(after.substr(price + 4), before.substr(price + 4)) << "nothing else changed";
  // A successful save leaves the data object with no unsaved changes.
  EXPECT_EQ(session->Data(18)->m_nChanges, 0);
}

// Record 1 takes record 0's PLU code, so the message names them as rows 1 and 2, counted from one.
TEST_F(EndToEnd, DuplicatePluCodesRefuseTheSaveAndKeepTheFile) {
  const std::string before = session->DataFile("PLU.ECR");
  CFlexListDlg* editor = OpenRecords(18);
  ASSERT_NE(editor, nullptr);
  const QString code = Cell(editor, 0, ID_PLU_CODE).data().toString();
  Type(editor, Cell(editor, 1, ID_PLU_CODE), code);
  editor->Button(CFlexListDlg::kUpdate)->click();
  EXPECT_EQ(boxes.texts,
            QStringList{QStringLiteral("Update Fail\nThe unique key (PLU code etc.) overlaps\nCode %1: rows 1, 2").arg(code)});
  // The refused save leaves the file exactly as it was.
  EXPECT_EQ(session->DataFile("PLU.ECR"), before);
  int shown = 0;
  // Counts the first three records that show the copied code; two means the display was not
  // reverted.
  for (int record = 0; record < 3; ++record) shown += Cell(editor, record, ID_PLU_CODE).data().toString() == code;
  EXPECT_EQ(shown, 2) << "both records stay on display";
  EXPECT_GT(session->Data(18)->m_nChanges, 0) << "the edits are still unsaved";
}

// Each case opens a table editor, types a refused text into the third record and names the message
// it must raise.
TEST_F(EndToEnd, RefusedEntriesShowTheirMessageAndLeaveTheRecord) {
  struct Case {
    int32_t window;
    uint32_t field;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {18, ID_PLU_TAX, "5", "Range is 0 - 4"},
      {18, ID_PLU_STOCK, "1.2345", "Input until THIRD decimal place"},
      {19, ID_CLERK_PASS_CODE, "12G4", "0-9,A,B,C,D,E,F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CFlexListDlg* editor = OpenRecords(c.window);
    ASSERT_NE(editor, nullptr);
    // A snapshot of the table's raw row bytes, compared after the entry to prove nothing was
    // stored.
    const std::vector<uint8_t> before = RowBytes(*editor->Grid()->Table());
    const QString shown = Cell(editor, 2, c.field).data().toString();
    // Cleared so that only this case's message is compared, not those from earlier cases or from
    // opening the editor.
    boxes.texts.clear();
    Type(editor, Cell(editor, 2, c.field), QString::fromLatin1(c.text));
    EXPECT_EQ(boxes.texts, QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(RowBytes(*editor->Grid()->Table()), before);
    // The grid still shows the old value, not the refused text.
    EXPECT_EQ(Cell(editor, 2, c.field).data().toString(), shown);
  }
}

// A right click on the row header of record index 1 opens its record card; the card numbers
// records from one, hence 2.
TEST_F(EndToEnd, TheRecordCardChangesADepartmentsTaxAndTheGridShowsIt) {
  CFlexListDlg* editor = OpenRecords(17);
  ASSERT_NE(editor, nullptr);
  stTable_t* departments = editor->Grid()->Table();
  const int tax = FindField(*departments, ID_DEPT_TAX);
  const int before = std::stoi(ValueAt(*departments, 1, tax));
  // The old tax must leave room for one step up, since one Down key on the list must give before +
  // 1.
  ASSERT_LT(before, 4);
  QHeaderView* rows = editor->Grid()->verticalHeader();
  // WithModalDialog runs the first function, hands any modal dialog it brings up to the second,
  // and returns whether one appeared; x 5 and 3 pixels below the section's top land inside the
  // header of row 1.
  const bool opened = WithModalDialog(
      [&] { QTest::mouseClick(rows->viewport(), Qt::RightButton, {}, QPoint(5, rows->sectionViewportPosition(1) + 3)); },
      [&](QWidget* modal) {
        auto* card = qobject_cast<CCardDlg*>(modal);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->RecordNumber(), 2);
        int row = 0;
        while (row < CCardDlg::kRowsPerPage && card->FieldOfRow(row) != tax) ++row;
        auto* list = qobject_cast<QComboBox*>(FindControl(card, CCardDlg::IDC_FIRST_LIST + row));
        ASSERT_NE(list, nullptr);
        list->setFocus();
        // Down moves the list to its next choice, one above the old tax value.
        QTest::keyClick(list, Qt::Key_Down);
        ControlOf<QPushButton>(card, CCardDlg::kClose)->click();
      });
  ASSERT_TRUE(opened);
  // Both the table's stored value and the grid's text must show the new tax after Close.
  EXPECT_EQ(ValueAt(*departments, 1, tax), std::to_wstring(before + 1));
  EXPECT_EQ(editor->Grid()->model()->index(1, tax).data().toString(), QString::number(before + 1));
}

// Converts the demo reports of the data folder into CSV files beside them,
// with a copy of Convra whose settings name the working folder's library.
bool ConvertDemoReports(const WorkingFolder& work) {
  // copy_file with default options fails if the target exists, so this runs once per working
  // folder; each test has a fresh session.
  std::filesystem::copy_file(ECR_BIN_DIR "/Convra", work.Path("Convra"));
  // The settings point the copied converter at the library and caption file of the working folder.
  work.Write("CONVRA.ini", "[PATH]\nDLL=" + work.Path("Arvodll.so") + "\n[CAP]\nCAP=" + work.Path("Cap") + "\n");
  // The data folder is both input and output, so the CSV files land beside the reports; the
  // converter's output is discarded.
  const std::string command = work.Path("Convra") + " " + work.Path("Data") + " " + work.Path("Data") + " >/dev/null";
  // A zero status from std::system means the command ran and exited with 0.
  return std::system(command.c_str()) == 0;
}

// PopupMenuEntries collects the entries of any popup menu the action brings up; none may appear
// for the viewer's row header.
TEST_F(EndToEnd, ARightClickOnTheViewersRowHeaderShowsNoMenuAndTheNextClickWorks) {
  ASSERT_TRUE(ConvertDemoReports(session->Work()));
  CFlexListDlg* viewer = session->Open(24);
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
  viewer->TableList()->setCurrentRow(0);
  QHeaderView* rows = viewer->Grid()->verticalHeader();
  const QStringList entries = PopupMenuEntries(
      [&] { ClickThroughWindow(rows->viewport(), Qt::RightButton, QPoint(5, rows->sectionViewportPosition(0) + 3)); });
  EXPECT_TRUE(entries.isEmpty()) << entries.join(u',').toStdString();
  // Lets events and timers left from the right click run out before the left click.
  QTest::qWait(300);
  ClickThroughWindow(viewer->Button(CFlexListDlg::kBack), Qt::LeftButton);
  ProcessAll();
  // The click on Back worked if the viewer is no longer the current window.
  EXPECT_NE(viewer, session->App().CurrentWindow()) << "the left click after the right click reaches Back";
}

// With auto popup set before opening, the viewer must open with no message box at all.
TEST_F(EndToEnd, TheReportViewerShowsConvertedReportsReadOnly) {
  ASSERT_TRUE(ConvertDemoReports(session->Work()));
  session->App().Config().m_nAutoPopup = 1;
  CFlexListDlg* viewer = session->Open(24);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(boxes.texts.isEmpty());
  ASSERT_GT(viewer->TableList()->count(), 0);
  // The viewer is read-only: Update is disabled and Dump hidden.
  EXPECT_FALSE(viewer->Button(CFlexListDlg::kUpdate)->isEnabled());
  EXPECT_FALSE(viewer->Button(CFlexListDlg::kDump)->isVisible());
  // In every listed table the first row must have at least one text and no editable cell.
  for (int row = 0; row < viewer->TableList()->count(); ++row) {
    viewer->TableList()->setCurrentRow(row);
    const QAbstractItemModel* cells = viewer->Grid()->model();
    ASSERT_GT(cells->rowCount(), 0) << row;
    bool anyText = false;
    for (int column = 0; column < cells->columnCount(); ++column) {
      EXPECT_FALSE(cells->index(0, column).flags() & Qt::ItemIsEditable);
      anyText = anyText || !cells->index(0, column).data().toString().isEmpty();
    }
    EXPECT_TRUE(anyText) << "table " << viewer->TableList()->item(row)->text().toStdString();
  }
  QHeaderView* rows = viewer->Grid()->verticalHeader();
  // No modal may appear; the reject function only runs if one does, and the call then returns true
  // and fails.
  EXPECT_FALSE(WithModalDialog(
      [&] { QTest::mouseClick(rows->viewport(), Qt::RightButton, {}, QPoint(5, rows->sectionViewportPosition(0) + 3)); },
      [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }))
      << "no record card";
}

TEST_F(EndToEnd, TheReportViewerListsCsvFilesWithoutReadingThem) {
  ASSERT_TRUE(ConvertDemoReports(session->Work()));
  // Larger than any report's CSV: the store refuses to read its rows.
  session->Work().Write("Data/FINC9999.CSV", "\xFF\xFE");
  std::filesystem::resize_file(session->Work().Path("Data/FINC9999.CSV"), std::uintmax_t{40} << 20);
  CFlexListDlg* viewer = session->Open(24);
  ASSERT_NE(viewer, nullptr);
  QListWidget* list = viewer->TableList();
  // The file must be listed once, by a name ending in " 9999".
  const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("9999"), Qt::MatchEndsWith);
  ASSERT_EQ(found.size(), 1) << "listed though its rows cannot be read";
  EXPECT_TRUE(found.front()->text().endsWith(QStringLiteral(" 9999")));
  list->setCurrentItem(found.front());
  ProcessAll();
  EXPECT_EQ(viewer->Grid()->model()->rowCount(), 0) << "nothing to show for it";
  // Switches to a different table, row 1 if the large file is row 0, to show that the viewer still
  // fills the grid for readable files.
  list->setCurrentRow(list->row(found.front()) == 0 ? 1 : 0);
  ProcessAll();
  EXPECT_GT(viewer->Grid()->model()->rowCount(), 0);
}

}  // namespace

// Columns of the grid shown from edge to edge.
int FullyShownColumns(const CEcrGrid& grid) {
  // Counts visible columns whose left edge is at or after the viewport's left and whose right edge
  // fits inside its width; a column scrolled out or cut at either side is not counted.
  int shown = 0;
  for (int column = 0; column < grid.model()->columnCount(); ++column) {
    const int left = grid.columnViewportPosition(column);
    if (!grid.isColumnHidden(column) && left >= 0 && left + grid.columnWidth(column) <= grid.viewport()->width())
      ++shown;
  }
  return shown;
}

// The window after a first start is the model selection; its size is the start size the menu must
// keep.
TEST_F(EndToEnd, AFirstStartOpensTheTableEditorLargeEnoughForItsGrid) {
  CEcrTilloraApp& app = session->App();
  const QSize start = app.CurrentWindow()->size();
  app.ShowWindow(16);
  ProcessAll();
  auto* menu = qobject_cast<CSelectDlg*>(app.CurrentWindow());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->size(), start) << "the menu keeps the size of the model selection";
  QTest::mouseClick(menu->Button(CSelectDlg::kPlu), Qt::LeftButton);
  ProcessAll();
  auto* editor = qobject_cast<CFlexListDlg*>(app.CurrentWindow());
  ASSERT_NE(editor, nullptr);
  editor->TableList()->setCurrentRow(kRecordTable);
  ProcessAll();
  // 900 x 600 or, on a smaller screen, all of its available area.
  const QRect room = editor->screen()->availableGeometry();
  // The frame is the window's outer size minus its client size, so title bar and borders are left
  // out of the room the client may take; with 1280 x 720 available and a 30 pixel frame height,
  // the editor must be at least min(900, 1280 - frame width) wide and min(600, 690) = 600 high.
  const QSize frame = editor->frameGeometry().size() - editor->size();
  EXPECT_GE(editor->width(), std::min(900, room.width() - frame.width()));
  EXPECT_GE(editor->height(), std::min(600, room.height() - frame.height()));
  EXPECT_TRUE(room.contains(editor->frameGeometry())) << "the grown window stays on the screen";
  EXPECT_GE(FullyShownColumns(*editor->Grid()), 5) << "three at the size of the model selection";
}
