// The table editor's History on the demo data: the versions that Update kept,
// newest first with what each one changed, the differences of a version from
// the current file with the changed cells marked, Restore with the exact old
// bytes back in the file and in the grid, and damaged entries listed as such.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "history/History.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"
#include "main_tool/editing/HistoryDlg.h"
#include "platform/FileSystem.h"
#include "testing/qt/EditingSupport.h"

namespace {

// Window number whose records editor SetUp opens; the same number later picks that editor's data
// from the session.
constexpr int32_t kPluWindow = 18;
constexpr int kRecordTable = 1;  // the list entry DemoSession::OpenRecords selects
// Field id of the price; the helpers find its column through FindField each time rather than
// keeping a fixed column number.
constexpr uint32_t ID_PLU_PRICE1 = 410;
constexpr int kKeyDelayMs = 80;  // between two keys of a quick typist

// Each test gets its own DemoSession and the records editor it opens, so a test starts from the
// demo data with no kept version, as the first test checks.
class HistoryView : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    session = std::make_unique<DemoSession>();
    editor = session->OpenRecords(kPluWindow);
    // A fatal failure here stops the test before its body runs, so the bodies may use `editor`
    // without a check.
    ASSERT_NE(editor, nullptr);
  }
  int PriceColumn() const { return FindField(*editor->Grid()->Table(), ID_PLU_PRICE1); }
  QModelIndex PriceCell(int record) const { return editor->Grid()->model()->index(record, PriceColumn()); }
  // The displayed text, the same form in which the dialog's tables show values, so the two compare
  // as strings.
  QString GridPrice(int record) const { return PriceCell(record).data(Qt::DisplayRole).toString(); }

  // Types a price into the grid as a user does: a click on the cell, the
  // digits at a person's speed, Enter.
  void TypePrice(int record, const QString& price) {
    CEcrGrid* grid = editor->Grid();
    // A cell outside the view has no usable rectangle, so it is scrolled into view before the
    // click aims at its centre.
    grid->scrollTo(PriceCell(record));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(PriceCell(record)).center());
    QTest::qWait(300);
    // Each digit goes as a Latin-1 key to whatever has the focus, which after the click is the
    // cell's editor.
    for (const QChar digit : price) Key(digit.toLatin1());
    // Enter commits the value; ProcessAll then lets the grid finish before the caller reads it.
    Key(Qt::Key_Return);
    ProcessAll();
  }
  // Takes a char or a Qt::Key, the two kinds of key QTest::keyPress accepts.
  template <typename KeyCode>
  static void Key(KeyCode key) {
    // The assertion returns from Key only; the test goes on with the failure recorded.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyPress(QApplication::focusWidget(), key, {}, kKeyDelayMs);
    // The press may close the widget that had the focus (Enter closing the cell editor), so the
    // release goes to the focus as it is then, or nowhere if none is left.
    if (QApplication::focusWidget()) QTest::keyRelease(QApplication::focusWidget(), key);
  }
  void Click(QPushButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ProcessAll();
  }
  // Always edits record 0; each call that changes the price and updates keeps one version more,
  // which the list test counts as two after two calls.
  void SaveWithPrice(const QString& price) {
    TypePrice(0, price);
    Click(editor->Button(CFlexListDlg::kUpdate));
  }

  // Opens History with a click, hands the dialog to `act` and closes it if
  // `act` did not.
  bool WithHistory(const std::function<void(CHistoryDlg&)>& act) {
    // Returns whether a modal dialog came up at all; a disabled button yields false.
    return WithModalDialog([this] { Click(editor->Button(CFlexListDlg::kHistory)); },
                           [&act](QWidget* modal) {
                             auto* dialog = qobject_cast<CHistoryDlg*>(modal);
                             // A modal of another type fails the test but is still closed below.
                             EXPECT_NE(dialog, nullptr);
                             if (dialog) act(*dialog);
                             // Rejecting lets the modal loop end, so no dialog outlives the call;
                             // after a Restore the dialog has closed itself and is left alone.
                             if (modal->isVisible()) static_cast<QDialog*>(modal)->reject();
                           });
  }
  static QTreeWidget* Versions(CHistoryDlg& dialog) { return ControlOf<QTreeWidget>(&dialog, CHistoryDlg::kVersions); }
  // Lines of the version list: "number|action|changes".
  static QStringList ListedLines(CHistoryDlg& dialog) {
    QStringList lines;
    QTreeWidget* list = Versions(dialog);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      const QTreeWidgetItem* item = list->topLevelItem(row);
      // Joined with '|' so that a whole list compares as one string list.
      lines << item->text(CHistoryDlg::COL_NUMBER) + "|" + item->text(CHistoryDlg::COL_ACTION) + "|" +
                   item->text(CHistoryDlg::COL_CHANGES);
    }
    return lines;
  }
  static void SelectRow(CHistoryDlg& dialog, int row) {
    QTreeWidget* list = Versions(dialog);
    ASSERT_LT(row, list->topLevelItemCount());
    // A real click rather than setting the current item, so the dialog reacts to the selection as
    // it would for a user.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
    ProcessAll();
  }

  std::string DataFolder() const { return session->Work().Path("Data"); }
  std::vector<history::Version> KeptVersions() const {
    // Reads the kept versions straight from the history folder, apart from what the dialog shows.
    return history::ListVersions(platform::FromNativePath(DataFolder()), L"PLU.ECR");
  }
  // The name under which the dialog reports the changes of the record table.
  QString RecordTableName() const { return editor->TableList()->item(kRecordTable)->text(); }

  std::unique_ptr<DemoSession> session;
  // Answers every message box with Yes and records its text; a recorder made later in a test
  // answers instead while it exists, as the test with the recorder `no` relies on.
  MessageBoxRecorder boxes{MsgAnswer::Yes};
  CFlexListDlg* editor = nullptr;
};

TEST_F(HistoryView, TheButtonIsOfferedOnceTheFileHasAHistory) {
  QPushButton* history = editor->Button(CFlexListDlg::kHistory);
  ASSERT_NE(history, nullptr);
  EXPECT_TRUE(history->isVisible());
  EXPECT_EQ(history->text(), QStringLiteral("History…"));
  EXPECT_FALSE(history->isEnabled()) << "no version kept yet";
  EXPECT_FALSE(WithHistory([](CHistoryDlg&) {})) << "a disabled button opens nothing";

  // One Update keeps the first version and enables the button.
  SaveWithPrice(QStringLiteral("1234"));
  EXPECT_TRUE(history->isEnabled());
}

TEST_F(HistoryView, TheListShowsEachVersionNewestFirstWithWhatReplacingItChanged) {
  SaveWithPrice(QStringLiteral("1234"));
  SaveWithPrice(QStringLiteral("5678"));
  // Checked on disk first, so a wrong list below points at the dialog and not at Update.
  ASSERT_EQ(KeptVersions().size(), 2u);
  QStringList lines;
  EXPECT_TRUE(WithHistory([&lines](CHistoryDlg& dialog) { lines = ListedLines(dialog); }));
  // Each version differs from what replaced it only in record 0's price, hence one record changed
  // on both lines.
  const QString changed = RecordTableName() + QStringLiteral(": 1 record changed");
  EXPECT_EQ(lines, QStringList({"2|update|" + changed, "1|update|" + changed}));
}

TEST_F(HistoryView, SelectingAVersionMarksTheCellsThatDifferFromTheCurrentFile) {
  const QString original = GridPrice(0);
  SaveWithPrice(QStringLiteral("1234"));
  const QString saved = GridPrice(0);
  // If the demo price were already 1234 the save would change nothing and there would be no
  // difference to show.
  ASSERT_NE(saved, original);
  const int priceColumn = PriceColumn();
  EXPECT_TRUE(WithHistory([&](CHistoryDlg& dialog) {
    // After one save the only version is row 0, the file before that save.
    SelectRow(dialog, 0);
    auto* differences = ControlOf<QTableWidget>(&dialog, CHistoryDlg::kDifferences);
    ASSERT_EQ(differences->rowCount(), 1);
    // Record 0 of the grid is shown as 1.
    EXPECT_EQ(differences->item(0, CHistoryDlg::DIFF_RECORD)->text(), QStringLiteral("1"));
    EXPECT_EQ(differences->item(0, CHistoryDlg::DIFF_VERSION)->text(), original);
    EXPECT_EQ(differences->item(0, CHistoryDlg::DIFF_CURRENT)->text(), saved);

    auto* tables = ControlOf<QComboBox>(&dialog, CHistoryDlg::kTables);
    // Only the record table changed, so it is the only one offered.
    ASSERT_EQ(tables->count(), 1);
    EXPECT_EQ(tables->currentText(), RecordTableName());
    auto* records = ControlOf<QTableWidget>(&dialog, CHistoryDlg::kChangedRecords);
    ASSERT_EQ(records->rowCount(), 1);
    EXPECT_EQ(records->verticalHeaderItem(0)->text(), QStringLiteral("1"));
    // Of all columns of the changed record, only the price column carries the changed-cell colour.
    for (int column = 0; column < records->columnCount(); ++column) {
      const bool marked = records->item(0, column)->background().color() == CHistoryDlg::ChangedCellColour();
      EXPECT_EQ(marked, column == priceColumn) << "column " << column;
    }
    // The changed-records table shows the version's value, not the current one.
    EXPECT_EQ(records->item(0, priceColumn)->text(), original);
    EXPECT_EQ(records->horizontalHeaderItem(priceColumn)->text(),
              editor->Grid()->model()->headerData(priceColumn, Qt::Horizontal).toString());
    EXPECT_TRUE(ControlOf<QPushButton>(&dialog, CHistoryDlg::kRestore)->isEnabled());
  }));
  EXPECT_EQ(GridPrice(0), saved) << "comparing leaves the editor's values alone";
}

TEST_F(HistoryView, RestorePutsTheOldBytesBackAndTheGridShowsThem) {
  const std::string original = session->DataFile("PLU.ECR");
  const QString originalPrice = GridPrice(0);
  SaveWithPrice(QStringLiteral("1234"));
  SaveWithPrice(QStringLiteral("5678"));
  const std::string replaced = session->DataFile("PLU.ECR");
  // The two Updates recorded their messages too; only the restore's count below.
  boxes.texts.clear();
  EXPECT_TRUE(WithHistory([this](CHistoryDlg& dialog) {
    SelectRow(dialog, 1);  // version 1, the file before the first Update
    // The confirmation that follows is answered Yes by `boxes`.
    Click(ControlOf<QPushButton>(&dialog, CHistoryDlg::kRestore));
    EXPECT_FALSE(dialog.isVisible()) << "the dialog closes after a restore";
  }));
  // Exactly one box: the confirmation, with no further message after the restore.
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Put version 1 of PLU.ECR ("))) << boxes.texts[0].toStdString();
  EXPECT_EQ(session->DataFile("PLU.ECR"), original);
  EXPECT_EQ(GridPrice(0), originalPrice);
  // The grid was loaded from the restored file, so it holds nothing to save.
  EXPECT_FALSE(editor->HasUnsavedChanges());
  const std::vector<history::Version> versions = KeptVersions();
  // Two Updates and the restore, which kept the file it replaced as a third version with the
  // action restore.
  ASSERT_EQ(versions.size(), 3u);
  EXPECT_EQ(versions.back().strAction, L"restore");
  std::vector<uint8_t> kept;
  ASSERT_TRUE(history::ReadVersion(versions.back(), kept));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), replaced) << "the replaced file went into the history first";
}

TEST_F(HistoryView, UnsavedEditsSurviveLookingAtVersionsAndRestoreAsksAboutThem) {
  SaveWithPrice(QStringLiteral("1234"));
  const std::string saved = session->DataFile("PLU.ECR");
  // An edit left unsaved, on top of the saved 1234.
  TypePrice(0, QStringLiteral("999"));
  const QString edited = GridPrice(0);
  ASSERT_TRUE(editor->HasUnsavedChanges());
  // The change count and the raw row bytes, to show afterwards that looking at versions touched
  // neither.
  const int changes = session->Data(kPluWindow)->m_nChanges;
  const std::vector<uint8_t> rows = RowBytes(*editor->Grid()->Table());
  // Answers No to the question about losing unsaved changes, so nothing is restored.
  MessageBoxRecorder no(MsgAnswer::No);
  EXPECT_TRUE(WithHistory([this](CHistoryDlg& dialog) {
    SelectRow(dialog, 0);
    Click(ControlOf<QPushButton>(&dialog, CHistoryDlg::kRestore));
    EXPECT_TRUE(dialog.isVisible()) << "No keeps the dialog";
  }));
  ASSERT_EQ(no.texts.size(), 1);
  EXPECT_TRUE(no.texts[0].startsWith(QStringLiteral("The changes to PLU.ECR that are not saved will be lost.\n")))
      << no.texts[0].toStdString();
  // Neither the file nor the grid moved, and the edit is still pending.
  EXPECT_EQ(session->DataFile("PLU.ECR"), saved);
  EXPECT_EQ(GridPrice(0), edited);
  EXPECT_EQ(RowBytes(*editor->Grid()->Table()), rows) << "the compared files left no trace in the rows";
  EXPECT_EQ(session->Data(kPluWindow)->m_nChanges, changes);
  EXPECT_TRUE(editor->HasUnsavedChanges());
}

// Esc leaves the dialog as Close does: nothing restored, the editor still
// open on its rows, and no question from the editor behind it.
TEST_F(HistoryView, EscClosesTheDialogAndRestoresNothing) {
  SaveWithPrice(QStringLiteral("1234"));
  const std::string saved = session->DataFile("PLU.ECR");
  const QString price = GridPrice(0);
  // Drops the Update's messages so that any box raised by Esc would show.
  boxes.texts.clear();
  EXPECT_TRUE(WithHistory([](CHistoryDlg& dialog) {
    SelectRow(dialog, 0);
    // Esc goes to the widget with the focus, as a key press would; the dialog itself stands in
    // when none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Escape);
    ProcessAll();
    EXPECT_FALSE(dialog.isVisible());
  }));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
  EXPECT_EQ(session->DataFile("PLU.ECR"), saved);
  // Still only the version the Update kept.
  EXPECT_EQ(KeptVersions().size(), 1u) << "no restore kept another version";
  // The editor is still the current window, not replaced by another.
  EXPECT_EQ(session->App().CurrentWindow(), editor);
  EXPECT_EQ(GridPrice(0), price);
}

TEST_F(HistoryView, DamagedEntriesAreListedAsDamagedAndCannotBeRestored) {
  SaveWithPrice(QStringLiteral("1234"));
  // Appends a line that does not parse as an index entry to the history's index file.
  session->Work().Write("Data/History/PLU.ECR/versions.lst",
                        session->Work().Folder().Read("Data/History/PLU.ECR/versions.lst") + "not\tan index line\n");
  // A file in the history folder that the index does not name.
  session->Work().Write("Data/History/PLU.ECR/stray.bin", "something else");
  QStringList lines;
  EXPECT_TRUE(WithHistory([&lines](CHistoryDlg& dialog) {
    lines = ListedLines(dialog);
    QTreeWidget* list = Versions(dialog);
    // Only damaged rows are selected; for each, Restore must be disabled and the note must say
    // why.
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      if (list->topLevelItem(row)->text(CHistoryDlg::COL_ACTION) != QStringLiteral("damaged")) continue;
      SelectRow(dialog, row);
      EXPECT_FALSE(ControlOf<QPushButton>(&dialog, CHistoryDlg::kRestore)->isEnabled()) << row;
      EXPECT_TRUE(ControlOf<QLabel>(&dialog, CHistoryDlg::kNote)->text().contains(QStringLiteral("damaged")));
    }
  }));
  // The one real version and the two damaged entries; only membership is checked below, not the
  // order.
  ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
  // A damaged entry has no version number and shows '?' in its place.
  EXPECT_TRUE(lines.contains(QStringLiteral("?|damaged|unreadable index line"))) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("?|damaged|not a kept version: stray.bin"))) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("1|update|" + RecordTableName() + QStringLiteral(": 1 record changed")))
      << lines.join('\n').toStdString();
}

}  // namespace
