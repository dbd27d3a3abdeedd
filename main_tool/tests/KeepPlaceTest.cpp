// The PLU table scrolled to the middle of its 1000 records: after Sort,
// Update, Import CSV and a record card edit the grid shows the same place,
// the focus on the same cell and the scroll bars where they were; after
// Sort and Update a record that moved keeps the focus and its place on
// screen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "main_tool/editing/CardDlg.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"
#include "main_tool/widgets/ControlId.h"
#include "testing/qt/EditingSupport.h"

namespace {

constexpr int32_t kPluWindow = 18;
constexpr uint32_t ID_PLU_CODE = 401, ID_PLU_PRICE1 = 410, ID_PLU_LINK_DEPT = 403;
constexpr int kMiddleTop = 495;  // first row shown, half way down
constexpr int kLeft = 3;         // first column shown

class KeepPlace : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    session = std::make_unique<DemoSession>();
    editor = session->OpenRecords(kPluWindow);
    ASSERT_NE(editor, nullptr);
    grid = editor->Grid();
    ASSERT_EQ(grid->model()->rowCount(), 1000);
  }

  // Drags the scroll bars to the middle of the table and a few columns to
  // the right, and clicks the cell of `record` in the column shown in the
  // middle of the grid.
  QModelIndex ScrollToMiddleAndClick(int record) {
    grid->verticalScrollBar()->setValue(kMiddleTop);
    grid->horizontalScrollBar()->setValue(kLeft);
    const QModelIndex cell = grid->model()->index(record, grid->columnAt(grid->viewport()->width() / 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ProcessAll();
    EXPECT_EQ(grid->currentIndex(), cell);
    EXPECT_EQ(grid->verticalScrollBar()->value(), kMiddleTop) << "the cell was on display";
    return cell;
  }
  void Press(const CControlDef& button) {
    QPushButton* pushButton = editor->Button(button);
    QTest::mouseClick(pushButton, Qt::LeftButton, {}, pushButton->rect().center());
    ProcessAll();
  }
  void ExpectPlace(const QModelIndex& cell, int top) {
    EXPECT_EQ(grid->currentIndex().row(), cell.row());
    EXPECT_EQ(grid->currentIndex().column(), cell.column());
    EXPECT_EQ(grid->verticalScrollBar()->value(), top);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), kLeft);
  }
  // Gives the empty record `record` a code above all others, so that a sort
  // moves it to the end of the PLUs; returns where it goes.
  int GiveTheLastCode(int record) {
    int plus = 0;
    while (!CellOf(editor, plus, ID_PLU_CODE).data().toString().remove(QLatin1Char('0')).isEmpty()) ++plus;
    ClickCell(grid, CellOf(editor, record, ID_PLU_CODE));
    TypeKeys(QStringLiteral("99999"));
    EXPECT_EQ(CellOf(editor, record, ID_PLU_CODE).data().toString(), QStringLiteral("00000000099999"));
    return plus;
  }
  // Sort and Update sort the PLUs by code: the record moves up, the focus
  // goes with it and the view scrolls along, so that the record stays where
  // it was on screen.
  void ExpectTheMovedRecordKeptInPlace(const CControlDef& button) {
    const int moved = kMiddleTop + 10;
    const int sorted = GiveTheLastCode(moved);
    ASSERT_LT(sorted, moved);
    const QModelIndex cell = ScrollToMiddleAndClick(moved);
    const int onScreen = grid->rowViewportPosition(moved);
    Press(button);
    EXPECT_EQ(CellOf(editor, sorted, ID_PLU_CODE).data().toString(), QStringLiteral("00000000099999"));
    ExpectPlace(grid->model()->index(sorted, cell.column()), kMiddleTop + sorted - moved);
    EXPECT_EQ(grid->rowViewportPosition(sorted), onScreen);
  }

  std::unique_ptr<DemoSession> session;
  MessageBoxRecorder boxes{MsgAnswer::Ok};
  CFlexListDlg* editor = nullptr;
  CEcrGrid* grid = nullptr;
};

TEST_F(KeepPlace, SortKeepsTheFocusRecordWhereItWasOnScreen) {
  ExpectTheMovedRecordKeptInPlace(CFlexListDlg::kSort);
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(KeepPlace, UpdateKeepsTheFocusRecordWhereItWasOnScreen) {
  ExpectTheMovedRecordKeptInPlace(CFlexListDlg::kUpdate);
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Update Success")});
}

TEST_F(KeepPlace, SortAndUpdateLeaveAnUnmovedRecordAndTheViewAlone) {
  for (const CControlDef* button : {&CFlexListDlg::kSort, &CFlexListDlg::kUpdate}) {
    SCOPED_TRACE(button->id);
    const QModelIndex cell = ScrollToMiddleAndClick(kMiddleTop + 7);
    Press(*button);
    ExpectPlace(cell, kMiddleTop);
  }
}

TEST_F(KeepPlace, ImportCsvKeepsTheFocusCellAndTheScrollPosition) {
  const QString file = QString::fromStdString(session->Work().Path("plus.csv"));
  SetFileChooserHook([&](const FileDialogRequest&) { return file; });
  Press(CFlexListDlg::kDump);
  const QString price = CellOf(editor, 0, ID_PLU_PRICE1).data().toString();
  ClickCell(grid, CellOf(editor, 0, ID_PLU_PRICE1));
  TypeKeys(QStringLiteral("4321"));
  ASSERT_EQ(CellOf(editor, 0, ID_PLU_PRICE1).data().toString(), QStringLiteral("4321"));
  const QModelIndex cell = ScrollToMiddleAndClick(kMiddleTop + 12);
  Press(CFlexListDlg::kImportCsv);
  SetFileChooserHook(nullptr);
  EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("Success"), QStringLiteral("Success")}));
  EXPECT_EQ(CellOf(editor, 0, ID_PLU_PRICE1).data().toString(), price) << "the import was shown";
  ExpectPlace(cell, kMiddleTop);
}

TEST_F(KeepPlace, ARecordCardEditKeepsTheFocusCellAndTheScrollPosition) {
  const QModelIndex clicked = ScrollToMiddleAndClick(kMiddleTop + 3);
  const int record = kMiddleTop + 8;
  const int linkDept = FindField(*grid->Table(), ID_PLU_LINK_DEPT);
  const QString before = CellOf(editor, record, ID_PLU_LINK_DEPT).data().toString();
  QHeaderView* rows = grid->verticalHeader();
  const bool opened = WithModalDialog(
      [&] {
        QTest::mouseClick(rows->viewport(), Qt::RightButton, {}, QPoint(5, rows->sectionViewportPosition(record) + 3));
      },
      [&](QWidget* modal) {
        auto* card = qobject_cast<CCardDlg*>(modal);
        ASSERT_NE(card, nullptr);
        int row = 0;
        while (row < CCardDlg::kRowsPerPage && card->FieldOfRow(row) != linkDept) ++row;
        auto* list = qobject_cast<QComboBox*>(FindControl(card, CCardDlg::IDC_FIRST_LIST + row));
        ASSERT_NE(list, nullptr);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down, {}, kTypistKeyDelayMs);
        QPushButton* close = ControlOf<QPushButton>(card, CCardDlg::kClose);
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
      });
  ASSERT_TRUE(opened);
  ProcessAll();
  EXPECT_NE(CellOf(editor, record, ID_PLU_LINK_DEPT).data().toString(), before) << "the card's change is shown";
  // The right click on the row header put the focus on the card's record.
  ExpectPlace(grid->model()->index(record, clicked.column()), kMiddleTop);
}

}  // namespace
