// Typing into the PLU table the way a user does: a mouse click on a cell,
// a pause, and keys at a person's speed. The typed text lands in the clicked
// cell whatever the pause, and an entry the checks refuse is never cut to fit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"
#include "testing/qt/EditingSupport.h"

namespace {

// Window numbers passed to OpenRecords: 18 opens the PLU table and 17 the department table,
// matching the data files PLU.ECR and DEPT.ECR.
constexpr int32_t kPluWindow = 18, kDeptWindow = 17;
// Field ids that FindField turns into column numbers of the table on display.
constexpr uint32_t ID_PLU_CODE = 401, ID_PLU_PRICE1 = 410, ID_PLU_GROUP = 404, ID_DEPT_TAX = 208, ID_DEPT_PRICE = 207;

class GridTyping : public testing::Test {
 protected:
  // Each test gets a new demo session, so entries and saved files don't carry over into the next
  // test.
  void SetUp() override {
    EnsureQApplication();
    session = std::make_unique<DemoSession>();
  }

  // Returns the model index for a record and for the column that holds the field with the given id
  // in the grid's current table.
  static QModelIndex Cell(CFlexListDlg* editor, int record, uint32_t id) {
    return editor->Grid()->model()->index(record, FindField(*editor->Grid()->Table(), id));
  }

  std::unique_ptr<DemoSession> session;
  // Records every message box and answers Ok. The tests that must see no box check that the texts
  // are empty.
  MessageBoxRecorder boxes{MsgAnswer::Ok};
};

TEST_F(GridTyping, TypingRightAfterAClickOnTheSelectedCellStoresIntoThatCell) {
  CFlexListDlg* editor = session->OpenRecords(kPluWindow);
  ASSERT_NE(editor, nullptr);
  CEcrGrid* grid = editor->Grid();
  stTable_t* plus = grid->Table();
  const int price = FindField(*plus, ID_PLU_PRICE1);
  // Pauses from 50 to 500 ms between the click on the selected cell and the first key.
  const int pauses[] = {50, 100, 200, 300, 400, 500};
  // Each pause types into its own record, 10 through 15, so an entry left by an earlier pass
  // cannot make the check pass.
  int record = 10;
  for (const int pause : pauses) {
    SCOPED_TRACE(pause);
    const std::vector<uint8_t> before = RowBytes(*plus);
    const QModelIndex cell = grid->model()->index(record, price);
    // The first click selects the cell. Waiting longer than the double-click interval keeps the
    // second click from counting as a double click, so it lands as a plain click on the already
    // selected cell.
    ClickCell(grid, cell);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ClickCell(grid, cell);
    QTest::qWait(pause);
    TypeKeys(QStringLiteral("250"));
    EXPECT_EQ(ValueAt(*plus, record, price), L"250");
    // The expected bytes are the old ones with only this record's bytes taken from the new ones.
    // For record 10 these are bytes 10 × nRecordSize up to 11 × nRecordSize, so any other byte
    // that differs fails the check.
    std::vector<uint8_t> expected = before;
    const std::vector<uint8_t> after = RowBytes(*plus);
    const size_t start = static_cast<size_t>(record) * plus->nRecordSize;
    std::copy(after.begin() + start, after.begin() + start + plus->nRecordSize, expected.begin() + start);
    EXPECT_EQ(after, expected) << "no other record changed";
    EXPECT_TRUE(boxes.texts.isEmpty());
    ++record;
  }
}

TEST_F(GridTyping, APrintableKeyOnACellAlwaysStartsEditingThatCell) {
  CFlexListDlg* editor = session->OpenRecords(kPluWindow);
  ASSERT_NE(editor, nullptr);
  CEcrGrid* grid = editor->Grid();
  const QModelIndex cell = Cell(editor, 3, ID_PLU_PRICE1);
  ClickCell(grid, cell);
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  // The 2 starts an edit of the clicked cell, and Escape drops it. Had the key started a search
  // instead, the current cell would have moved.
  TypeKeys(QStringLiteral("2"), Qt::Key_Escape);
  EXPECT_EQ(grid->currentIndex(), cell) << "no search moved the focus to another row";
  TypeKeys(QStringLiteral("31"));
  // Only 31 remains; the cancelled 2 was not kept.
  EXPECT_EQ(cell.data().toString(), QStringLiteral("31"));
}

// Entries longer or larger than their field are refused with the check's
// message in the grid, and neither the record nor the file changes.
TEST_F(GridTyping, EntriesTooLongOrTooLargeAreRefusedNotCut) {
  struct Case {
    int32_t window;
    uint32_t field;
    const char* text;
    const char* message;
  };
  // Each text lies just beyond its range: nine digits where eight fit, 100 above 99, fifteen
  // digits where fourteen fit, and 12 above 4.
  const Case cases[] = {
      {kPluWindow, ID_PLU_PRICE1, "123456789", "Range is 0 - 99999999"},
      {kPluWindow, ID_PLU_GROUP, "100", "Range is 1 - 99"},
      {kPluWindow, ID_PLU_CODE, "123456789012345", "Range is 0 - 99999999999999"},
      {kDeptWindow, ID_DEPT_TAX, "12", "Range is 0 - 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CFlexListDlg* editor = session->OpenRecords(c.window);
    ASSERT_NE(editor, nullptr);
    // Snapshots of the table bytes, the shown text and the data file are taken before typing. All
    // three must be unchanged afterwards, and the range message must appear exactly once.
    const std::vector<uint8_t> before = RowBytes(*editor->Grid()->Table());
    const QModelIndex cell = Cell(editor, 2, c.field);
    const QString shown = cell.data().toString();
    const std::string file = session->DataFile(c.window == kPluWindow ? "PLU.ECR" : "DEPT.ECR");
    boxes.texts.clear();
    ClickCell(editor->Grid(), cell);
    TypeKeys(QString::fromLatin1(c.text));
    EXPECT_EQ(boxes.texts, QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(RowBytes(*editor->Grid()->Table()), before);
    EXPECT_EQ(cell.data().toString(), shown);
    EXPECT_EQ(session->DataFile(c.window == kPluWindow ? "PLU.ECR" : "DEPT.ECR"), file);
  }
}

// Import CSV through its button, with the file a Dump wrote and the price
// cell of some lines changed: a price too large refuses the whole file.
class CsvImport : public GridTyping {
 protected:
  // The table as Dump writes it, one line a string.
  QStringList Dumped(CFlexListDlg* editor) {
    // The file chooser answers with path. The hook holds it by reference, so it serves only while
    // this call runs, and TearDown removes it.
    const QString path = QString::fromStdString(session->Work().Path("dump.txt"));
    SetFileChooserHook([&](const FileDialogRequest&) { return path; });
    ClickButton(editor, CFlexListDlg::kDump);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The dump is read as UTF-16 after its first two bytes: the file size minus 2, halved, gives
    // the number of 16-bit units.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(file.readAll().constData() + 2),
                                      (file.size() - 2) / 2);
    // Lines end in CR LF, so splitting on it yields one string per dumped line.
    return text.split(QStringLiteral("\r\n"));
  }
  void Import(CFlexListDlg* editor, const QStringList& lines) {
    const QString path = QString::fromStdString(session->Work().Path("in.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The edited lines are written back as UTF-8 with CR LF between them.
    file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    file.close();
    SetFileChooserHook([&](const FileDialogRequest&) { return path; });
    ClickButton(editor, CFlexListDlg::kImportCsv);
  }
  static void ClickButton(CFlexListDlg* editor, const CControlDef& def) {
    QPushButton* button = editor->Button(def);
    // Clicks at the button's centre with the mouse, then runs pending events. This way the file
    // dialog, the import or export and its message box are done before the caller checks anything.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ProcessAll();
  }
  // Line of record r: two caption lines come first.
  static void SetCell(QStringList& lines, int record, int column, const QString& value) {
    // Record r sits at list index r + 2; record 1, for example, is at index 3, the fourth line of
    // the file.
    QStringList cells = lines[record + 2].split(QLatin1Char(','));
    cells[column] = value;
    lines[record + 2] = cells.join(QLatin1Char(','));
  }
  void TearDown() override { SetFileChooserHook(nullptr); }
};

TEST_F(CsvImport, ARefusedFileListsEveryRefusalAndLeavesTheRows) {
  CFlexListDlg* editor = session->OpenRecords(kPluWindow);
  ASSERT_NE(editor, nullptr);
  stTable_t* plus = editor->Grid()->Table();
  const int price = FindField(*plus, ID_PLU_PRICE1);
  QStringList lines = Dumped(editor);
  // More than 20 lines are needed: the two caption lines plus the twelve bad records of the second
  // case.
  ASSERT_GT(lines.size(), 20);
  struct Case {
    int badLines;
    bool details;
  };
  // One refused line gives the summary alone. Twelve refused lines add details with one refusal
  // per line.
  for (const Case c : {Case{1, false}, Case{12, true}}) {
    SCOPED_TRACE(c.badLines);
    // Each case edits a fresh copy of the dump, so the cases don't mix.
    QStringList bad = lines;
    // Record 0 gets a valid price. Its change must be lost as well, because the whole file is
    // refused.
    SetCell(bad, 0, price, QStringLiteral("250"));
    for (int record = 1; record <= c.badLines; ++record) SetCell(bad, record, price, QStringLiteral("123456789"));
    const std::vector<uint8_t> before = RowBytes(*plus);
    const int changes = session->Data(kPluWindow)->m_nChanges;
    boxes.texts.clear();
    boxes.details.clear();
    Import(editor, bad);
    ASSERT_EQ(boxes.texts.size(), 1);
    // The first refusal is record 1 on the fourth line of the file, after the two caption lines
    // and record 0.
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("line 4, cell 6 \"123456789\": Range is 0 - 99999999")))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(boxes.details.size(), c.details ? 1 : 0);
    if (c.details) {
      // c.badLines refusals on separate lines are separated by c.badLines - 1 line breaks, so 12
      // refusals give 11.
      EXPECT_EQ(boxes.details[0].count(QLatin1Char('\n')), c.badLines - 1) << "one line a refusal";
    }
    EXPECT_EQ(RowBytes(*plus), before);
    EXPECT_EQ(session->Data(kPluWindow)->m_nChanges, changes);
  }

  // With only the valid change left, the file imports. It reports Success, the record and the grid
  // hold 250, and the change count rises so the work can be saved.
  SetCell(lines, 0, price, QStringLiteral("250"));
  boxes.texts.clear();
  Import(editor, lines);
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Success")});
  EXPECT_EQ(ValueAt(*plus, 0, price), L"250");
  EXPECT_EQ(Cell(editor, 0, ID_PLU_PRICE1).data().toString(), QStringLiteral("250")) << "the grid shows it";
  EXPECT_GT(session->Data(kPluWindow)->m_nChanges, 0);
}

// Unsaved work is marked in the title and the table list, and every way out
// of the editor asks whether to save it.
enum class WayOut { Back, EscInTheList, CloseBox, AnotherScreen };

// The close box may end the program. An exit asked for outside the
// application's loop would stay pending and end every later dialog's loop
// at once (a Find box would close unseen); inside the loop, as in the
// running program, it just ends that loop.
void CloseInsideTheEventLoop(QWidget* window) {
  // The timer fires only once exec is running, so both the close and the exit happen inside the
  // loop.
  QTimer::singleShot(0, qApp, [window] {
    window->close();
    QCoreApplication::exit(0);  // also when the program stays
  });
  // Returns when the exit above ends the loop.
  QApplication::exec();
}

TEST_F(GridTyping, UnsavedWorkIsMarkedAndEveryWayOutAsksToSaveIt) {
  // Each way out is tried with each answer to the save question, twelve cases in all.
  const WayOut ways[] = {WayOut::Back, WayOut::EscInTheList, WayOut::CloseBox, WayOut::AnotherScreen};
  const MsgAnswer answers[] = {MsgAnswer::Save, MsgAnswer::Discard, MsgAnswer::Cancel};
  QStringList questions;
  MsgAnswer saveAnswer = MsgAnswer::Cancel;
  // The save question, the one with Save, Discard and Cancel buttons, is answered with saveAnswer;
  // any other question is answered Yes.
  SetMessageBoxHook([&](const MessageBoxRequest& request) {
    questions << request.text;
    return request.buttons == MsgButtons::SaveDiscardCancel ? saveAnswer : MsgAnswer::Yes;
  });
  for (const WayOut way : ways) {
    for (const MsgAnswer answer : answers) {
      SCOPED_TRACE(std::to_string(static_cast<int>(way)) + " " + std::to_string(static_cast<int>(answer)));
      CFlexListDlg* editor = session->OpenRecords(kPluWindow);
      ASSERT_NE(editor, nullptr);
      const std::string file = session->DataFile("PLU.ECR");
      const QModelIndex cell = Cell(editor, 0, ID_PLU_PRICE1);
      // The typed price always differs from the shown one (778 when the cell already holds 777),
      // so the entry always counts as a change.
      const QString price = cell.data().toString() == QStringLiteral("777") ? QStringLiteral("778")
                                                                            : QStringLiteral("777");
      // A clean editor has no trailing " *" in its title. After the entry, the title and the
      // changed table's list item both have one.
      EXPECT_FALSE(editor->windowTitle().endsWith(QStringLiteral(" *")));
      ClickCell(editor->Grid(), cell);
      TypeKeys(price);
      EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral(" *")));
      EXPECT_TRUE(editor->TableList()->currentItem()->text().endsWith(QStringLiteral(" *")));
      EXPECT_FALSE(editor->TableList()->item(0)->text().endsWith(QStringLiteral(" *"))) << "only the changed table";

      questions.clear();
      saveAnswer = answer;
      switch (way) {
        case WayOut::Back: {
          QPushButton* back = editor->Button(CFlexListDlg::kBack);
          QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
          break;
        }
        case WayOut::EscInTheList: QTest::keyClick(editor->TableList(), Qt::Key_Escape); break;
        case WayOut::CloseBox: CloseInsideTheEventLoop(editor); break;
        case WayOut::AnotherScreen: session->App().ShowWindow(kDeptWindow); break;
      }
      ProcessAll();
      EXPECT_TRUE(questions.contains(QStringLiteral("Save changes to PLU.ECR?"))) << questions.join('|').toStdString();
      // Only Back and switching to another screen leave the editor. Esc in the list and the close
      // box keep it current whatever the answer, and Cancel keeps it current for every way.
      const bool leavesScreen = way == WayOut::Back || way == WayOut::AnotherScreen;
      const bool stays = answer == MsgAnswer::Cancel || !leavesScreen;
      EXPECT_EQ(session->App().CurrentWindow() == editor, stays);
      // Save writes PLU.ECR and clears the change count; the other answers leave the file as it
      // was.
      if (answer == MsgAnswer::Save) {
        EXPECT_NE(session->DataFile("PLU.ECR"), file);
        EXPECT_EQ(session->Data(kPluWindow)->m_nChanges, 0);
      } else {
        EXPECT_EQ(session->DataFile("PLU.ECR"), file);
      }
      if (answer == MsgAnswer::Cancel) {
        EXPECT_EQ(cell.data().toString(), price) << "the typed value is still there";
        EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral(" *")));
      }
      // Discarding on the way out drops the entry, so reopening shows the file's value and not the
      // typed one.
      if (answer == MsgAnswer::Discard && leavesScreen) {
        CFlexListDlg* again = session->OpenRecords(kPluWindow);
        ASSERT_NE(again, nullptr);
        EXPECT_NE(Cell(again, 0, ID_PLU_PRICE1).data().toString(), price) << "the file's value again";
      }
      // Leave the editor without unsaved work for the next case.
      if (session->Data(kPluWindow)->m_nChanges > 0) {
        // Discarding while switching to the department window leaves no work over from a Cancel or
        // from a way out that stayed.
        saveAnswer = MsgAnswer::Discard;
        session->App().ShowWindow(kDeptWindow);
        ProcessAll();
      }
    }
  }
  // The hook captures this test's locals, so it is removed at the end.
  SetMessageBoxHook(nullptr);
}

TEST_F(GridTyping, UndoAndRedoAColumnDeleteAndAnEntryRestoreEveryByte) {
  CFlexListDlg* editor = session->OpenRecords(kPluWindow);
  ASSERT_NE(editor, nullptr);
  CEcrGrid* grid = editor->Grid();
  stTable_t* plus = grid->Table();
  const std::vector<uint8_t> original = RowBytes(*plus);

  // Step one is an entry into the price of record 0.
  ClickCell(grid, Cell(editor, 0, ID_PLU_PRICE1));
  TypeKeys(QStringLiteral("4321"));
  const std::vector<uint8_t> typed = RowBytes(*plus);
  ASSERT_NE(typed, original);

  QHeaderView* header = grid->horizontalHeader();
  const int price = FindField(*plus, ID_PLU_PRICE1);
  // Step two: a click in the price header selects that column, and Delete clears it.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(price) + 5, 5));
  QTest::keyClick(grid, Qt::Key_Delete, {}, kTypistKeyDelayMs);
  ProcessAll();
  const std::vector<uint8_t> deleted = RowBytes(*plus);
  ASSERT_NE(deleted, typed) << "the column was cleared";

  // Each Ctrl+Z undoes one step: first the delete, then the entry. After that nothing is left to
  // undo, and the bytes stay at the original.
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier, kTypistKeyDelayMs);
  EXPECT_EQ(RowBytes(*plus), typed);
  EXPECT_EQ(Cell(editor, 0, ID_PLU_PRICE1).data().toString(), QStringLiteral("4321")) << "the grid shows it";
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier, kTypistKeyDelayMs);
  EXPECT_EQ(RowBytes(*plus), original);
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier, kTypistKeyDelayMs);
  EXPECT_EQ(RowBytes(*plus), original) << "nothing more to undo";
  // Ctrl+Shift+Z redoes in the same order, first the entry and then the delete.
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, kTypistKeyDelayMs);
  EXPECT_EQ(RowBytes(*plus), typed);
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, kTypistKeyDelayMs);
  EXPECT_EQ(RowBytes(*plus), deleted);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();

  // Update ends the history at the saved state, so Ctrl+Z afterwards leaves the cleared column as
  // it was saved.
  QPushButton* update = editor->Button(CFlexListDlg::kUpdate);
  QTest::mouseClick(update, Qt::LeftButton, {}, update->rect().center());
  ProcessAll();
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier, kTypistKeyDelayMs);
  EXPECT_EQ(RowBytes(*plus), deleted) << "no undo past the last Update";
}

// The window's history spans its tables: undoing a change made in another
// table shows that table with the value back, not a grid where nothing moved.
TEST_F(GridTyping, UndoOfAnotherTablesChangeShowsThatTable) {
  CFlexListDlg* editor = session->OpenRecords(kDeptWindow);
  ASSERT_NE(editor, nullptr);
  stTable_t* departments = editor->Grid()->Table();
  // The department table's row in the list, used below to check that undo selects it again.
  const int departmentRow = editor->TableList()->currentRow();
  const std::vector<uint8_t> original = RowBytes(*departments);
  ClickCell(editor->Grid(), Cell(editor, 2, ID_DEPT_PRICE));
  TypeKeys(QStringLiteral("777"));
  ASSERT_NE(RowBytes(*departments), original);

  QListWidget* tables = editor->TableList();
  // A mouse click on list row 0 shows another table, so the undo below is pressed in that table's
  // grid.
  QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, tables->visualItemRect(tables->item(0)).center());
  ProcessAll();
  ASSERT_NE(editor->Grid()->Table(), departments);
  QTest::keyClick(editor->Grid(), Qt::Key_Z, Qt::ControlModifier, kTypistKeyDelayMs);
  ProcessAll();
  EXPECT_EQ(RowBytes(*departments), original);
  EXPECT_EQ(editor->Grid()->Table(), departments) << "the undone table is on display";
  EXPECT_EQ(tables->currentRow(), departmentRow);
  // The cell must show the value now held in the table's bytes.
  EXPECT_EQ(Cell(editor, 2, ID_DEPT_PRICE).data().toString(), QString::fromStdWString(ValueAt(*departments, 2,
                                                                 FindField(*departments, ID_DEPT_PRICE))));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
}

TEST_F(GridTyping, CtrlFFindsByCodeOrTextAcrossTheTableForwardsAndBack) {
  CFlexListDlg* editor = session->OpenRecords(kPluWindow);
  ASSERT_NE(editor, nullptr);
  CEcrGrid* grid = editor->Grid();
  stTable_t* plus = grid->Table();
  // Rows 120, 870 and 990 are used, so the table needs at least 1000 records.
  ASSERT_GE(plus->nRecordCount, 1000);
  const int name = FindField(*plus, 402), code = FindField(*plus, ID_PLU_CODE);
  // Two names containing "zebra" in different case go into field 402's column, and a code goes
  // into record 870.
  SetValueAt(*plus, 120, name, L"ZEBRA CAKE");
  SetValueAt(*plus, 990, name, L"zebra cake big");
  SetValueAt(*plus, 870, code, L"98765432101");
  // The search starts from the first cell.
  ClickCell(grid, grid->model()->index(0, 0));

  // The window manager gives the focus back to the editor after the dialog.
  const auto backToEditor = [&] {
    ProcessAll();
    // Returns false if the editor never becomes active, which stops the test through ASSERT_TRUE.
    editor->activateWindow();
    return QTest::qWaitForWindowActive(editor);
  };
  const auto find = [&](const QString& text) {
    return WithModalDialog([&] { QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier); },
                           [&](QWidget* modal) {
                             auto* box = modal->findChild<QLineEdit*>();
                             ASSERT_NE(box, nullptr);
                             // Selecting all lets the typed text replace any text left from an
                             // earlier search.
                             box->selectAll();
                             // Keys are typed 30 ms apart, and Return starts the search.
                             QTest::keyClicks(box, text, {}, 30);
                             QTest::keyClick(box, Qt::Key_Return);
                           });
  };
  // "zebra" first matches ZEBRA CAKE at 120, so the match ignores case. F3 goes on to 990 and then
  // wraps to 120, and Shift+F3 goes backwards past the top to 990.
  ASSERT_TRUE(find(QStringLiteral("zebra")));
  ASSERT_TRUE(backToEditor());
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(120, name));
  QTest::keyClick(grid, Qt::Key_F3);
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(990, name));
  QTest::keyClick(grid, Qt::Key_F3);
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(120, name)) << "round to the top";
  QTest::keyClick(grid, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(990, name)) << "backwards round the top";

  ASSERT_TRUE(find(QStringLiteral("98765432101")));
  ASSERT_TRUE(backToEditor());
  // A code is found in its own column, and the grid scrolls record 870 into view.
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(870, code));
  EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex()))) << "scrolled into view";

  boxes.texts.clear();
  ASSERT_TRUE(find(QStringLiteral("NO SUCH THING")));
  ASSERT_TRUE(backToEditor());
  // A text that matches nothing gives exactly one message and leaves the current cell at 870.
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("\"NO SUCH THING\" was not found.")});
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(870, code)) << "the focus stays";
}

}  // namespace
