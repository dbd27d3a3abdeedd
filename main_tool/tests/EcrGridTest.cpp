// The grid as the user meets it: cell states and colours, column widths and
// the level filter, entries typed, deleted and pasted, the keys it keeps, and
// the right clicks on its headers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/EntryCheck.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/EcrGridModel.h"
#include "testing/qt/EditingSupport.h"
#include "main_tool/widgets/UmEvents.h"

namespace {

// The order matches the rows of kFields, so each value is both a field index and a grid column;
// FIELD_COUNT is the column count.
enum Field { F_RANGE, F_FREE, F_OWNER, F_FIXED, F_GATED, F_GATED_RO, F_LONG, F_CENTRE, FIELD_COUNT };

const TableDef kTable{900, L"TEST TABLE", 3, -1, 98};
// The bounds 1 and 99 of RANGE appear in its refusal message. FREE's length of 5 gives "At most 5
// characters", and OWNER's 6 gives the six-digit column width.
const std::vector<FieldDef> kFields = {
    {L"RANGE", 11, 0x2801, 2, INPUT_EDIT, CHECK_RANGE, 1, 99, 0, NO_LIST},
    {L"FREE", 12, 0x2802, 5, INPUT_EDIT, CHECK_RANGE, 0, 0, 0, NO_LIST},
    {L"OWNER", 13, 0x2804, 6, INPUT_EDIT, CHECK_OWNER, 0, 0, 0, NO_LIST},
    {L"FIXED", 14, 0x0801, 3, INPUT_EDIT, CHECK_RANGE, 0, 9, 0, NO_LIST},
    {L"GATED", 15, 0x3801, 3, INPUT_EDIT, CHECK_NONE, 1, 9, 0, NO_LIST},
    {L"GATED RO", 16, 0x1801, 3, INPUT_EDIT, CHECK_NONE, 1, 9, 0, NO_LIST},
    {L"A VERY LONG CAPTION TEXT", 17, 0x2400, 4, INPUT_EDIT, CHECK_NONE, 0, 0, 2, NO_LIST},
    {L"MID", 18, 0x2C01, 2, INPUT_EDIT, CHECK_NONE, 0, 0, 0, NO_LIST},
};

// Records a window's posted messages.
class CParent : public QWidget {
 public:
  struct Message {
    QEvent::Type type;
    int number;
  };
  std::vector<Message> messages;

 protected:
  // Both user events are recorded with their number and consumed by returning true; any other
  // event goes on to QWidget.
  bool event(QEvent* event) override {
    if (const auto* card = UmEventCast<COpenRecordCardEvent>(event)) {
      messages.push_back({event->type(), card->Record()});
      return true;
    }
    if (const auto* caption = UmEventCast<CEditColumnCaptionEvent>(event)) {
      messages.push_back({event->type(), caption->Field()});
      return true;
    }
    return QWidget::event(event);
  }
};

class Grid : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    table = &data.AddTable(kTable, kFields);
    // GATED and GATED_RO get 5 (inside 1-9) in record 0 and 0 (outside) in record 1, which gives
    // the normal and grey states the tests expect.
    SetValueAt(*table, 0, F_GATED, L"5");
    SetValueAt(*table, 1, F_GATED, L"0");
    SetValueAt(*table, 0, F_GATED_RO, L"5");
    SetValueAt(*table, 1, F_GATED_RO, L"0");
    // Every record starts with RANGE at 7, so a refused entry can be seen when the old value is
    // shown again.
    for (int record = 0; record < 3; ++record) SetValueAt(*table, record, F_RANGE, L"7");
    parent = std::make_unique<CParent>();
    parent->resize(900, 300);
    // The grid is a child of CParent so that the header right clicks post their events to a window
    // that records them.
    grid = new CEcrGrid(CScreenContext(), parent.get());
    grid->setGeometry(0, 0, 900, 300);
    parent->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
    // Level -1 shows every column; LoadTable returns 1 on success.
    ASSERT_EQ(grid->LoadTable(table, -1), 1);
  }

  QModelIndex Cell(int record, int field) const { return grid->model()->index(record, field); }
  QString Shown(int record, int field) const { return Cell(record, field).data().toString(); }

  // Opens the in-place editor on the cell, types the text and ends with `key`.
  bool Type(int record, int field, const QString& text, Qt::Key key = Qt::Key_Return) {
    grid->setCurrentIndex(Cell(record, field));
    grid->edit(Cell(record, field));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(Cell(record, field)));
    if (!editor) return false;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key);
    ProcessAll();
    return true;
  }

  void Select(int top, int left, int bottom, int right) {
    // The current index is set before the selection so that the command that follows starts at the
    // top-left cell.
    grid->setCurrentIndex(Cell(top, left));
    grid->selectionModel()->select(QItemSelection(Cell(top, left), Cell(bottom, right)),
                                   QItemSelectionModel::ClearAndSelect);
  }

  CTestData data;
  stTable_t* table = nullptr;
  std::unique_ptr<CParent> parent;
  CEcrGrid* grid = nullptr;
  // Answers Ok to every message box and keeps its text, so the tests can count the refusals.
  MessageBoxRecorder boxes{MsgAnswer::Ok};
};

TEST_F(Grid, ShowsEachCellInItsStateWithItsColours) {
  struct Case {
    int record, field, state;
    const char* text;
  };
  const Case cases[] = {
      {0, F_RANGE, CELL_EDITABLE, "7"},        {0, F_FIXED, CELL_READ_ONLY, "0"},
      {0, F_GATED, CELL_EDITABLE, "5"},        {1, F_GATED, CELL_GREY_EDITABLE, "0"},
      {0, F_GATED_RO, CELL_READ_ONLY, "5"},    {1, F_GATED_RO, CELL_GREY_READ_ONLY, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.record << " field " << c.field);
    // GetCellState takes the field first and the record second, the reverse of Cell().
    EXPECT_EQ(grid->GetCellState(c.field, c.record), c.state);
    EXPECT_EQ(Shown(c.record, c.field), QString::fromLatin1(c.text));
    const bool editable = c.state == CELL_EDITABLE;
    // Only CELL_EDITABLE cells are editable and white; grey-editable cells are grey and cannot be
    // edited in place either.
    EXPECT_EQ((Cell(c.record, c.field).flags() & Qt::ItemIsEditable) != 0, editable);
    EXPECT_EQ(Cell(c.record, c.field).data(Qt::BackgroundRole).value<QColor>(),
              editable ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xDC, 0xDC, 0xDC));
  }
  // A grey read-only cell shows empty text but still has a foreground colour set.
  EXPECT_TRUE(Cell(1, F_GATED_RO).data(Qt::ForegroundRole).value<QColor>().isValid());
  std::wstring text = L"kept";
  EXPECT_EQ(grid->GetCellText(F_GATED_RO, 1, text), 1);
  EXPECT_EQ(text, L"0") << "the text of the value, whatever the cell shows";
  // Row headers count from 1, so row 2 is labelled "3".
  EXPECT_EQ(grid->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
  EXPECT_EQ(Cell(0, F_RANGE).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  EXPECT_EQ(Cell(0, F_CENTRE).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  // Cells use a fixed-pitch 12 pixel font, which the column widths below depend on.
  const QFont font = Cell(0, F_RANGE).data(Qt::FontRole).value<QFont>();
  // Fixed pitch as the eye sees it: a narrow and a wide letter take the same room.
  const QFontMetrics metrics(font);
  EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
  EXPECT_EQ(font.pixelSize(), 12);
}

TEST_F(Grid, ColumnsAreAsWideAsTheirFieldOrHeaderAndFollowTheLevel) {
  // A width is 9 pixels per character: "RANGE" plus its terminating zero is 6 characters, so 54.
  EXPECT_EQ(grid->columnWidth(F_RANGE), 9 * 6) << "\"RANGE\" and its terminating zero";
  EXPECT_EQ(grid->columnWidth(F_OWNER), 9 * 6) << "six digits";
  // The 24-character caption plus its terminating zero gives 25 x 9 = 225.
  EXPECT_EQ(grid->columnWidth(F_LONG), 9 * 25);
  EXPECT_EQ(grid->model()->headerData(F_LONG, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignHorizontal_Mask,
            Qt::AlignLeft);
  EXPECT_EQ(grid->model()->headerData(F_RANGE, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignHorizontal_Mask,
            Qt::AlignRight);

  grid->Empty();
  // Level 1 hides every column except F_LONG; RefreshHeaders shows them all again and returns 1.
  ASSERT_EQ(grid->LoadTable(table, 1), 1);
  for (int field = 0; field < FIELD_COUNT; ++field) EXPECT_EQ(grid->isColumnHidden(field), field != F_LONG) << field;
  ASSERT_EQ(grid->RefreshHeaders(), 1);
  for (int field = 0; field < FIELD_COUNT; ++field) EXPECT_FALSE(grid->isColumnHidden(field)) << field;

  // A null table returns 0 and leaves the loaded table in place; a grid with nothing loaded
  // returns 0 from RefreshHeaders.
  EXPECT_EQ(grid->LoadTable(nullptr, -1), 0);
  EXPECT_EQ(grid->Table(), table) << "a null table changes nothing";
  CEcrGrid empty{CScreenContext()};
  EXPECT_EQ(empty.RefreshHeaders(), 0);
}

TEST_F(Grid, EntriesPassTheRangeOrTheOwnersCheck) {
  struct Case {
    int field;
    const wchar_t* text;
    bool accepted;
    const char* message;
  };
  const Case cases[] = {
      {F_RANGE, L"0", false, "Range is 1 - 99"},   {F_RANGE, L"100", false, "Range is 1 - 99"},
      {F_RANGE, L"12a", false, "Range is 1 - 99"}, {F_RANGE, L"", false, "Range is 1 - 99"},
      {F_RANGE, L"5", true, nullptr},              {F_FREE, L"abc", true, nullptr},
      {F_OWNER, L"4137", false, "Not 13"},         {F_OWNER, L"42", true, nullptr},
      {F_FREE, L"123456", false, "At most 5 characters"},
  };
  for (const Case& c : cases) {
    boxes.texts.clear();
    const QModelIndex cell = grid->model()->index(0, c.field);
    // setData reports whether the check passed, and each refusal shows exactly one message box.
    EXPECT_EQ(grid->model()->setData(cell, QString::fromWCharArray(c.text)), c.accepted)
        << QString::fromWCharArray(c.text).toStdString();
    EXPECT_EQ(boxes.texts, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
  }
}

// A value that passes is stored, shown and counted as one change in m_nChanges.
TEST_F(Grid, TypedValuesAreCheckedStoredAndShownFormatted) {
  ASSERT_TRUE(Type(0, F_RANGE, QStringLiteral("42")));
  EXPECT_EQ(ValueAt(*table, 0, F_RANGE), L"42");
  EXPECT_EQ(Shown(0, F_RANGE), QStringLiteral("42"));
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(data.m_nChanges, 1) << "an unsaved change of the owner";

  const std::vector<uint8_t> before = RowBytes(*table);
  ASSERT_TRUE(Type(1, F_RANGE, QStringLiteral("0")));
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Range is 1 - 99")});
  // A refused entry leaves the row's bytes unchanged, and the cell shows the stored 7 again.
  EXPECT_EQ(RowBytes(*table), before);
  EXPECT_EQ(Shown(1, F_RANGE), QStringLiteral("7")) << "the cell shows the stored value again";

  boxes.texts.clear();
  // Esc ends the edit before any check runs, so no message appears.
  ASSERT_TRUE(Type(1, F_RANGE, QStringLiteral("0"), Qt::Key_Escape));
  EXPECT_TRUE(boxes.texts.isEmpty()) << "Esc cancels the edit";
  EXPECT_EQ(RowBytes(*table), before);

  ASSERT_TRUE(Type(2, F_RANGE, QStringLiteral("7")));
  // Typing text equal to the stored value is not counted as a change.
  EXPECT_EQ(data.m_nChanges, 1) << "typing the stored text again changes nothing";
}

// Cells copied from a spreadsheet and pasted into an open cell editor bring
// their line break and tabs with them: the entry is refused, not stored.
TEST_F(Grid, TextPastedIntoAnOpenEditorKeepsNoLineBreaks) {
  const std::vector<uint8_t> before = RowBytes(*table);
  // Ctrl+V into an open line editor must not let a CR/LF or a tab through to storage.
  for (const QString& pasted : {QStringLiteral("AB\r\n"), QStringLiteral("A\tB")}) {
    boxes.texts.clear();
    QApplication::clipboard()->setText(pasted);
    grid->setCurrentIndex(Cell(0, F_LONG));
    grid->edit(Cell(0, F_LONG));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(Cell(0, F_LONG)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessAll();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Line breaks, tabs and other control characters cannot be stored")});
    EXPECT_EQ(RowBytes(*table), before);
  }
}

TEST_F(Grid, AnEntryDoesNotChangeCellStatesBeforeTheNextLoad) {
  // Range-gated without a check: the out-of-range value is taken.
  ASSERT_TRUE(Type(0, F_GATED, QStringLiteral("0")));
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(ValueAt(*table, 0, F_GATED), L"0");
  EXPECT_EQ(grid->GetCellState(F_GATED, 0), CELL_EDITABLE);
  grid->Empty();
  grid->LoadTable(table, -1);
  EXPECT_EQ(grid->GetCellState(F_GATED, 0), CELL_GREY_EDITABLE);
}

TEST_F(Grid, DeleteAndPasteNeverTouchReadOnlyCells) {
  // Collects FIXED and GATED_RO for all three records, plus GATED of record 1, which is
  // grey-editable. None of these may change under Delete, paste or cut.
  const auto readOnlyBytes = [this] {
    std::vector<std::wstring> values;
    for (int record = 0; record < 3; ++record)
      for (int field : {F_FIXED, F_GATED_RO}) values.push_back(ValueAt(*table, record, field));
    values.push_back(ValueAt(*table, 1, F_GATED));
    return values;
  };
  const auto kept = readOnlyBytes();
  Select(0, F_RANGE, 2, F_GATED_RO);
  // Delete clears each writable cell in the selection. FREE becomes "0"; RANGE cannot be empty, so
  // it keeps 7, and one message covers every refusal.
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(readOnlyBytes(), kept);
  EXPECT_EQ(ValueAt(*table, 0, F_FREE), L"0");
  EXPECT_EQ(ValueAt(*table, 0, F_RANGE), L"7") << "an empty RANGE is refused";
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Range is 1 - 99")}) << "one message for the whole command";

  boxes.texts.clear();
  // Two rows of six columns pasted from (0, RANGE). In row 0, FIXED's 8 and GATED_RO's 9 are
  // skipped and GATED takes 9. In row 1, RANGE's 0 is refused and the grey GATED cell does not
  // take 4.
  QApplication::clipboard()->setText(QStringLiteral("12\t345\t77\t8\t9\t9\r\n0\t1\t2\t3\t4\t5\r\n"));
  Select(0, F_RANGE, 0, F_RANGE);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(readOnlyBytes(), kept);
  EXPECT_EQ(ValueAt(*table, 0, F_RANGE), L"12");
  EXPECT_EQ(ValueAt(*table, 0, F_FREE), L"345");
  EXPECT_EQ(ValueAt(*table, 0, F_GATED), L"9");
  EXPECT_EQ(ValueAt(*table, 1, F_RANGE), L"7") << "0 is out of range";
  EXPECT_EQ(ValueAt(*table, 1, F_FREE), L"1");
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Range is 1 - 99")});

  // Cut copies the cells, then clears what may be cleared.
  Select(0, F_FREE, 0, F_OWNER);
  // Cut copies both selected cells as one tab-separated, CRLF-ended row, then clears FREE to "0".
  QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("345\t77\r\n"));
  EXPECT_EQ(ValueAt(*table, 0, F_FREE), L"0");
}

TEST_F(Grid, F5OpensTheEditorWithAMiddleDotOnlyOnEditableCells) {
  grid->setCurrentIndex(Cell(0, F_FIXED));
  // F5 opens no editor on a read-only cell; on an editable cell the editor opens holding only
  // U+30FB.
  QTest::keyClick(grid, Qt::Key_F5);
  EXPECT_EQ(grid->indexWidget(Cell(0, F_FIXED)), nullptr);
  grid->setCurrentIndex(Cell(0, F_LONG));
  QTest::keyClick(grid, Qt::Key_F5);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(Cell(0, F_LONG)));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QString(QChar(0x30FB)));
}

TEST_F(Grid, EnterAndEscStayInTheGrid) {
  QDialog dialog;
  auto* button = new QPushButton(QStringLiteral("Back"), &dialog);
  button->setDefault(true);
  auto* inDialog = new CEcrGrid(CScreenContext(), &dialog);
  inDialog->setGeometry(0, 40, 400, 200);
  inDialog->LoadTable(table, -1);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QSignalSpy clicked(button, &QPushButton::clicked);
  QSignalSpy rejected(&dialog, &QDialog::rejected);
  inDialog->setFocus();
  inDialog->setCurrentIndex(inDialog->model()->index(0, F_RANGE));
  // Enter opens the focus cell's editor instead of clicking the default button. The first Esc
  // closes that editor and the second is kept by the grid, so the dialog is neither accepted nor
  // rejected.
  QTest::keyClick(inDialog, Qt::Key_Return);
  EXPECT_NE(inDialog->indexWidget(inDialog->model()->index(0, F_RANGE)), nullptr) << "Enter edits the focus cell";
  QTest::keyClick(inDialog->indexWidget(inDialog->model()->index(0, F_RANGE)), Qt::Key_Escape);
  QTest::keyClick(inDialog, Qt::Key_Escape);
  ProcessAll();
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_EQ(rejected.count(), 0);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(Grid, RightClicksOnHeadersAskForTheCardOrTheCaptionEditor) {
  QHeaderView* rows = grid->verticalHeader();
  QHeaderView* columns = grid->horizontalHeader();
  // Clicking row section 1 posts UM_OPEN_RECORD_CARD with 2, and clicking column section 2 posts
  // UM_EDIT_COLUMN_CAPTION with 3: both numbers are 1-based.
  QTest::mouseClick(rows->viewport(), Qt::RightButton, {}, QPoint(5, rows->sectionViewportPosition(1) + 3));
  QTest::mouseClick(columns->viewport(), Qt::RightButton, {}, QPoint(columns->sectionViewportPosition(2) + 3, 5));
  // The top left corner asks for nothing.
  QTest::mouseClick(grid, Qt::RightButton, {}, QPoint(2, 2));
  // The events are posted, so they reach CParent only once the queue is processed.
  ProcessAll();
  ASSERT_EQ(parent->messages.size(), 2u);
  EXPECT_EQ(parent->messages[0].type, UM_OPEN_RECORD_CARD);
  EXPECT_EQ(parent->messages[0].number, 2);
  EXPECT_EQ(grid->currentIndex().row(), 1) << "the row is clicked first";
  EXPECT_EQ(parent->messages[1].type, UM_EDIT_COLUMN_CAPTION);
  EXPECT_EQ(parent->messages[1].number, 3);
}

TEST_F(Grid, ATableWithoutRowsShowsHeadersAndNothingToEdit) {
  // A copy with pRows cleared still has its fields, so headers and column count are kept while no
  // cell holds data.
  stTable_t noRows = *table;
  noRows.pRows = nullptr;
  grid->Empty();
  ASSERT_EQ(grid->LoadTable(&noRows, -1), 1);
  EXPECT_EQ(grid->model()->columnCount(), FIELD_COUNT);
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("RANGE"));
  EXPECT_EQ(Shown(0, F_RANGE), QString());
  EXPECT_FALSE(Cell(0, F_RANGE).flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(grid->model()->setData(Cell(0, F_RANGE), QStringLiteral("5")));
  std::wstring text = L"kept";
  // GetCellText returns 0 and leaves the caller's string as it was when there is no row to read
  // from.
  EXPECT_EQ(grid->GetCellText(F_RANGE, 0, text), 0);
  EXPECT_EQ(text, L"kept");
}

}  // namespace
