/*
 * Runs the sales screen: two dates, a register and a view select a summary from the sales
 * database, compared with the previous period and shown as a table and as a CSalesChart. Each
 * change of a date or choice runs ShowSales, which queries, sets the status line, refills the
 * table and redraws the chart. m_bFilling makes ShowSales return while the controls are filled in
 * code, so that one query follows each batch. The screen also exports the table as CSV or the
 * chart as PNG, and starts a CSalesImportJob whose progress and end arrive as signals; while
 * m_pImport is set the screen refuses to be left.
 */
#include "main_tool/sales/SalesDlg.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "main_tool/sales/SalesChart.h"
#include "main_tool/sales/SalesImportJob.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/UmEvents.h"
#include "model_library/contract/EcrReport.h"
#include "platform/FileSystem.h"
#include "sales/ReadingTime.h"

namespace {

// The size the screen is laid out for; the table and chart areas are computed from it before any
// resize.
constexpr int kTemplateWidth = 900;
constexpr int kTemplateHeight = 620;
constexpr int kMargin = 12;
constexpr int kTableTop = 50;
constexpr int kBelowTable = 82;  // the buttons and the status line under the table and the chart
// Share of the width between the margins that goes to the table; the chart takes the rest.
constexpr double kTableShare = 0.5;
// The model library's report store, by its window number.
constexpr int32_t kReportStoreWindow = 3;

// Captions of the screen beyond those of its controls.
enum Caption : int32_t {
  kTitle = 0,
  kAllRegisters = 9,
  // The seven views thus take captions 10 to 16, ending just before kThisPeriod.
  kFirstView = 10,  // one per SalesView, in its order
  kThisPeriod = 17,
  kPreviousPeriod = 18,
  kNoSales = 33,
  kCannotOpen = 34,
  kImported = 35,
  kImportFailed = 36,
  kCannotWrite = 37,
  kImportRunning = 38,
  kNoReportStore = 39,
  kCsvFiles = 40,
  kPngFiles = 41,
  kImporting = 42,
  kPreviousRange = 43,
  kReversedRange = 44,
};

struct ViewEntry {
  SalesView view;
  const wchar_t* text;
};
// The order here is the order of the view box and of the view captions counted from kFirstView.
const ViewEntry kViews[] = {
    {SalesView::Day, L"Sales per day"},   {SalesView::Department, L"Departments"},
    {SalesView::TopPlus, L"Top PLUs"},    {SalesView::BottomPlus, L"Bottom PLUs"},
    {SalesView::Hour, L"Sales by hour"},  {SalesView::Clerk, L"Clerks"},
    {SalesView::Media, L"Payment media"},
};

// A column of the summaries, its caption and its English title.
struct ColumnTitle {
  const char* column;
  int32_t caption;
  const wchar_t* text;
};
// A column with no entry here keeps its raw database name as its title.
const ColumnTitle kColumnTitles[] = {
    {"date", 19, L"Date"},   {"previous date", 20, L"Previous date"}, {"count", 21, L"Count"},
    {"amount", 22, L"Amount"}, {"department", 23, L"Department"},       {"name", 24, L"Name"},
    {"quantity", 25, L"Quantity"}, {"plu", 26, L"PLU"},                 {"clerk", 27, L"Clerk"},
    {"hour", 28, L"Hour"},   {"medium", 29, L"Medium"},
};
// Titles of the previous period's copies of the measures; a measure not listed is titled "previous
// " plus its name.
const ColumnTitle kPreviousTitles[] = {
    {"count", 30, L"Previous count"}, {"quantity", 31, L"Previous quantity"}, {"amount", 32, L"Previous amount"}};

template <size_t N>
const ColumnTitle* FindTitle(const ColumnTitle (&titles)[N], const std::string& column) {
  // Linear search by exact name; nullptr when the column is not listed.
  for (const ColumnTitle& title : titles)
    if (column == title.column) return &title;
  return nullptr;
}

// How each control follows a change of the window's size; the table and the
// chart share the space left between the rows of controls.
enum class Follow { Stay, Down, DownRight, DownAndWider };
struct LayoutRule {
  int id;
  Follow follow;
};
const LayoutRule kLayoutRules[] = {
    {CSalesDlg::kFromLabel.id, Follow::Stay},       {CSalesDlg::kFrom.id, Follow::Stay},
    {CSalesDlg::kToLabel.id, Follow::Stay},         {CSalesDlg::kTo.id, Follow::Stay},
    {CSalesDlg::kRegisterLabel.id, Follow::Stay},   {CSalesDlg::kRegister.id, Follow::Stay},
    {CSalesDlg::kViewLabel.id, Follow::Stay},       {CSalesDlg::kView.id, Follow::Stay},
    {CSalesDlg::kImport.id, Follow::Down},          {CSalesDlg::kProgress.id, Follow::Down},
    {CSalesDlg::kExportCsv.id, Follow::DownRight},  {CSalesDlg::kExportPng.id, Follow::DownRight},
    {CSalesDlg::kBack.id, Follow::DownRight},       {CSalesDlg::kStatus.id, Follow::DownAndWider},
};

// At the template size of 900 by 620: 864 pixels remain after three margins, half of that, 432,
// goes to the table, and the height is 620 - 50 - 82 = 488. Both values are clamped at zero for a
// very small window.
QRect TableArea(const QSize& window) {
  const int width = std::max(0, window.width() - 3 * kMargin);
  const int height = std::max(0, window.height() - kTableTop - kBelowTable);
  return QRect(kMargin, kTableTop, static_cast<int>(width * kTableShare), height);
}

QRect ChartArea(const QSize& window) {
  const QRect table = TableArea(window);
  // QRect::right() is left + width - 1, hence the + 1: at the template size the chart starts at
  // 443 + 1 + 12 = 456 and is 900 - 456 - 12 = 432 wide, as wide as the table.
  const int left = table.right() + 1 + kMargin;
  return QRect(left, kTableTop, std::max(0, window.width() - left - kMargin), table.height());
}

QString DateText(const QDate& date) { return date.toString(Qt::ISODate); }
QDate DateOf(const std::string& text) { return QDate::fromString(QString::fromStdString(text), Qt::ISODate); }

}  // namespace

CSalesDlg::CSalesDlg(const CScreenContext& context) : CEcrDialog(context, kTemplateId, kWindowNumber) {
  BuildControls();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  SetUsefulSize(QSize(kTemplateWidth, kTemplateHeight));
  BindCaptions();
  // Filling the views, registers and dates fires the signals wired to ShowSales; the flag makes
  // those calls return, so only the one call at the end queries.
  m_bFilling = true;
  FillViews();
  // Opened before the registers and the range are filled, since both read from the database.
  OpenDatabase();
  FillRegisters();
  ChooseInitialRange();
  m_bFilling = false;
  ShowSales();
}

CSalesDlg::~CSalesDlg() = default;

void CSalesDlg::BuildControls() {
  for (const CControlDef& label : {kFromLabel, kToLabel, kRegisterLabel, kViewLabel}) PlaceControl<QLabel>(this, label);
  m_pFrom = PlaceControl<QDateEdit>(this, kFrom);
  m_pTo = PlaceControl<QDateEdit>(this, kTo);
  for (QDateEdit* date : {m_pFrom, m_pTo}) {
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    date->setKeyboardTracking(false);  // one query for a typed date, not one a digit
    connect(date, &QDateEdit::dateChanged, this, &CSalesDlg::ShowSales);
  }
  m_pRegister = PlaceControl<QComboBox>(this, kRegister);
  m_pView = PlaceControl<QComboBox>(this, kView);
  for (QComboBox* choice : {m_pRegister, m_pView})
    connect(choice, qOverload<int>(&QComboBox::currentIndexChanged), this, &CSalesDlg::ShowSales);
  m_pTable = PlaceControl<QTableWidget>(this, kTable);
  m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pTable->verticalHeader()->hide();
  m_pTable->setGeometry(TableArea(QSize(kTemplateWidth, kTemplateHeight)));
  m_pChart = PlaceControl<CSalesChart>(this, kChart);
  m_pChart->setGeometry(ChartArea(QSize(kTemplateWidth, kTemplateHeight)));
  m_pImportButton = PlaceControl<QPushButton>(this, kImport);
  m_pProgress = PlaceControl<QProgressBar>(this, kProgress);
  m_pProgress->setRange(0, 1);
  m_pProgress->setValue(0);
  m_pProgress->setTextVisible(false);  // until there is an import to follow
  auto* exportCsv = PlaceControl<QPushButton>(this, kExportCsv);
  auto* exportPng = PlaceControl<QPushButton>(this, kExportPng);
  m_pBack = PlaceControl<QPushButton>(this, kBack);
  m_pStatus = PlaceControl<QLabel>(this, kStatus);
  m_pStatus->setWordWrap(true);
  // Not auto-default, so none of these buttons becomes the one that Enter presses.
  for (QPushButton* button : {m_pImportButton, exportCsv, exportPng, m_pBack}) button->setAutoDefault(false);
  connect(m_pImportButton, &QPushButton::clicked, this, &CSalesDlg::OnImport);
  connect(exportCsv, &QPushButton::clicked, this, &CSalesDlg::OnExportCsv);
  connect(exportPng, &QPushButton::clicked, this, &CSalesDlg::OnExportPng);
  connect(m_pBack, &QPushButton::clicked, this, [this] { Context().Post(new CShowWindowEvent(kFunctionMenu)); });
}

void CSalesDlg::BindCaptions() {
  setWindowTitle(QStringLiteral("Sales"));
  BindCaption(this, kTitle);
  for (const CControlDef& def :
       {kFromLabel, kToLabel, kRegisterLabel, kViewLabel, kImport, kExportCsv, kExportPng, kBack})
    BindCaption(def);
}

QString CSalesDlg::Text(int32_t caption, const wchar_t* fallback) const {
  return Context().CaptionText(kWindowNumber, caption, fallback);
}

void CSalesDlg::FillViews() {
  // The chosen index is kept across the refill; on the first fill it is -1, which is clamped to
  // the first view.
  const int chosen = std::max(0, m_pView->currentIndex());
  m_pView->clear();
  for (size_t i = 0; i < std::size(kViews); ++i)
    m_pView->addItem(Text(kFirstView + static_cast<int32_t>(i), kViews[i].text), static_cast<int>(kViews[i].view));
  m_pView->setCurrentIndex(chosen);
}

void CSalesDlg::OpenDatabase() {
  // Without a configured ini path the address comes from Tillora.ini; on failure m_strOpenError
  // keeps the reason for ShowSales to show.
  m_strAddress = SalesDatabaseAddress(Context().strIniPath.empty() ? L"Tillora.ini" : Context().strIniPath);
  m_bDatabaseOpen = m_db.Open(m_strAddress, m_strOpenError);
}

// "All registers", then each register of the database; the choice is kept by name.
void CSalesDlg::FillRegisters() {
  const QString chosen = m_pRegister->currentData().toString();
  m_pRegister->clear();
  m_pRegister->addItem(Text(kAllRegisters, L"All registers"), QString());
  std::vector<std::string> names;
  std::string error;
  if (m_bDatabaseOpen && m_db.RegisterNames(names, error))
    for (const std::string& name : names) m_pRegister->addItem(QString::fromStdString(name), QString::fromStdString(name));
  // A register that is no longer in the database gives findData -1, and the choice falls back to
  // index 0, all registers, whose data is an empty name.
  m_pRegister->setCurrentIndex(std::max(0, m_pRegister->findData(chosen)));
}

// Everything the database holds, at most the last year of it; this month
// while there is nothing.
void CSalesDlg::ChooseInitialRange() {
  std::string first, last, error;
  if (m_bDatabaseOpen && m_db.ReadingDates(first, last, error) && !last.empty()) {
    m_pTo->setDate(DateOf(last));
    // AddDays(last, -364) covers 365 days counted with the last one; the later of that and the
    // first reading is taken, so a shorter history is shown whole.
    m_pFrom->setDate(std::max(DateOf(first), DateOf(AddDays(last, -364))));
    return;
  }
  const QDate today = QDate::currentDate();
  // When the database is closed, the query fails or there are no readings, the range runs from the
  // first of this month to today.
  m_pFrom->setDate(QDate(today.year(), today.month(), 1));
  m_pTo->setDate(today);
}

SummaryFilter CSalesDlg::Filter() const {
  return SummaryFilter{DateText(m_pFrom->date()).toStdString(), DateText(m_pTo->date()).toStdString(),
                       m_pRegister->currentData().toString().toStdString()};
}

void CSalesDlg::ShowSales() {
  // Returns while controls are being filled; the filling code makes one call afterwards.
  if (m_bFilling) return;
  SalesComparison comparison;
  std::string error;
  if (!m_bDatabaseOpen) {
    ShowStatus(Text(kCannotOpen, L"The sales database cannot be opened: %1").arg(QString::fromStdString(m_strOpenError)));
  } else if (m_pFrom->date() > m_pTo->date()) {
    ShowStatus(Text(kReversedRange, L"The first day lies after the last: nothing to show."));
  } else {
    const auto view = static_cast<SalesView>(m_pView->currentData().toInt());
    const SummaryFilter filter = Filter();
    if (!CompareWithPreviousPeriod(m_db, view, filter, comparison, error)) {
      ShowStatus(QString::fromStdString(error));
    } else {
      std::string first, last;
      // The no-sales text is chosen only when ReadingDates succeeds and finds no last date; if the
      // call fails, the previous period's range is shown.
      const bool empty = m_db.ReadingDates(first, last, error) && last.empty();
      const SummaryFilter before = PreviousPeriod(filter);
      ShowStatus(empty ? Text(kNoSales, L"There are no sales yet: \"Import new reports\" brings in the data folder's reports.")
                       : Text(kPreviousRange, L"Beside it: the period from %1 to %2.")
                             .arg(QString::fromStdString(before.from), QString::fromStdString(before.to)));
    }
  }
  // Reached on every path: after an error the comparison is still empty, so the table and chart
  // are cleared instead of keeping the last result.
  FillTable(comparison);
  // Lines over dates only for the day view; every other view gets bars.
  m_pChart->ShowComparison(comparison, static_cast<SalesView>(m_pView->currentData().toInt()) == SalesView::Day,
                           Text(kThisPeriod, L"This period"), Text(kPreviousPeriod, L"Previous period"));
  emit Shown();
}

QStringList CSalesDlg::ColumnTitles(const SalesComparison& comparison) const {
  QStringList titles;
  const auto add = [this, &titles](const ColumnTitle* title, const std::string& fallback) {
    titles << (title ? Text(title->caption, title->text) : QString::fromStdString(fallback));
  };
  // Titles come as labels, measures, then previous measures, the same order FillTable writes each
  // line's values in.
  for (const std::string& column : comparison.labelHeader) add(FindTitle(kColumnTitles, column), column);
  for (const std::string& column : comparison.measureHeader) add(FindTitle(kColumnTitles, column), column);
  for (const std::string& column : comparison.measureHeader)
    add(FindTitle(kPreviousTitles, column), "previous " + column);
  return titles;
}

// The labels, the period's figures, then the previous period's.
void CSalesDlg::FillTable(const SalesComparison& comparison) {
  const QStringList titles = ColumnTitles(comparison);
  // Updates are off while the table is rebuilt, so it repaints once at the end.
  m_pTable->setUpdatesEnabled(false);
  // clear() drops the items and header labels, which are then set anew for the new column count.
  m_pTable->clear();
  m_pTable->setColumnCount(static_cast<int>(titles.size()));
  m_pTable->setHorizontalHeaderLabels(titles);
  m_pTable->setRowCount(static_cast<int>(comparison.lines.size()));
  const int labelColumns = static_cast<int>(comparison.labelHeader.size());
  for (int row = 0; row < static_cast<int>(comparison.lines.size()); ++row) {
    const ComparedLine& line = comparison.lines[static_cast<size_t>(row)];
    int column = 0;
    // column keeps counting across the three rows, so the period's figures follow the labels and
    // the previous period's follow those.
    for (const SummaryRow* values : {&line.labels, &line.current, &line.previous}) {
      for (const std::string& value : *values) {
        auto* item = new QTableWidgetItem(QString::fromStdString(value));
        // Everything after the label columns is a figure and is right-aligned.
        if (column >= labelColumns) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pTable->setItem(row, column++, item);
      }
    }
  }
  m_pTable->resizeColumnsToContents();
  m_pTable->setUpdatesEnabled(true);
}

void CSalesDlg::ShowStatus(const QString& text) { m_pStatus->setText(text); }

// Table and chart are recomputed from the whole new size, so they keep their shares; the other
// listed controls move by the change dx, dy. Returns 1 for a control handled here, 0 for any
// other.
int CSalesDlg::LayoutChild(QWidget* control, int dx, int dy) {
  const int id = ControlIdOf(control);
  if (id == kTable.id || id == kChart.id) {
    control->setGeometry(id == kTable.id ? TableArea(size()) : ChartArea(size()));
    return 1;
  }
  for (const LayoutRule& rule : kLayoutRules) {
    if (rule.id != id) continue;
    const QRect place = control->geometry();
    switch (rule.follow) {
      case Follow::Stay: break;
      case Follow::Down: control->move(place.topLeft() + QPoint(0, dy)); break;
      case Follow::DownRight: control->move(place.topLeft() + QPoint(dx, dy)); break;
      // Moves top and bottom down by dy and the right edge by dx, so the status line keeps its
      // height and widens with the window.
      case Follow::DownAndWider: control->setGeometry(place.adjusted(0, dy, dx, dy)); break;
    }
    return 1;
  }
  return 0;
}

void CSalesDlg::OnRefreshWindow() {
  CEcrDialog::OnRefreshWindow();
  // Same batching as in the constructor: the lists are refilled without queries, then shown once.
  m_bFilling = true;
  FillViews();
  FillRegisters();
  m_bFilling = false;
  ShowSales();
}

QString CSalesDlg::AskFileName(const QString& filter, const QString& suffix) {
  return ChooseFile(this, FileDialogRequest{FileDialogMode::Save, filter, suffix});
}

bool CSalesDlg::WriteFile(const QString& path, const std::string& bytes) {
  const std::wstring target = path.toStdWString();
  // Only a failed write shows a message; a successful one is silent.
  if (platform::WriteFileAtomic(target, bytes)) return true;
  EcrMessageBox(this, Text(kCannotWrite, L"The file cannot be written: %1").arg(path), MsgButtons::Ok, MsgIcon::Warning);
  return false;
}

// The table as shown: its column titles, then its rows.
void CSalesDlg::OnExportCsv() {
  const QString path = AskFileName(Text(kCsvFiles, L"CSV files") + QStringLiteral(" (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty()) return;
  std::vector<std::string> values;
  // The header items exist because FillTable set a label for every column.
  for (int column = 0; column < m_pTable->columnCount(); ++column)
    values.push_back(m_pTable->horizontalHeaderItem(column)->text().toStdString());
  std::string csv = CsvLine(values);
  for (int row = 0; row < m_pTable->rowCount(); ++row) {
    values.clear();
    for (int column = 0; column < m_pTable->columnCount(); ++column) {
      const QTableWidgetItem* item = m_pTable->item(row, column);
      // A cell with no item becomes an empty field, so each row has as many fields as the header.
      values.push_back(item ? item->text().toStdString() : std::string());
    }
    csv += CsvLine(values);
  }
  WriteFile(path, csv);
}

void CSalesDlg::OnExportPng() {
  const QString path = AskFileName(Text(kPngFiles, L"PNG pictures") + QStringLiteral(" (*.png)"), QStringLiteral("png"));
  if (path.isEmpty()) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // The chart view is grabbed as drawn at its current size and encoded in memory, then written in
  // one go by WriteFile.
  m_pChart->grab().save(&buffer, "PNG");
  WriteFile(path, png.toStdString());
}

bool CSalesDlg::ConfirmLeave() {
  // m_pImport is set only while an import runs; OnImportDone clears it.
  if (!m_pImport) return true;
  EcrMessageBox(this, Text(kImportRunning, L"Wait until the import has finished."));
  return false;
}

void CSalesDlg::OnImport() {
  CEcrData* store = Context().DataObject(kReportStoreWindow);
  // The kind is checked before the store is cast to CEcrReport below.
  if (!store || store->m_nKind != KIND_REPORTS) {
    ShowStatus(Text(kNoReportStore, L"The model library has no report store: there is nothing to import."));
    return;
  }
  // Import and Back are disabled so that no second job starts and Back cannot leave while one
  // runs.
  m_pImportButton->setEnabled(false);
  m_pBack->setEnabled(false);
  // A range of 0 to 1 at 0 shows an empty bar until the first Progress gives the real total.
  m_pProgress->setRange(0, 1);
  m_pProgress->setValue(0);
  m_pProgress->setTextVisible(true);
  ShowStatus(Text(kImporting, L"Importing the reports of %1...").arg(QString::fromStdWString(Context().strDataPath)));
  m_pImport = std::make_unique<CSalesImportJob>(m_strAddress, *static_cast<CEcrReport*>(store), Context().strDataPath);
  connect(m_pImport.get(), &CSalesImportJob::Progress, this, &CSalesDlg::OnImportProgress);
  connect(m_pImport.get(), &CSalesImportJob::Finished, this, &CSalesDlg::OnImportDone);
  m_pImport->Start();
}

void CSalesDlg::OnImportProgress(qulonglong done, qulonglong total) {
  m_pProgress->setRange(0, static_cast<int>(total));
  m_pProgress->setValue(static_cast<int>(done));
}

void CSalesDlg::OnImportDone() {
  // The job is inside its own signal here: it goes once that has returned.
  CSalesImportJob* job = m_pImport.release();
  job->deleteLater();
  m_pProgress->setValue(m_pProgress->maximum());
  m_pImportButton->setEnabled(true);
  m_pBack->setEnabled(true);
  // A database that could not be opened before may be there now.
  if (!m_bDatabaseOpen) OpenDatabase();
  m_bFilling = true;
  FillRegisters();
  m_bFilling = false;
  // ShowSales sets its own status line, so the import's result is written after it to be the one
  // that stays.
  ShowSales();
  const ImportCounts& counts = job->Counts();
  ShowStatus(job->Succeeded()
                 ? Text(kImported, L"Imported %1 readings; %2 were imported before; %3 could not be read.")
                       .arg(counts.imported)
                       .arg(counts.duplicates)
                       .arg(counts.skipped)
                 : Text(kImportFailed, L"The import failed: %1").arg(QString::fromStdString(job->Error())));
  emit ImportFinished();
}
