// The report viewer's choice of days, as a user makes it: dates typed into
// the two date boxes shrink the table list to the reports of those days, and
// unticking "From" brings the whole list back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <ctime>

#include "main_tool/editing/DateFilter.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"
#include "testing/FileTimes.h"
#include "testing/qt/EditingSupport.h"

namespace {

// Reads each row's text from top to bottom, so a whole list can be compared with one expected
// QStringList in a single check.
QStringList Entries(const QListWidget* list) {
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
  return texts;
}

// The entries of the whole list that are among `wanted`, in the list's order
// (the folder's, which the test does not choose).
QStringList Among(const QStringList& everything, const QStringList& wanted) {
  // Only membership in `wanted` is tested, so the result keeps the order of `everything`, whatever
  // order `wanted` has and however often an entry appears in it.
  QStringList kept;
  for (const QString& entry : everything)
    if (wanted.contains(entry)) kept << entry;
  return kept;
}

// Types a date into the box as a user does: the whole text replaced.
void TypeDate(QDateEdit* edit, const QString& text) {
  edit->setFocus();
  // Ctrl+A selects the box's whole text, so the typed keys replace it rather than being inserted
  // into the old date.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text, Qt::NoModifier, 20);
  // Tab leaves the box, as a user finishing the entry would. ProcessAll then runs the events this
  // causes before the caller checks the list.
  QTest::keyClick(edit, Qt::Key_Tab);
  ProcessAll();
}

class ReportViewerDays : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    session = std::make_unique<DemoSession>("", "[24]\n10=" + CaptionLine("Dates from") + "\n");
    // Three reports stamped with their month and day, two with hour and minute only.
    const std::pair<const char*, int> files[] = {{"FINC12011200.CSV", 12},
                                                 {"HOUR1200.CSV", 5},
                                                 {"FINC12101200.CSV", 12},
                                                 {"ALPL1300.CSV", 12},
                                                 {"DPCS12111200.CSV", 12}};
    // The expectations below show how each report is dated. A name that carries month and day is
    // dated by the name, so FINC12101200 counts as 12-10 even though its file time is the 12th. A
    // name with only hour and minute uses the file time set here, so HOUR1200 falls on the 5th and
    // ALPL1300 on the 12th.
    for (const auto& [name, fileDay] : files) {
      session->Work().Write(std::string("Data/") + name, "\xFF\xFE\"1\"\r\n");
      ASSERT_TRUE(SetFileTime(session->Work().Path(std::string("Data/") + name), LocalTime(2026, 12, fileDay, 12)));
    }
  }
  // The session is dropped here, before the members are destroyed. Members are destroyed in
  // reverse order, so without this the session would outlive the `boxes` recorder.
  void TearDown() override { session.reset(); }

  std::unique_ptr<DemoSession> session;
  MessageBoxRecorder boxes{MsgAnswer::Ok};
};

TEST_F(ReportViewerDays, TypedDatesShrinkTheListAndUntickingRestoresIt) {
  CFlexListDlg* viewer = session->Open(24);
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
  CDateFilter* filter = viewer->DateFilter();
  ASSERT_NE(filter, nullptr);
  QListWidget* list = viewer->TableList();
  // The unfiltered list is kept to build every later expectation and to compare against after
  // unticking.
  const QStringList everything = Entries(list);
  ASSERT_EQ(everything.size(), 5);
  EXPECT_FALSE(filter->FromBox()->isChecked()) << "every day at first";
  EXPECT_EQ(filter->FromBox()->text(), QStringLiteral("Dates from")) << "the caption file's text";
  EXPECT_EQ(filter->ToLabel()->text(), QStringLiteral("To")) << "no caption: the built-in text";
  EXPECT_LE(filter->geometry().bottom(), list->geometry().top()) << "above the list";
  for (int row = 0; row < list->count(); ++row)
    EXPECT_GT(list->visualItemRect(list->item(row)).width(), list->fontMetrics().horizontalAdvance(everything[row]))
        << "every caption fits its item: " << everything[row].toStdString();

  TypeDate(filter->FromDate(), QStringLiteral("2026-12-05"));
  EXPECT_TRUE(filter->FromBox()->isChecked()) << "a typed date ticks the choice";
  TypeDate(filter->ToDate(), QStringLiteral("2026-12-10"));
  EXPECT_EQ(filter->FromDate()->date(), QDate(2026, 12, 5));
  EXPECT_EQ(filter->ToDate()->date(), QDate(2026, 12, 10));
  // Worked case for 12-05 to 12-10. HOURLY 1200 (file time the 5th) and FINANCIAL 12101200 (name
  // 12-10) are inside the range. ALL PLU 1300 (the 12th), FINC12011200 (12-01) and DPCS12111200
  // (12-11) are outside it.
  const QStringList fifthToTenth = Among(everything, {QStringLiteral("HOURLY 1200"), QStringLiteral("FINANCIAL 12101200")});
  EXPECT_EQ(Entries(list), fifthToTenth);
  ASSERT_EQ(list->currentRow(), 0);
  EXPECT_EQ(QString::fromWCharArray(viewer->Grid()->Table()->szCaption), fifthToTenth.front())
      << "the grid shows the selected table";

  list->setCurrentRow(1);
  // Moving To to the 12th adds ALL PLU 1300 and DPCS12111200 (12-11). FINC12011200 stays out
  // because 12-01 is before the 5th.
  TypeDate(filter->ToDate(), QStringLiteral("2026-12-12"));
  EXPECT_EQ(Entries(list), Among(everything, fifthToTenth + QStringList{QStringLiteral("ALL PLU 1300"),
                                                                       QStringLiteral("DEPT/PLU CLERK SALES 12111200")}));
  EXPECT_EQ(list->currentItem()->text(), fifthToTenth.back()) << "the selection stays";
  EXPECT_EQ(QString::fromWCharArray(viewer->Grid()->Table()->szCaption), fifthToTenth.back());

  // A From date after the To date leaves no day, so the list and the grid both become empty.
  TypeDate(filter->FromDate(), QStringLiteral("2026-12-13"));
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(viewer->Grid()->model()->rowCount(), 0) << "no table of those days";

  // Clicks 5 px from the left edge at half height, so the click lands on the check box and not
  // outside its text.
  QTest::mouseClick(filter->FromBox(), Qt::LeftButton, {}, QPoint(5, filter->FromBox()->height() / 2));
  ProcessAll();
  EXPECT_FALSE(filter->FromBox()->isChecked());
  // After unticking, the list returns to all five entries in the order first captured, not in the
  // filtered order.
  EXPECT_EQ(Entries(list), everything) << "the whole list in its order";
  EXPECT_GT(viewer->Grid()->model()->rowCount(), 0);
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ReportViewerDays, OnlyTheReportViewerHasIt) {
  // Window 18 opens a table editor that has no date filter, unlike window 24's report viewer.
  CFlexListDlg* editor = session->Open(18);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->DateFilter(), nullptr);
}

}  // namespace
