// The sales history screen as a user drives it, offscreen, on a database of
// two months of daily reports of two registers (the demo's sales history).
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "main_tool/sales/SalesChart.h"
#include "main_tool/sales/SalesDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "main_tool/shell/SelectDlg.h"
#include "sales/SalesSummary.h"
#include "testing/ProgramRun.h"
#include "testing/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The day before the first of the next month: for a month with 30 days, this gives its 30th.
QDate EndOfMonth(const QDate& first) { return first.addMonths(1).addDays(-1); }
// ISO form, which is how every SummaryFilter bound in these tests is written.
std::string Iso(const QDate& date) { return date.toString(Qt::ISODate).toStdString(); }

// The demo's sales history: the last two months of reports of two registers
// and the database they were imported into, made by the test set's fixture
// (or here, when the program runs on its own).
class DemoSales {
 public:
  // A function-local static is built on first use and then shared by every test in the run, so the
  // demo is made at most once.
  static DemoSales& Get() {
    static DemoSales sales;
    return sales;
  }
  // Holds one report folder per register; the import test points DataPath at its Register1
  // subfolder.
  std::string Registers() const { return m_strFolder + "/Sales"; }
  std::string Database() const { return m_strFolder + "/Sales.db"; }
  // True only when the constructor could read a non-empty last reading date; otherwise SetUp stops
  // every test.
  bool Ready() const { return m_lastMonth.isValid(); }
  QDate LastMonth() const { return m_lastMonth; }
  QDate MonthBefore() const { return m_lastMonth.addMonths(-1); }

 private:
  // Starts from the folder that ECR_SALES_SCREEN_DEMO names. When that folder has no database, the
  // demo script builds one inside this object's own temporary folder.
  DemoSales() : m_strFolder(ECR_SALES_SCREEN_DEMO) {
    if (!fs::exists(Database())) {
      m_strFolder = m_own.Path();
      // The script gets the binary folder and the target folder, and it runs in the temporary
      // folder.
      RunProgramAt("/bin/sh", {ECR_SOURCE_DIR "/scripts/make-demo-sales.sh", ECR_BIN_DIR, m_strFolder}, m_own.Path());
    }
    CSalesDatabase db;
    std::string error, first, last;
    // The && chain short-circuits, so a failed open, a failed date query or an empty last date all
    // leave m_lastMonth invalid.
    if (db.Open(Database(), error) && db.ReadingDates(first, last, error) && !last.empty()) {
      const QDate lastDay = QDate::fromString(QString::fromStdString(last), Qt::ISODate);
      // The first of the month holding the last reading. MonthBefore steps one month back from it,
      // and these two months are what the screen opens on.
      m_lastMonth = QDate(lastDay.year(), lastDay.month(), 1);
    }
  }
  TempFolder m_own;
  std::string m_strFolder;
  QDate m_lastMonth;
};

QDate LastMonth() { return DemoSales::Get().LastMonth(); }
QDate MonthBefore() { return DemoSales::Get().MonthBefore(); }

// Splits the text into lines, then splits each line at every comma into values as they stand.
std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> values;
    std::istringstream fields(line);
    std::string value;
    while (std::getline(fields, value, ',')) values.push_back(value);
    // getline yields no field after a final comma, so "a,b," would give only two values; the empty
    // third one is added here to keep the column count.
    if (!line.empty() && line.back() == ',') values.emplace_back();
    rows.push_back(values);
  }
  return rows;
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Reads the file as raw bytes; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class SalesScreen : public ::testing::Test {
 protected:
  // Every test needs the demo database, and it needs the Data folder that DataPath in Tillora.ini
  // points to.
  void SetUp() override {
    EnsureQApplication();
    ASSERT_TRUE(DemoSales::Get().Ready()) << "the demo's sales could not be made";
    fs::create_directory(work.Path("Data"));
  }
  void TearDown() override {
    // Clears the chooser hook, whose lambda captures this test's path, so that a later test cannot
    // answer with it.
    SetFileChooserHook({});
    app.reset();
    ProcessAll();
  }

  // The settings of the working folder; the demo's database is copied in
  // as Sales.db unless `withSales` is false.
  void Prepare(const std::string& settings, bool withSales = true) {
    // The settings are appended after the DEFAULT section, so they can add keys to it or open
    // sections such as SALES.
    work.Write("Tillora.ini", "[DEFAULT]\nDataPath=./Data\n" + settings);
    if (withSales) fs::copy_file(DemoSales::Get().Database(), work.Path("Sales.db"));
  }

  CSelectDlg* OpenMenu() {
    // A fresh application for each call, started and showing the function menu.
    app = std::make_unique<CEcrTilloraApp>();
    app->Start();
    app->ShowWindow(CSelectDlg::kWindowNumber);
    return qobject_cast<CSelectDlg*>(app->CurrentWindow());
  }

  // The screen as a user reaches it: from the function menu's button.
  CSalesDlg* OpenScreen() {
    CSelectDlg* menu = OpenMenu();
    if (!menu) return nullptr;
    // The screen is reached through the menu's button, so the menu's wiring is exercised by every
    // test that opens it.
    QTest::mouseClick(menu->Button(CSelectDlg::kSales), Qt::LeftButton);
    ProcessAll();
    auto* screen = qobject_cast<CSalesDlg*>(app->CurrentWindow());
    if (screen) {
      // Key and mouse events are sent only after the window is exposed.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(screen));
    }
    return screen;
  }

  template <typename Control>
  Control* Find(CSalesDlg* screen, const CControlDef& def) {
    return ControlOf<Control>(screen, def);
  }

  // Types the date into the field and confirms it with Return.
  void TypeDate(CSalesDlg* screen, const CControlDef& field, const QDate& date) {
    auto* edit = Find<QDateEdit>(screen, field);
    edit->setFocus();
    // Home puts the cursor in the first section. The typed ISO text then fills the sections in
    // order, and Return confirms the date.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, date.toString(Qt::ISODate));
    QTest::keyClick(edit, Qt::Key_Return);
    ProcessAll();
    // Stops the test when the field did not take the typed date.
    ASSERT_EQ(date, edit->date());
  }

  void ShowRange(CSalesDlg* screen, const QDate& from, const QDate& to) {
    // The earlier date first, so that the range never runs backwards.
    if (from < Find<QDateEdit>(screen, CSalesDlg::kFrom)->date()) {
      TypeDate(screen, CSalesDlg::kFrom, from);
      TypeDate(screen, CSalesDlg::kTo, to);
    } else {
      TypeDate(screen, CSalesDlg::kTo, to);
      TypeDate(screen, CSalesDlg::kFrom, from);
    }
  }

  // Steps through the choice with the arrow keys until it shows the text.
  void Choose(CSalesDlg* screen, const CControlDef& choice, const QString& text) {
    auto* combo = Find<QComboBox>(screen, choice);
    combo->setFocus();
    // Home selects the first item, so the search always starts from the top.
    QTest::keyClick(combo, Qt::Key_Home);
    // Bounded by count, so text that is missing ends the loop, and the ASSERT then fails instead
    // of spinning forever.
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i) QTest::keyClick(combo, Qt::Key_Down);
    ProcessAll();
    ASSERT_EQ(text, combo->currentText());
  }

  std::vector<std::string> Column(CSalesDlg* screen, int column) {
    std::vector<std::string> values;
    QTableWidget* table = screen->Table();
    for (int row = 0; row < table->rowCount(); ++row)
      values.push_back(table->item(row, column)->text().toStdString());
    return values;
  }
  QStringList Titles(CSalesDlg* screen) {
    QStringList titles;
    for (int column = 0; column < screen->Table()->columnCount(); ++column)
      titles << screen->Table()->horizontalHeaderItem(column)->text();
    return titles;
  }

  // The summary as ecrsales prints it, from the working folder's database.
  std::vector<std::vector<std::string>> Summary(const std::string& by, const SummaryFilter& filter) {
    // A second connection to the working copy. SummaryCsv's rows are the reference that the
    // screen's table and chart are checked against.
    CSalesDatabase db;
    std::string error, csv;
    EXPECT_TRUE(db.Open(work.Path("Sales.db"), error)) << error;
    EXPECT_TRUE(SummaryCsv(db, by, filter, csv, error)) << error;
    auto rows = CsvRows(csv);
    // Drops the header line so that row indices match the table's rows.
    rows.erase(rows.begin());  // the header line
    return rows;
  }

  WorkingFolder work;
  std::unique_ptr<CEcrTilloraApp> app;
};

TEST_F(SalesScreen, TheMenuButtonOpensTheScreenAndBackReturns) {
  Prepare("");
  CSelectDlg* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  QPushButton* sales = menu->Button(CSelectDlg::kSales);
  EXPECT_TRUE(sales->isVisible());
  EXPECT_TRUE(sales->isEnabled());  // no register file needed
  QTest::mouseClick(sales, Qt::LeftButton);
  ProcessAll();
  auto* screen = qobject_cast<CSalesDlg*>(app->CurrentWindow());
  ASSERT_NE(screen, nullptr);
  // The shell knows the screen by CSalesDlg::kWindowNumber.
  EXPECT_EQ(26, screen->WindowNumber());
  QTest::mouseClick(Find<QPushButton>(screen, CSalesDlg::kBack), Qt::LeftButton);
  ProcessAll();
  EXPECT_NE(qobject_cast<CSelectDlg*>(app->CurrentWindow()), nullptr);
}

// The English caption file as the demo folder gets it.
std::string EnglishCaptions() {
  std::string captions;
  std::ifstream in(ECR_SOURCE_DIR "/scripts/demo/ARVODLL_ENG.Cap.txt");
  for (std::string line; std::getline(in, line);) {
    // rfind with position 0 tests whether the line starts with ';'; such lines are left out.
    if (line.rfind(";", 0) == 0) continue;
    // Replaces every '|' with the three-byte sequence in the literal, one at a time, until none
    // remains.
    for (size_t bar; (bar = line.find('|')) != std::string::npos;) line.replace(bar, 1, "\xe2\xbf\xbf");
    captions += line + "\n";
  }
  return captions;
}

TEST_F(SalesScreen, TheCaptionFileNamesTheButtonAndTheScreen) {
  // Caption lookup uses language ENG and caption folder ./Cap, both relative to the working
  // folder.
  Prepare("Language=ENG\nCapPath=./Cap\n");
  work.WriteCaptionFile("Cap/ARVODLL_ENG.Cap", EnglishCaptions());
  CSelectDlg* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(QStringLiteral("Sales"), menu->Button(CSelectDlg::kSales)->text());
  CSalesDlg* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(QStringLiteral("Sales"), screen->windowTitle());
  EXPECT_EQ(QStringLiteral("Import new reports"), Find<QPushButton>(screen, CSalesDlg::kImport)->text());
  EXPECT_EQ(QStringLiteral("Add the data folder's reports to the sales database"),
            Find<QPushButton>(screen, CSalesDlg::kImport)->toolTip());
  // The seventh view entry's text comes from the caption file.
  EXPECT_EQ(QStringLiteral("Payment media"), Find<QComboBox>(screen, CSalesDlg::kView)->itemText(6));
}

TEST_F(SalesScreen, OpensOnEverythingTheDatabaseHoldsWithBothRegisters) {
  Prepare("");
  CSalesDlg* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  // The screen opens on the first of the month before and the last day of the last month, which is
  // the whole span the demo holds.
  EXPECT_EQ(MonthBefore(), Find<QDateEdit>(screen, CSalesDlg::kFrom)->date());
  EXPECT_EQ(EndOfMonth(LastMonth()), Find<QDateEdit>(screen, CSalesDlg::kTo)->date());
  auto* registers = Find<QComboBox>(screen, CSalesDlg::kRegister);
  ASSERT_EQ(3, registers->count());
  // The first entry stands for all registers; after it comes one entry per register found in the
  // database.
  EXPECT_EQ(QStringLiteral("All registers"), registers->itemText(0));
  EXPECT_EQ(QStringLiteral("Register1"), registers->itemText(1));
  EXPECT_EQ(QStringLiteral("Register2"), registers->itemText(2));
}

TEST_F(SalesScreen, DayTotalsAreTheSummaryOfTheRange) {
  Prepare("");
  CSalesDlg* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  // Both ends lie inside the last month and differ from the opening range, so both fields must
  // change.
  const QDate from = LastMonth().addDays(3), to = EndOfMonth(LastMonth()).addDays(-2);
  ShowRange(screen, from, to);
  EXPECT_EQ((QStringList{"Date", "Previous date", "Count", "Amount", "Previous count", "Previous amount"}),
            Titles(screen));
  const auto summary = Summary("day", SummaryFilter{Iso(from), Iso(to), ""});
  // Both ends count. For a 30-day month, day 4 to day 28 gives 28 - 4 + 1 = 25 rows, one per day.
  ASSERT_EQ(static_cast<size_t>(from.daysTo(to) + 1), summary.size());
  ASSERT_EQ(summary.size(), static_cast<size_t>(screen->Table()->rowCount()));
  for (size_t row = 0; row < summary.size(); ++row) {
    // Summary columns 0, 1 and 2 (date, count, amount) map to table columns 0, 2 and 3, because
    // column 1 holds the previous date.
    EXPECT_EQ(summary[row][0], Column(screen, 0)[row]);
    EXPECT_EQ(summary[row][1], Column(screen, 2)[row]);
    EXPECT_EQ(summary[row][2], Column(screen, 3)[row]);
    // The chart's current series is the amount column, in row order.
    EXPECT_EQ(std::stod(summary[row][2]), screen->Chart()->CurrentValues()[row]);
  }
}

TEST_F(SalesScreen, ThePreviousPeriodOfTheSameLengthStandsBeside) {
  Prepare("");
  CSalesDlg* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  // Ten days from the first of the last month. The period before is the ten days just ahead of it,
  // from.addDays(-10) to from.addDays(-1), so it falls in the month before.
  const QDate from = LastMonth(), to = LastMonth().addDays(9);
  ShowRange(screen, from, to);
  const auto before = Summary("day", SummaryFilter{Iso(from.addDays(-10)), Iso(from.addDays(-1)), ""});
  ASSERT_EQ(10u, before.size());
  const auto previousDates = Column(screen, 1), previousAmounts = Column(screen, 5);
  ASSERT_EQ(10u, previousDates.size());
  for (size_t row = 0; row < before.size(); ++row) {
    EXPECT_EQ(before[row][0], previousDates[row]);
    EXPECT_EQ(before[row][2], previousAmounts[row]);
    // The chart's previous series carries the earlier period's amounts, row for row.
    EXPECT_EQ(std::stod(before[row][2]), screen->Chart()->PreviousValues()[row]);
  }

  Choose(screen, CSalesDlg::kView, QStringLiteral("Departments"));
  EXPECT_EQ((QStringList{"Department", "Name", "Quantity", "Amount", "Previous quantity", "Previous amount"}),
            Titles(screen));
  const auto departments = Summary("department", SummaryFilter{Iso(from), Iso(to), ""});
  const auto departmentsBefore = Summary("department", SummaryFilter{Iso(from.addDays(-10)), Iso(from.addDays(-1)), ""});
  ASSERT_EQ(departments.size(), static_cast<size_t>(screen->Table()->rowCount()));
  // Both periods must list the same departments, so that rows pair up by position.
  ASSERT_EQ(departments.size(), departmentsBefore.size());
  for (size_t row = 0; row < departments.size(); ++row) {
    EXPECT_EQ(departments[row][0], Column(screen, 0)[row]);
    EXPECT_EQ(departments[row][3], Column(screen, 3)[row]);
    // Summary column 3 is the amount: table column 3 for the current period, column 5 for the
    // previous one.
    EXPECT_EQ(departmentsBefore[row][3], Column(screen, 5)[row]);
  }
}

TEST_F(SalesScreen, ViewRegisterAndRangeChangeTheTable) {
  Prepare("");
  CSalesDlg* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  const QDate from = LastMonth(), to = EndOfMonth(LastMonth());
  ShowRange(screen, from, to);

  struct ViewCase {
    const char* view;
    const char* by;
    const char* firstTitle;
  };
  // Each case holds the view's entry text, SummaryCsv's grouping key, and the table's first title.
  for (const ViewCase& view : {ViewCase{"Sales by hour", "hour", "Hour"}, ViewCase{"Clerks", "clerk", "Clerk"},
                               ViewCase{"Payment media", "media", "Medium"}, ViewCase{"Top PLUs", "plu", "PLU"}}) {
    Choose(screen, CSalesDlg::kView, QString::fromLatin1(view.view));
    EXPECT_EQ(QString::fromLatin1(view.firstTitle), Titles(screen).front()) << view.view;
    auto summary = Summary(view.by, SummaryFilter{Iso(from), Iso(to), ""});
    // The Top PLUs table holds at most kRankedPlus rows, so only that many summary rows are
    // compared.
    if (std::string(view.by) == "plu" && summary.size() > kRankedPlus) summary.resize(kRankedPlus);
    ASSERT_EQ(summary.size(), static_cast<size_t>(screen->Table()->rowCount())) << view.view;
    for (size_t row = 0; row < summary.size(); ++row) EXPECT_EQ(summary[row][0], Column(screen, 0)[row]) << view.view;
  }
  // The loop ends on Top PLUs, and Bottom PLUs must list other codes in its first column.
  const std::vector<std::string> top = Column(screen, 0);
  Choose(screen, CSalesDlg::kView, QStringLiteral("Bottom PLUs"));
  EXPECT_NE(top, Column(screen, 0));

  Choose(screen, CSalesDlg::kView, QStringLiteral("Departments"));
  // Department amounts over both registers, kept to show that choosing Register2 changes them.
  const std::vector<std::string> everyRegister = Column(screen, 3);
  Choose(screen, CSalesDlg::kRegister, QStringLiteral("Register2"));
  const auto second = Summary("department", SummaryFilter{Iso(from), Iso(to), "Register2"});
  ASSERT_EQ(second.size(), static_cast<size_t>(screen->Table()->rowCount()));
  for (size_t row = 0; row < second.size(); ++row) EXPECT_EQ(second[row][3], Column(screen, 3)[row]);
  EXPECT_NE(everyRegister, Column(screen, 3));

  // A one-day range, with Register2 still chosen and the Departments view still shown.
  ShowRange(screen, from, from);
  const auto oneDay = Summary("department", SummaryFilter{Iso(from), Iso(from), "Register2"});
  for (size_t row = 0; row < oneDay.size(); ++row) EXPECT_EQ(oneDay[row][3], Column(screen, 3)[row]);

  // A last day before the first shows nothing and says why.
  TypeDate(screen, CSalesDlg::kTo, from.addDays(-1));
  EXPECT_EQ(0, screen->Table()->rowCount());
  EXPECT_EQ(QStringLiteral("The first day lies after the last: nothing to show."), screen->Status()->text());
}

TEST_F(SalesScreen, ExportCsvWritesTheShownTable) {
  Prepare("");
  CSalesDlg* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  Choose(screen, CSalesDlg::kView, QStringLiteral("Clerks"));
  const std::string path = work.Path("clerks.csv");
  // The hook answers the file chooser with the path, so no dialog waits for a user.
  SetFileChooserHook([&](const FileDialogRequest&) { return QString::fromStdString(path); });
  QTest::mouseClick(Find<QPushButton>(screen, CSalesDlg::kExportCsv), Qt::LeftButton);
  const auto rows = CsvRows(ReadAll(path));
  // One header line plus one line for each shown row.
  ASSERT_EQ(static_cast<size_t>(screen->Table()->rowCount()) + 1, rows.size());
  QStringList header;
  for (const std::string& title : rows[0]) header << QString::fromStdString(title);
  EXPECT_EQ(Titles(screen), header);
  for (size_t row = 1; row < rows.size(); ++row)
    for (int column = 0; column < screen->Table()->columnCount(); ++column)
      EXPECT_EQ(Column(screen, column)[row - 1], rows[row][static_cast<size_t>(column)]);
}

TEST_F(SalesScreen, ExportPngWritesTheChart) {
  Prepare("");
  CSalesDlg* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  const std::string path = work.Path("chart.png");
  SetFileChooserHook([&](const FileDialogRequest& request) {
    // The chooser must be asked for the png suffix.
    EXPECT_EQ(QStringLiteral("png"), request.defaultSuffix);
    return QString::fromStdString(path);
  });
  QTest::mouseClick(Find<QPushButton>(screen, CSalesDlg::kExportPng), Qt::LeftButton);
  // rfind at position 0 tests that the file starts with the bytes in the literal, the start of the
  // PNG signature.
  EXPECT_EQ(0u, ReadAll(path).rfind("\x89PNG", 0));
  QImage picture(QString::fromStdString(path));
  ASSERT_FALSE(picture.isNull());
  // Dividing by the image's device pixel ratio compares logical sizes, so an export at a higher
  // pixel density still matches the widget.
  EXPECT_EQ(screen->Chart()->size(), picture.size() / picture.devicePixelRatio());
}

TEST_F(SalesScreen, ImportBringsTheDataFolderInWithProgress) {
  // The data folder is one register's folder, and there is no database yet.
  Prepare("", false);
  // Rewrites the settings: DataPath becomes the demo's Register1 folder, and the database becomes
  // History.db, which does not exist yet.
  work.Write("Tillora.ini",
             "[DEFAULT]\nDataPath=" + DemoSales::Get().Registers() + "/Register1\n[SALES]\nDatabase=History.db\n");
  CSalesDlg* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(0, screen->Table()->rowCount());
  EXPECT_TRUE(screen->Status()->text().startsWith("There are no sales yet")) << screen->Status()->text().toStdString();
  // Only the all-registers entry, since the new database holds no register.
  EXPECT_EQ(1, Find<QComboBox>(screen, CSalesDlg::kRegister)->count());

  // The spy is attached before the click, so an ImportFinished that comes quickly is still caught.
  QSignalSpy finished(screen, &CSalesDlg::ImportFinished);
  QTest::mouseClick(Find<QPushButton>(screen, CSalesDlg::kImport), Qt::LeftButton);
  EXPECT_FALSE(Find<QPushButton>(screen, CSalesDlg::kBack)->isEnabled());
  {
    // Nothing replaces the screen while it imports (Esc would ask the same).
    MessageBoxRecorder answers(MsgAnswer::Ok);
    // A request to switch to the menu while the import runs. The screen must stay, and the
    // recorder answers the message box with Ok and keeps its text.
    app->ShowWindow(CSelectDlg::kWindowNumber);
    EXPECT_EQ(screen, app->CurrentWindow());
    EXPECT_EQ(QStringList{"Wait until the import has finished."}, answers.texts);
  }
  // Waits up to 120 seconds for the worker thread's import to end.
  ASSERT_TRUE(finished.wait(120000));
  // Counts the entries in the register folder. The progress total and the imported count are both
  // expected to equal it.
  const int files = static_cast<int>(
      std::distance(fs::directory_iterator(DemoSales::Get().Registers() + "/Register1"), fs::directory_iterator()));
  EXPECT_EQ(files, screen->Progress()->maximum());
  EXPECT_EQ(screen->Progress()->maximum(), screen->Progress()->value());
  EXPECT_EQ(QStringLiteral("Imported %1 readings; 0 were imported before; 0 could not be read.").arg(files),
            screen->Status()->text());
  // The import creates the configured database file, looked up inside the working folder.
  EXPECT_TRUE(fs::exists(work.Path("History.db")));
  // After the import, the register list is refilled from the new data.
  EXPECT_EQ(QStringLiteral("Register1"), Find<QComboBox>(screen, CSalesDlg::kRegister)->itemText(1));
  EXPECT_GT(screen->Table()->rowCount(), 0);
  EXPECT_TRUE(Find<QPushButton>(screen, CSalesDlg::kBack)->isEnabled());

  // The same reports again are all known.
  QTest::mouseClick(Find<QPushButton>(screen, CSalesDlg::kImport), Qt::LeftButton);
  ASSERT_TRUE(finished.wait(120000));
  // The second run imports nothing and counts every reading as imported before.
  EXPECT_EQ(QStringLiteral("Imported 0 readings; %1 were imported before; 0 could not be read.").arg(files),
            screen->Status()->text());
}

TEST_F(SalesScreen, ADatabaseThatCannotBeOpenedIsNamedOnTheScreen) {
  // The database path lies in folders that do not exist, and no demo copy is made.
  Prepare("[SALES]\nDatabase=" + work.Path("missing/folder/Sales.db") + "\n", false);
  CSalesDlg* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Status()->text().startsWith("The sales database cannot be opened:"))
      << screen->Status()->text().toStdString();
  EXPECT_EQ(0, screen->Table()->rowCount());
  // Choosing another view with no open database must still leave the table empty.
  Choose(screen, CSalesDlg::kView, QStringLiteral("Departments"));
  EXPECT_EQ(0, screen->Table()->rowCount());
}

}  // namespace
