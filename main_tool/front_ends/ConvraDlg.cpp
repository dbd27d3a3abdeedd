/*
 * Lists the received reports of the data folder, each followed by rows for its kept earlier
 * versions, and converts the checked rows to CSV files. Each row stores a store index and an index
 * into m_kept. MarkConverted, ConvertRow and KeptCsvPath read those indices back, so the store's
 * report list and m_kept must stay as FillList left them. A kept version converts by copying its
 * bytes into a scratch folder, loading the store there, converting, and loading the data folder
 * again. Each conversion run ends by posting a reload of window 24.
 */
#include "main_tool/front_ends/ConvraDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <set>

#include "common/ReportCsvName.h"
#include "exchange/ReportList.h"
#include "exchange/ScratchFolder.h"
#include "main_tool/widgets/KeptVersions.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/UmEvents.h"
#include "model_library/contract/EcrReport.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

// The window number of the CSV report store, which is asked to reload after every conversion run.
constexpr int32_t kCsvReportWindow = 24;
// The dialog's fixed size in pixels, from template units with integer division: 311 * 7 / 4 = 544
// across and 247 * 7 / 4 = 432 down.
constexpr int kTemplateWidth = DialogUnitsToPixels(311);
constexpr int kTemplateHeight = DialogUnitsToPixels(247);

enum Column { COLUMN_NAME = 0, COLUMN_TIME = 1, COLUMN_CONVERTED = 2, COLUMN_COUNT = 3 };
constexpr int kNameColumnWidth = 190, kTimeColumnWidth = 64;
// Where a row keeps the index of its report in the store's list, and for an
// earlier report its index in the kept reports (-1 for a current report).
constexpr int kReportIndexRole = Qt::UserRole;
constexpr int kKeptIndexRole = Qt::UserRole + 1;
const wchar_t kCsvExtension[] = L".CSV";

// Added to a kept row's name and to its log lines, so each earlier version is told apart by the
// time FormatTime gives for it.
QString KeptText(const history::Version& version) {
  return QStringLiteral(" (kept %1)").arg(QString::fromStdString(history::FormatTime(version.nTimeNs)));
}

}  // namespace

CConvraDlg::CConvraDlg(const CScreenContext& context, CEcrData* reportStore, QWidget* parent)
    : CEcrDialog(context, kTemplateId, kWindowNumber, parent) {
  setWindowTitle(QStringLiteral("Report Convert"));
  BuildControls();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  setFixedSize(kTemplateWidth, kTemplateHeight);
  BindCaption(this, kTitleCaption);
  for (const CControlDef& def : {kConvertStart, kClose, kHint, kCheckAll, kUnCheckAll}) BindCaption(def);
  ControlOf<QPushButton>(this, kConvertStart)->setEnabled(false);
  // m_nKind is what makes the downcast to CEcrReport valid. A null store or one of another kind
  // leaves m_pStore null, the list empty and Convert Start disabled.
  if (reportStore && reportStore->m_nKind == KIND_REPORTS) {
    m_pStore = static_cast<CEcrReport*>(reportStore);
    FillList();
  }
}

void CConvraDlg::BuildControls() {
  m_pList = PlaceControl<QTreeWidget>(this, kReportList);
  m_pList->setRootIsDecorated(false);
  m_pList->setColumnCount(COLUMN_COUNT);
  m_pList->setHeaderLabels({Context().CaptionText(kWindowNumber, 7, L"ReportName"),
                            Context().CaptionText(kWindowNumber, 8, L"OutPutTime"),
                            Context().CaptionText(kWindowNumber, kConvertedCaption, L"Converted")});
  for (int column = 0; column < COLUMN_COUNT; ++column)
    m_pList->headerItem()->setTextAlignment(column, Qt::AlignCenter);
  m_pList->setColumnWidth(COLUMN_NAME, kNameColumnWidth);
  m_pList->setColumnWidth(COLUMN_TIME, kTimeColumnWidth);
  AddButton(kConvertStart, &CConvraDlg::OnConvertStart);
  AddButton(kClose, &CConvraDlg::reject);
  m_pLog = PlaceControl<QPlainTextEdit>(this, kLog);
  m_pLog->setReadOnly(true);
  PlaceControl<QLabel>(this, kHint);
  AddButton(kCheckAll, &CConvraDlg::OnCheckAll);
  AddButton(kUnCheckAll, &CConvraDlg::OnUnCheckAll);
}

QPushButton* CConvraDlg::AddButton(const CControlDef& def, void (CConvraDlg::*handler)()) {
  auto* button = PlaceControl<QPushButton>(this, def);
  // Without auto-default, Enter does not press a button just because it has focus.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, handler);
  return button;
}

void CConvraDlg::FillList() {
  // A failed load returns before any row is added, so Convert Start stays disabled.
  if (!m_pStore->Load(Context().strDataPath.c_str())) return;
  // One listing of the history tells which reports have earlier versions.
  const std::vector<std::wstring> keptFiles = history::ListKeptFiles(Context().strDataPath);
  const std::set<std::wstring> withHistory(keptFiles.begin(), keptFiles.end());
  for (const exchange::ReceivedReport& report : exchange::ReceivedReports(*m_pStore)) {
    // The row keeps its report's index: a report the store has no table for
    // gets no row, and the rows after it must still convert their own report.
    const QString time = QString::fromStdWString(report.strTime);
    AddRow(QString::fromStdWString(report.strName), time, report.nIndex, -1);
    // The report's file name is upper-cased before the lookup, so it matches only entries that
    // ListKeptFiles returns in upper case.
    if (withHistory.count(platform::ToUpper(platform::FileNameOf(report.strPath))))
      AddKeptRows(report.strPath, report.nIndex, time);
  }
  // The marks are set only after every row, current and kept, exists.
  MarkConverted();
  ControlOf<QPushButton>(this, kConvertStart)->setEnabled(true);
}

void CConvraDlg::AddRow(const QString& name, const QString& time, int reportIndex, int keptIndex) {
  auto* row = new QTreeWidgetItem(m_pList);
  row->setText(COLUMN_NAME, name);
  row->setText(COLUMN_TIME, time);
  for (int column = 0; column < COLUMN_COUNT; ++column) row->setTextAlignment(column, Qt::AlignCenter);
  row->setCheckState(COLUMN_NAME, Qt::Unchecked);
  row->setData(COLUMN_NAME, kReportIndexRole, reportIndex);
  row->setData(COLUMN_NAME, kKeptIndexRole, keptIndex);
}

void CConvraDlg::AddKeptRows(const std::wstring& reportPath, int reportIndex, const QString& time) {
  const QString name = QString::fromStdWString(platform::FileNameOf(reportPath));
  const std::vector<history::Version> versions =
      history::ListVersions(Context().strDataPath, platform::FileNameOf(reportPath));
  // The newest first, right under the current report.
  for (auto version = versions.rbegin(); version != versions.rend(); ++version) {
    // A damaged version gets neither a row nor an m_kept entry. The kept index is m_kept's size
    // before the push, so each row points at the entry pushed right after it.
    if (!version->strDamage.empty()) continue;
    AddRow(name + KeptText(*version), time, reportIndex, static_cast<int>(m_kept.size()));
    m_kept.push_back({reportIndex, *version});
  }
}

// Spaces in the time text become hyphens, and hyphens and colons are dropped. For example, a time
// text "1-2 3:4" and the base "R.CSV" give "R-12-34.CSV".
std::wstring CConvraDlg::KeptCsvName(const std::wstring& reportFileName, int64_t nKeptNs) {
  std::wstring base = ReportCsvName(reportFileName);
  // The comparison is exact, so only an upper-case ".CSV" ending is removed. Any other name keeps
  // its whole text before the stamp.
  if (base.size() >= 4 && base.compare(base.size() - 4, 4, kCsvExtension) == 0) base.erase(base.size() - 4);
  std::wstring stamp;
  for (wchar_t c : platform::Utf8ToWide(history::FormatTime(nKeptNs))) {
    if (c == L' ') stamp += L'-';
    else if (c != L'-' && c != L':') stamp += c;
  }
  return base + L"-" + stamp + kCsvExtension;
}

std::wstring CConvraDlg::KeptCsvPath(const KeptReport& kept) const {
  // The report is found by the index the kept entry stores, so this relies on the store's list
  // being the data folder's, as ConvertKept restores it.
  const std::wstring& report = m_pStore->m_lstReports[static_cast<size_t>(kept.nReportIndex)].strPath;
  return platform::JoinPath(m_pStore->m_strFolder, KeptCsvName(platform::FileNameOf(report), kept.version.nTimeNs));
}

void CConvraDlg::MarkConverted() {
  // The CSV files are written beside the reports: one listing of that
  // folder answers for every row.
  platform::CFolderIndex csvFolder(m_pStore->m_strFolder);
  const QString mark = Context().CaptionText(kWindowNumber, kConvertedMarkCaption, L"Yes");
  for (int row = 0; row < m_pList->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    const int index = item->data(COLUMN_NAME, kReportIndexRole).toInt();
    const int kept = item->data(COLUMN_NAME, kKeptIndexRole).toInt();
    // A kept report never changes: its CSV file, once there, stays current.
    const bool current =
        kept < 0 ? ReportCsvIsCurrent(m_pStore->m_lstReports[static_cast<size_t>(index)].strPath, csvFolder)
                 : CsvHoldsLines(platform::GetFileStatus(KeptCsvPath(m_kept[static_cast<size_t>(kept)])));
    // An empty text clears a mark left by an earlier pass.
    item->setText(COLUMN_CONVERTED, current ? mark : QString());
  }
}

void CConvraDlg::OnCheckAll() { SetAllChecked(true); }
void CConvraDlg::OnUnCheckAll() { SetAllChecked(false); }

void CConvraDlg::SetAllChecked(bool checked) {
  for (int row = 0; row < m_pList->topLevelItemCount(); ++row)
    m_pList->topLevelItem(row)->setCheckState(COLUMN_NAME, checked ? Qt::Checked : Qt::Unchecked);
}

void CConvraDlg::SetButtonsEnabled(bool enabled) {
  for (const CControlDef& def : {kConvertStart, kClose, kCheckAll, kUnCheckAll})
    ControlOf<QPushButton>(this, def)->setEnabled(enabled);
}

void CConvraDlg::OnConvertStart() {
  m_pLog->clear();
  // Every button, Close included, stays disabled until each checked row has been tried, whatever
  // the results.
  SetButtonsEnabled(false);
  for (int row = 0; row < m_pList->topLevelItemCount(); ++row)
    if (m_pList->topLevelItem(row)->checkState(COLUMN_NAME) == Qt::Checked) ConvertRow(row);
  // The marks are refreshed once after all rows. The reload is posted even when no row was checked
  // or every conversion failed.
  MarkConverted();
  Context().Post(new CReloadDataEvent(CReloadDataEvent::ByWindowNumber, kCsvReportWindow));
  SetButtonsEnabled(true);
}

void CConvraDlg::ConvertRow(int row) {
  const QTreeWidgetItem* item = m_pList->topLevelItem(row);
  const int index = item->data(COLUMN_NAME, kReportIndexRole).toInt();
  const int kept = item->data(COLUMN_NAME, kKeptIndexRole).toInt();
  // A kept row never reaches the current report's path, whose CSV name would overwrite the current
  // report's CSV file.
  if (kept >= 0) {
    ConvertKeptRow(m_kept[static_cast<size_t>(kept)]);
    return;
  }
  const std::wstring& report = m_pStore->m_lstReports[index].strPath;
  AppendLog(QStringLiteral("[Start]:%1").arg(QString::fromStdWString(report)));
  const std::wstring csv = platform::JoinPath(m_pStore->m_strFolder, ReportCsvName(platform::FileNameOf(report)));
  // The existing CSV file is kept first. If that fails, the report is not converted and only the
  // log records it.
  if (!KeepBeforeReplacing(this, Context(), csv, L"convert")) {
    AppendLog(QStringLiteral("[End  ]:Convert Fail"));
    return;
  }
  // A null folder is passed here, while the kept path passes its scratch folder.
  if (m_pStore->ConvertReport(index, nullptr)) {
    AppendLog(QStringLiteral("[End  ]:Convert Success"));
    return;
  }
  // The message names the row as the list shows it, name and time run together.
  EcrMessageBox(this,
                Context().CaptionText(kWindowNumber, 9, L"There is no data..") + QStringLiteral("\n ") +
                    item->text(COLUMN_NAME) + item->text(COLUMN_TIME),
                MsgButtons::Ok, MsgIcon::Warning);
  AppendLog(QStringLiteral("[End  ]:Convert Fail"));
}

void CConvraDlg::ConvertKeptRow(const KeptReport& kept) {
  const std::wstring& report = m_pStore->m_lstReports[static_cast<size_t>(kept.nReportIndex)].strPath;
  AppendLog(QStringLiteral("[Start]:%1").arg(QString::fromStdWString(report) + KeptText(kept.version)));
  const std::wstring csv = KeptCsvPath(kept);
  if (!KeepBeforeReplacing(this, Context(), csv, L"convert")) {
    AppendLog(QStringLiteral("[End  ]:Convert Fail"));
    return;
  }
  // An empty string means success. Any other text is the reason, shown in a message box.
  const std::string problem = ConvertKept(kept);
  if (problem.empty()) {
    AppendLog(QStringLiteral("[End  ]:Convert Success: %1").arg(QString::fromStdWString(platform::FileNameOf(csv))));
    return;
  }
  EcrMessageBox(this, QString::fromStdString(problem), MsgButtons::Ok, MsgIcon::Warning);
  AppendLog(QStringLiteral("[End  ]:Convert Fail"));
}

std::string CConvraDlg::ConvertKept(const KeptReport& kept) {
  const std::wstring name =
      platform::FileNameOf(m_pStore->m_lstReports[static_cast<size_t>(kept.nReportIndex)].strPath);
  // Every failure returns this prefix followed by the step that failed.
  const std::string what = "The earlier " + platform::WideToUtf8(name) + " was not converted: ";
  const exchange::CScratchFolder scratch("convert");
  std::vector<uint8_t> bytes;
  if (!scratch.Made()) return what + "no scratch folder could be made";
  if (!history::ReadVersion(kept.version, bytes)) return what + "its kept bytes cannot be read";
  const std::wstring folder = scratch.Subfolder("report");
  // The kept bytes are written under the report's current file name, so the store, loaded on the
  // scratch subfolder, lists them as that report.
  if (folder.empty() || !platform::WriteFileAtomic(platform::JoinPath(folder, name), bytes))
    return what + "it cannot be copied into a scratch folder";
  // The store converts the reports of its folder: pointed at the scratch
  // folder for this one, then back at the data folder, whose list the rows follow.
  bool converted = false;
  // Only the entry whose file name equals the kept report's is converted. A failed Load leaves
  // converted false.
  if (m_pStore->Load(folder.c_str()))
    for (size_t i = 0; i < m_pStore->m_lstReports.size() && !converted; ++i)
      converted = platform::FileNameOf(m_pStore->m_lstReports[i].strPath) == name &&
                  m_pStore->ConvertReport(static_cast<int>(i), folder.c_str());
  // The data folder is loaded again whether or not the scratch conversion worked, so the rows'
  // stored indices refer to the data folder's list again.
  m_pStore->Load(Context().strDataPath.c_str());
  std::vector<uint8_t> csv;
  // The CSV is read back from the scratch subfolder under ReportCsvName's name for the report. A
  // missing file counts as a failed conversion.
  if (!converted || !platform::ReadFileBytes(platform::JoinPath(folder, ReportCsvName(name)), csv))
    return what + "it does not convert";
  // The copy goes to KeptCsvPath, built from the store's folder as reloaded above.
  if (!platform::WriteFileAtomic(KeptCsvPath(kept), csv)) return what + platform::WriteProblem(KeptCsvPath(kept));
  return std::string();
}

void CConvraDlg::AppendLog(const QString& line) {
  m_pLog->appendPlainText(line);
  // Scrolls to the bottom so that the newest line stays in view.
  m_pLog->verticalScrollBar()->setValue(m_pLog->verticalScrollBar()->maximum());
  // The conversions run one after the other in this handler: let each line
  // show before the next report is read, without taking any user input.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
