// The report conversion dialog on a data folder of report files: the rows
// with their names and output times, checking rows, converting, the log, the
// failure message and the reload of the CSV report store.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <map>
#include <regex>

#include "DemoReports.h"
#include "common/CaptionCell.h"
#include "history/History.h"
#include "main_tool/front_ends/ConvraDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "main_tool/shell/SelectDlg.h"
#include "main_tool/widgets/UmEvents.h"
#include "model_library/reports/ReportEcr.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "testing/qt/EditingSupport.h"
#include "testing/qt/QtTestSupport.h"

namespace {

// Stands in for the shell: keeps the reloads the dialog asks for.
class ReloadRecorder : public QObject {
 public:
  std::vector<std::pair<int32_t, int32_t>> reloads;

 protected:
  // Reload events reach the recorder through event(). Only those that cast to a reload event are
  // kept, as (kind, number) pairs, and every event still goes on to QObject.
  bool event(QEvent* event) override {
    if (const auto* reload = UmEventCast<CReloadDataEvent>(event))
      reloads.push_back({reload->Kind(), reload->Number()});
    return QObject::event(event);
  }
};

// Captions given to the dialog: window 3's numbers and the table captions.
class FixedCaptions : public CCaptionManagerBase {
 public:
  // Captions are keyed by (window, number). GetCaption returns null for any pair never set, so the
  // dialog has to fall back to its own texts.
  void Set(int32_t window, int32_t number, const std::wstring& text) { m_captions[{window, number}].text = text; }
  int OpenCaptionFile(const wchar_t*, const wchar_t*, const wchar_t*) override { return 1; }
  void FlushCaptions() override {}
  S_ECR_CAP* GetCaption(int32_t window, int32_t caption) override {
    auto found = m_captions.find({window, caption});
    return found == m_captions.end() ? nullptr : &found->second;
  }
  void SetCaption(int32_t, int32_t, const S_ECR_CAP*) override {}
  int LoadCharTable(const wchar_t*, const wchar_t*) override { return 0; }
  void ClearCharTable() override {}
  void EcrToText(const std::string&, std::wstring&) override {}
  void TextToEcr(const std::wstring&, std::string&) override {}

 private:
  std::map<std::pair<int32_t, int32_t>, S_ECR_CAP> m_captions;
};

// The dialog's controls as a user meets them.
QTreeWidget* List(const CConvraDlg& dialog) { return ControlOf<QTreeWidget>(&dialog, CConvraDlg::kReportList); }
QPushButton* Button(const CConvraDlg& dialog, const CControlDef& def) { return ControlOf<QPushButton>(&dialog, def); }
// Only the name and output-time columns (0 and 1) are read here; tests read the converted mark in
// column 2 directly.
QStringList Row(const CConvraDlg& dialog, int row) {
  const QTreeWidgetItem* item = List(dialog)->topLevelItem(row);
  return {item->text(0), item->text(1)};
}
QStringList LogLines(const CConvraDlg& dialog) {
  return ControlOf<QPlainTextEdit>(&dialog, CConvraDlg::kLog)
      ->toPlainText()
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
void Click(const CConvraDlg& dialog, const CControlDef& def) { QTest::mouseClick(Button(dialog, def), Qt::LeftButton); }
// Clicks the check box of a row where the user sees it.
void ClickCheckBox(const CConvraDlg& dialog, int row) {
  QTreeWidget* list = List(dialog);
  const QRect cell = list->visualItemRect(list->topLevelItem(row));
  const int indicator = list->style()->pixelMetric(QStyle::PM_IndicatorWidth);
  // The click lands half the indicator width plus 3 pixels in from the row's left edge, at its
  // vertical middle, where the check box of column 0 is drawn. With a 13-pixel indicator, for
  // example, that is x = left + 9.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + indicator / 2 + 3, cell.center().y()));
}

class ConvraDialog : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    // Every test copies its reports from the demo folder, so they are written before any test body
    // runs.
    ASSERT_TRUE(WriteDemoReports(demo.WPath()));
  }

  // A report of the demo folder under another name in the data folder.
  void AddReport(const std::string& demoName, const std::string& name) {
    // copy_file fails when the target exists, so a test can add each data-folder name only once.
    std::filesystem::copy_file(demo.File(demoName), data.File(name));
  }

  CScreenContext Context() {
    CScreenContext context;
    context.pShell = &shell;
    // captions stays null unless a test sets it; tests that leave it null expect the dialog's
    // built-in texts, such as "ReportName".
    context.pCaptions = captions;
    context.strDataPath = data.WPath();
    return context;
  }
  std::unique_ptr<CConvraDlg> Open() {
    // The store starts empty. The dialog gets the data folder through the context, and the
    // kept-version test later finds the store pointed at that folder.
    auto dialog = std::make_unique<CConvraDlg>(Context(), &store, nullptr);
    dialog->show();
    return dialog;
  }
  // The reloads asked for so far, as window numbers.
  std::vector<int32_t> Reloads() {
    // Reload requests arrive as events, so the queue is drained first. A reload of any kind other
    // than by window number shows as -1, so an expectation of {24} also catches reloads of another
    // kind.
    ProcessAll();
    std::vector<int32_t> windows;
    for (const auto& [kind, number] : shell.reloads)
      windows.push_back(kind == CReloadDataEvent::ByWindowNumber ? number : -1);
    return windows;
  }

  std::string Path(const std::string& name) const { return data.File(name); }

  TempFolder demo, data;
  CReportEcr store;
  FixedCaptions* captions = nullptr;
  // Its address is the context's shell, so the reloads the dialog asks of the shell land in its
  // list.
  ReloadRecorder shell;
};

TEST_F(ConvraDialog, ListsEachReportWithItsNameAndOutputTime) {
  AddReport("EJ1830.ECR", "EJ091215.ecr");
  AddReport("FINC1830.ECR", "FINC1530.ecr");
  auto dialog = Open();
  // FINANCIAL comes before REALTIME EJ although the EJ file was added first. The time column comes
  // from the file name: FINC1530 shows 15:30 and EJ091215 shows 09/12/15.
  ASSERT_EQ(2, List(*dialog)->topLevelItemCount());
  EXPECT_EQ(QStringList({"FINANCIAL", "15:30"}), Row(*dialog, 0));
  EXPECT_EQ(QStringList({"REALTIME EJ", "09/12/15"}), Row(*dialog, 1));
  EXPECT_EQ(Qt::Unchecked, List(*dialog)->topLevelItem(0)->checkState(0));
  EXPECT_TRUE(Button(*dialog, CConvraDlg::kConvertStart)->isEnabled());
  EXPECT_EQ(QStringLiteral("Report Convert"), dialog->windowTitle());
  EXPECT_EQ(QStringLiteral("ReportName"), List(*dialog)->headerItem()->text(0));
  EXPECT_EQ(QStringLiteral("OutPutTime"), List(*dialog)->headerItem()->text(1));
}

TEST_F(ConvraDialog, NamesComeFromTheCaptionsWhenTheyHaveThem) {
  FixedCaptions fixed;
  // The report name is keyed by the table's uId in the table-caption window; window 3's numbers 7
  // and 8 name the two header columns.
  fixed.Set(WND_TABLE_CAPTIONS, store.GetTable(RK_FINANCIAL)->uId, L"Day takings");
  fixed.Set(3, 7, L"Report");
  fixed.Set(3, 8, L"Time");
  captions = &fixed;
  // The report names come from the caption manager the model library uses.
  CCaptionManagerBase* cell = &fixed;
  // SetCaptionCell takes the address of a pointer variable, so cell must outlive every use until
  // it is reset to null at the end.
  SetCaptionCell(&cell);
  AddReport("FINC1830.ECR", "FINC1530.ecr");
  auto dialog = Open();
  EXPECT_EQ(QStringList({"Day takings", "15:30"}), Row(*dialog, 0));
  EXPECT_EQ(QStringLiteral("Report"), List(*dialog)->headerItem()->text(0));
  EXPECT_EQ(QStringLiteral("Time"), List(*dialog)->headerItem()->text(1));
  SetCaptionCell(nullptr);
}

TEST_F(ConvraDialog, ConvertsTheCheckedRowsAndLogsEach) {
  AddReport("FINC1830.ECR", "FINC1530.ecr");
  AddReport("ALPL1830.ECR", "ALPL1530.ecr");
  AddReport("EJ1830.ECR", "EJ091215.ecr");
  auto dialog = Open();
  ClickCheckBox(*dialog, 0);
  ClickCheckBox(*dialog, 2);
  Click(*dialog, CConvraDlg::kConvertStart);
  // Only the checked rows 0 and 2 are converted, in row order, and each logs a Start line with its
  // path followed by an End line.
  EXPECT_EQ(QStringList({"[Start]:" + QString::fromStdString(Path("FINC1530.ecr")), "[End  ]:Convert Success",
                         "[Start]:" + QString::fromStdString(Path("EJ091215.ecr")), "[End  ]:Convert Success"}),
            LogLines(*dialog));
  EXPECT_TRUE(data.Exists("FINC1530.CSV"));
  EXPECT_TRUE(data.Exists("EJ091215.CSV"));
  EXPECT_FALSE(data.Exists("ALPL1530.CSV"));
  // One reload of window 24 follows the whole run, not one per report.
  EXPECT_EQ(std::vector<int32_t>({24}), Reloads());
  for (const CControlDef& def :
       {CConvraDlg::kConvertStart, CConvraDlg::kClose, CConvraDlg::kCheckAll, CConvraDlg::kUnCheckAll})
    EXPECT_TRUE(Button(*dialog, def)->isEnabled()) << def.text;
}

TEST_F(ConvraDialog, AConversionKeepsTheCsvFileItReplaces) {
  AddReport("FINC1830.ECR", "FINC1530.ecr");
  data.Write("FINC1530.CSV", "yesterday's conversion");
  auto dialog = Open();
  ClickCheckBox(*dialog, 0);
  Click(*dialog, CConvraDlg::kConvertStart);
  EXPECT_EQ(QStringLiteral("[End  ]:Convert Success"), LogLines(*dialog).value(1));
  // The replaced CSV is kept as a single history version tagged "convert" that holds its old
  // bytes.
  const auto versions = history::ListVersions(data.WPath(), L"FINC1530.CSV");
  ASSERT_EQ(1u, versions.size());
  EXPECT_EQ(L"convert", versions[0].strAction);
  std::vector<uint8_t> kept;
  ASSERT_TRUE(history::ReadVersion(versions[0], kept));
  EXPECT_EQ("yesterday's conversion", std::string(kept.begin(), kept.end()));
}

TEST_F(ConvraDialog, AHistoryThatCannotBeWrittenSkipsTheConversionAndKeepsTheCsv) {
  AddReport("FINC1830.ECR", "FINC1530.ecr");
  data.Write("FINC1530.CSV", "yesterday's conversion");
  // A plain file named History stands where the history folder belongs, so keeping the old CSV
  // fails. The conversion is then skipped with a message and a Convert Fail line, and the old CSV
  // survives.
  data.Write("History", "a file where the history folder belongs");
  MessageBoxRecorder boxes(MsgAnswer::Ok);
  auto dialog = Open();
  ClickCheckBox(*dialog, 0);
  Click(*dialog, CConvraDlg::kConvertStart);
  ASSERT_EQ(1, boxes.texts.size());
  EXPECT_TRUE(boxes.texts[0].startsWith("cannot keep the previous version of ")) << boxes.texts[0].toStdString();
  EXPECT_EQ(QStringLiteral("[End  ]:Convert Fail"), LogLines(*dialog).value(1));
  EXPECT_EQ("yesterday's conversion", data.Read("FINC1530.CSV"));
}

// A report received again under its name kept the earlier one in the
// history: that one gets a row of its own under the current report and
// converts into a CSV file named after the time it was kept, beside the
// current report's.
TEST_F(ConvraDialog, AnEarlierReportFromTheHistoryConvertsUnderANameOfItsOwn) {
  AddReport("FINC1830.ECR", "FINC1530.ecr");
  history::KeepRequest request;
  request.strAction = L"receive";
  std::string error;
  ASSERT_TRUE(history::KeepVersion(platform::FromNativePath(Path("FINC1530.ecr")), request, error)) << error;
  const auto versions = history::ListVersions(data.WPath(), L"FINC1530.ecr");
  ASSERT_EQ(1u, versions.size());
  // Today's report replaced it under the same name, as a receive replaces
  // a file: a new file renamed over it (the history links the old one).
  std::string today = data.Read("FINC1530.ecr");
  // Flipping the low bit of the last byte makes today's file differ from the kept one at the same
  // size.
  today.back() ^= 0x01;
  ASSERT_TRUE(platform::WriteFileAtomic(platform::FromNativePath(Path("FINC1530.ecr")), today));
  // What the earlier report converts into, converted where it is alone.
  TempFolder alone;
  std::filesystem::copy_file(demo.File("FINC1830.ECR"), alone.File("FINC1530.ecr"));
  CReportEcr aloneStore;
  ASSERT_TRUE(aloneStore.Load(alone.WPath().c_str()));
  // Converting the same bytes in a folder of their own gives the CSV that the kept version must
  // reproduce.
  ASSERT_TRUE(aloneStore.ConvertReport(0, nullptr));
  const std::string expected = alone.Read("FINC1530.CSV");
  ASSERT_FALSE(expected.empty());

  auto dialog = Open();
  ASSERT_EQ(2, List(*dialog)->topLevelItemCount());
  EXPECT_EQ(QStringList({"FINANCIAL", "15:30"}), Row(*dialog, 0));
  const QString kept = QStringLiteral("FINC1530.ecr (kept %1)")
                           .arg(QString::fromStdString(history::FormatTime(versions[0].nTimeNs)));
  // The kept version's row is named after the file and the time it was kept, and shows the same
  // output time as the current report.
  EXPECT_EQ(QStringList({kept, "15:30"}), Row(*dialog, 1));
  ClickCheckBox(*dialog, 1);
  Click(*dialog, CConvraDlg::kConvertStart);

  // The kept CSV name adds an 8-digit and a 6-digit part to the base name, as the regex below
  // requires.
  const std::wstring csvName = CConvraDlg::KeptCsvName(L"FINC1530.ecr", versions[0].nTimeNs);
  const std::string csv = platform::WideToUtf8(csvName);
  EXPECT_TRUE(std::regex_match(csv, std::regex("FINC1530-[0-9]{8}-[0-9]{6}\\.CSV"))) << csv;
  EXPECT_EQ(QStringList({"[Start]:" + QString::fromStdString(Path("FINC1530.ecr")) + " (kept " +
                             QString::fromStdString(history::FormatTime(versions[0].nTimeNs)) + ")",
                         "[End  ]:Convert Success: " + QString::fromStdString(csv)}),
            LogLines(*dialog));
  EXPECT_EQ(expected, data.Read(csv));
  // The current report's CSV file is not made, and the store lists the data folder again.
  EXPECT_FALSE(data.Exists("FINC1530.CSV"));
  // After a conversion from the history, the store lists the data folder again and holds only the
  // current report.
  EXPECT_EQ(data.WPath(), store.m_strFolder);
  ASSERT_EQ(1u, store.m_lstReports.size());
  // Column 2 is the converted mark: at this point only the kept row has its CSV.
  EXPECT_EQ(QString(), List(*dialog)->topLevelItem(0)->text(2));
  EXPECT_EQ(QStringLiteral("Yes"), List(*dialog)->topLevelItem(1)->text(2));

  // The current report still converts as before, into its own name.
  ClickCheckBox(*dialog, 1);
  ClickCheckBox(*dialog, 0);
  Click(*dialog, CConvraDlg::kConvertStart);
  EXPECT_EQ(QStringLiteral("[End  ]:Convert Success"), LogLines(*dialog).value(1));
  EXPECT_TRUE(data.Exists("FINC1530.CSV"));
  // Converting the current report leaves the kept version's CSV as it was.
  EXPECT_EQ(expected, data.Read(csv));
}

TEST_F(ConvraDialog, ReportsWithACurrentCsvAreMarkedConverted) {
  using std::chrono::seconds;
  struct Case {
    std::string report;
    std::string csv;  // empty: none
    size_t csvBytes;
    // In these cases a row is marked Yes only when a 40-byte CSV is the same age as the report or
    // newer, even with a lower-case name. The 2-byte CSV and the CSV 10 seconds older are not
    // marked.
    seconds csvAge;  // against the report's time
    bool converted;
  };
  const Case cases[] = {
      {"FINC0101.ecr", "", 0, seconds(0), false},
      {"FINC0102.ecr", "FINC0102.CSV", 2, seconds(10), false},
      {"FINC0103.ecr", "FINC0103.CSV", 40, seconds(-10), false},
      {"FINC0104.ecr", "FINC0104.CSV", 40, seconds(0), true},
      {"FINC0105.ecr", "finc0105.csv", 40, seconds(10), true},
  };
  // All reports share one time 100 seconds in the past, so a CSV 10 seconds newer still lies in
  // the past.
  const auto reportTime = std::filesystem::file_time_type::clock::now() - seconds(100);
  for (const Case& c : cases) {
    AddReport("FINC1830.ECR", c.report);
    std::filesystem::last_write_time(Path(c.report), reportTime);
    if (c.csv.empty()) continue;
    data.Write(c.csv, std::string(c.csvBytes, 'x'));
    std::filesystem::last_write_time(Path(c.csv), reportTime + c.csvAge);
  }
  auto dialog = Open();
  QTreeWidget* list = List(*dialog);
  EXPECT_EQ(QStringLiteral("Converted"), list->headerItem()->text(2));
  ASSERT_EQ(5, list->topLevelItemCount());
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    const QString time = list->topLevelItem(row)->text(1);
    // Rows are matched to cases by the last digit of the output time. FINC0103 shows 01:03, for
    // example, so its row takes cases[2].
    const Case& c = cases[time.right(1).toInt() - 1];
    EXPECT_EQ(c.converted ? QStringLiteral("Yes") : QString(), list->topLevelItem(row)->text(2)) << c.report;
  }
  // Converting a report marks it.
  const QList<QTreeWidgetItem*> first = list->findItems(QStringLiteral("01:01"), Qt::MatchExactly, 1);
  ASSERT_EQ(1, first.size());
  // 01:01 is the case without a CSV, so its mark can only come from this conversion.
  ClickCheckBox(*dialog, list->indexOfTopLevelItem(first.front()));
  Click(*dialog, CConvraDlg::kConvertStart);
  EXPECT_EQ(QStringLiteral("Yes"), first.front()->text(2));
}

TEST_F(ConvraDialog, CheckAllAndUnCheckAllSetEveryRow) {
  AddReport("FINC1830.ECR", "FINC1530.ecr");
  AddReport("HOUR1830.ECR", "HOUR1530.ecr");
  auto dialog = Open();
  Click(*dialog, CConvraDlg::kCheckAll);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(Qt::Checked, List(*dialog)->topLevelItem(row)->checkState(0));
  Click(*dialog, CConvraDlg::kUnCheckAll);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(Qt::Unchecked, List(*dialog)->topLevelItem(row)->checkState(0));
  Click(*dialog, CConvraDlg::kConvertStart);
  // After every row is unchecked, Convert Start finds nothing to convert and the log stays empty.
  EXPECT_TRUE(LogLines(*dialog).isEmpty());
}

TEST_F(ConvraDialog, NoCheckedRowConvertsNothingAndStillReloads) {
  AddReport("FINC1830.ECR", "FINC1530.ecr");
  auto dialog = Open();
  // Text from an earlier run is cleared when Convert Start is pressed, even with no row checked.
  ControlOf<QPlainTextEdit>(dialog.get(), CConvraDlg::kLog)->setPlainText(QStringLiteral("earlier run"));
  Click(*dialog, CConvraDlg::kConvertStart);
  EXPECT_TRUE(LogLines(*dialog).isEmpty());
  EXPECT_FALSE(data.Exists("FINC1530.CSV"));
  EXPECT_EQ(std::vector<int32_t>({24}), Reloads());
}

TEST_F(ConvraDialog, AFailedConversionNamesTheRowThenLogsTheFailureAndGoesOn) {
  // Five bytes in no report layout: the row still appears, named from its OTAC prefix with 12:00
  // taken from the file name, but converting it fails.
  data.Write("OTAC1200.ecr", std::string("\x01\x02\x03\x04\x05", 5));
  AddReport("FINC1830.ECR", "FINC1530.ecr");
  auto dialog = Open();
  ASSERT_EQ(2, List(*dialog)->topLevelItemCount());
  EXPECT_EQ(QStringList({"OPEN TABLE(ALL CLERK)", "12:00"}), Row(*dialog, 1));
  QStringList logWhileAsking;
  QStringList messages;
  // The hook records each message together with the log at that moment. This shows the failure
  // message comes after the failed row's Start line and before its End line.
  SetMessageBoxHook([&](const MessageBoxRequest& request) {
    messages << request.text;
    logWhileAsking = LogLines(*dialog);
    return MsgAnswer::Ok;
  });
  Click(*dialog, CConvraDlg::kCheckAll);
  Click(*dialog, CConvraDlg::kConvertStart);
  SetMessageBoxHook(nullptr);
  // The message is the head text, a line break and a space, then the row's name and time run
  // together.
  EXPECT_EQ(QStringList({"There is no data..\n OPEN TABLE(ALL CLERK)12:00"}), messages);
  EXPECT_EQ(QStringList({"[Start]:" + QString::fromStdString(Path("FINC1530.ecr")), "[End  ]:Convert Success",
                         "[Start]:" + QString::fromStdString(Path("OTAC1200.ecr"))}),
            logWhileAsking);
  // Index 3 comes after the success pair and the failing row's Start line, so the run still ends
  // that row with Convert Fail.
  EXPECT_EQ(QStringLiteral("[End  ]:Convert Fail"), LogLines(*dialog).value(3));
  EXPECT_EQ(4, LogLines(*dialog).size());
  EXPECT_EQ(std::vector<int32_t>({24}), Reloads());
}

TEST_F(ConvraDialog, TheFailureMessageTakesItsHeadFromTheCaptions) {
  FixedCaptions fixed;
  // Window 3's number 9 replaces only the head of the failure message; the name and time after the
  // line break stay as they were.
  fixed.Set(3, 9, L"Nothing to convert:");
  captions = &fixed;
  data.Write("OTAC1200.ecr", std::string("\x01\x02", 2));
  auto dialog = Open();
  MessageBoxRecorder answers(MsgAnswer::Ok);
  Click(*dialog, CConvraDlg::kCheckAll);
  Click(*dialog, CConvraDlg::kConvertStart);
  EXPECT_EQ(QStringList({"Nothing to convert:\n OPEN TABLE(ALL CLERK)12:00"}), answers.texts);
}

TEST_F(ConvraDialog, AnEmptyFolderLeavesConvertStartDisabled) {
  auto dialog = Open();
  EXPECT_EQ(0, List(*dialog)->topLevelItemCount());
  // With no rows, Convert Start is disabled, and Check All and Uncheck All leave the list empty.
  EXPECT_FALSE(Button(*dialog, CConvraDlg::kConvertStart)->isEnabled());
  Click(*dialog, CConvraDlg::kCheckAll);
  Click(*dialog, CConvraDlg::kUnCheckAll);
  EXPECT_EQ(0, List(*dialog)->topLevelItemCount());
}

TEST_F(ConvraDialog, WithoutAReportStoreTheListStaysEmpty) {
  AddReport("FINC1830.ECR", "FINC1530.ecr");
  // Without a report store the list stays empty, even though the folder holds a report.
  CConvraDlg dialog(Context(), nullptr, nullptr);
  EXPECT_EQ(0, List(dialog)->topLevelItemCount());
  EXPECT_FALSE(Button(dialog, CConvraDlg::kConvertStart)->isEnabled());
}

TEST_F(ConvraDialog, CloseEndsTheDialog) {
  auto dialog = Open();
  dialog->hide();
  int result = -1;
  WithModalDialog([&] { result = dialog->DoModal(); }, [&](QWidget*) { Click(*dialog, CConvraDlg::kClose); });
  // Close ends the modal run with Rejected.
  EXPECT_EQ(QDialog::Rejected, result);
}

// The user's way: the function menu's ReportConvert button on the demo shop,
// every report converted, and the report viewer showing them afterwards.
TEST(ConvraFromTheMenu, ConvertsTheDemoReportsForTheReportViewer) {
  EnsureQApplication();
  DemoSession session;
  session.App().ShowWindow(CSelectDlg::kWindowNumber);
  ProcessAll();
  auto* menu = qobject_cast<CSelectDlg*>(session.App().CurrentWindow());
  ASSERT_TRUE(menu);
  QStringList log;
  int rows = 0;
  const bool opened =
      WithModalDialog([&] { QTest::mouseClick(menu->Button(CSelectDlg::kReportConvert), Qt::LeftButton); },
                      [&](QWidget* modal) {
                        auto* dialog = qobject_cast<CConvraDlg*>(modal);
                        ASSERT_TRUE(dialog);
                        rows = List(*dialog)->topLevelItemCount();
                        Click(*dialog, CConvraDlg::kCheckAll);
                        Click(*dialog, CConvraDlg::kConvertStart);
                        log = LogLines(*dialog);
                        Click(*dialog, CConvraDlg::kClose);
                      });
  ASSERT_TRUE(opened);
  // The demo shop holds more than five reports. Each row logs a Start line and an End line, and
  // every row must succeed.
  EXPECT_GT(rows, 5);
  EXPECT_EQ(2 * rows, log.size());
  EXPECT_EQ(rows, log.filter(QStringLiteral("[End  ]:Convert Success")).size());
  ProcessAll();
  // Window 24's object is the CSV report store. Loading it after the reload finds one table per
  // converted report.
  CEcrData* csvReports = session.Data(24);
  ASSERT_TRUE(csvReports);
  csvReports->Load(nullptr);
  EXPECT_EQ(rows, csvReports->GetTableCount());
}

}  // namespace
