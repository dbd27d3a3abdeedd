// The editing history counts its own changes: undoing every step since the
// last save leaves nothing unsaved, and a redo makes the change unsaved again.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/EditHistory.h"
#include "main_tool/editing/FlexListDlg.h"
#include "testing/qt/EditingSupport.h"

namespace {

constexpr int32_t kPluWindow = 18, kDeptWindow = 17;
constexpr uint32_t ID_PLU_PRICE1 = 410;

stTable_t& OneByteTable(CTestData& data) {
  return data.AddTable({1, L"T", 2, -1, 0}, {{L"A", 10, FT_U8 | FT_EDITABLE, 3, INPUT_EDIT, CHECK_RANGE, 0, 255, 0, {}}});
}

// A change of one byte as an entry makes it: the byte and the owner's count.
void Enter(stTable_t& table, CTestData& data, uint8_t value) {
  table.pRows[0] = value;
  ++data.m_nChanges;
}

TEST(EditHistory, UndoingEveryStepTakesBackTheChangesItCounted) {
  CTestData data;
  stTable_t& table = OneByteTable(data);
  CEditHistory history;
  for (const uint8_t value : {5, 6}) {
    history.Begin(&table);
    Enter(table, data, value);
    history.End();
  }
  ASSERT_EQ(data.m_nChanges, 2);
  history.Undo();
  EXPECT_EQ(data.m_nChanges, 1);
  history.Undo();
  EXPECT_EQ(data.m_nChanges, 0) << "back at the saved rows";
  EXPECT_EQ(table.pRows[0], 0);
  history.Redo();
  EXPECT_EQ(data.m_nChanges, 1);
  EXPECT_EQ(table.pRows[0], 5);
}

TEST(EditHistory, AnEntryOfTheValueThereIsNeitherAStepNorAChange) {
  CTestData data;
  stTable_t& table = OneByteTable(data);
  CEditHistory history;
  history.Begin(&table);
  Enter(table, data, 0);
  history.End();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(data.m_nChanges, 0);
}

TEST(EditHistory, ChangesOutsideTheHistoryStayUnsavedAfterUndo) {
  CTestData data;
  stTable_t& table = OneByteTable(data);
  data.m_nChanges = 1;  // say, rows sorted
  CEditHistory history;
  history.Begin(&table);
  Enter(table, data, 9);
  history.End();
  history.Undo();
  EXPECT_EQ(data.m_nChanges, 1);
}

// In the editor: an entry undone is no unsaved work (no asterisk, no
// question on leaving); redone, it is again.
TEST(EditHistory, TheEditorAsksToSaveOnlyWhenTheRowsDifferFromTheFile) {
  EnsureQApplication();
  DemoSession session;
  MessageBoxRecorder boxes(MsgAnswer::Cancel);
  CFlexListDlg* editor = session.Open(kPluWindow);
  ASSERT_NE(editor, nullptr);
  editor->TableList()->setCurrentRow(1);
  editor->show();
  editor->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
  CEcrGrid* grid = editor->Grid();
  const QModelIndex price = grid->model()->index(4, FindField(*grid->Table(), ID_PLU_PRICE1));
  const QString stored = price.data().toString();
  const auto unsavedMarks = [&] {
    return static_cast<int>(editor->windowTitle().endsWith(QStringLiteral(" *"))) +
           static_cast<int>(editor->TableList()->currentItem()->text().endsWith(QStringLiteral(" *")));
  };

  grid->scrollTo(price);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(price).center());
  QTest::keyClicks(grid, stored == QStringLiteral("123") ? QStringLiteral("124") : QStringLiteral("123"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ProcessAll();
  ASSERT_NE(price.data().toString(), stored);
  EXPECT_EQ(unsavedMarks(), 2);

  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(price.data().toString(), stored);
  EXPECT_EQ(unsavedMarks(), 0);
  EXPECT_TRUE(editor->ConfirmLeave());
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();

  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(price.data().toString(), stored);
  EXPECT_EQ(unsavedMarks(), 2);
  EXPECT_FALSE(editor->ConfirmLeave()) << "Cancel keeps the editor";
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Save changes to PLU.ECR?")});

  // Leave without the change for the session's end.
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  session.App().ShowWindow(kDeptWindow);
  ProcessAll();
}

}  // namespace
