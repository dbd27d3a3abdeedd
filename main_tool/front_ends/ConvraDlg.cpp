#include "main_tool/front_ends/ConvraDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include "common/ReportCsvName.h"
#include "exchange/ReportList.h"
#include "main_tool/widgets/KeptVersions.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/UmEvents.h"
#include "model_library/contract/EcrReport.h"
#include "platform/FileSystem.h"

namespace {

constexpr int32_t kCsvReportWindow = 24;
constexpr int kTemplateWidth = DialogUnitsToPixels(311);
constexpr int kTemplateHeight = DialogUnitsToPixels(247);

enum Column { COLUMN_NAME = 0, COLUMN_TIME = 1, COLUMN_CONVERTED = 2, COLUMN_COUNT = 3 };
constexpr int kNameColumnWidth = 190, kTimeColumnWidth = 64;
// Where a row keeps the index of its report in the store's list.
constexpr int kReportIndexRole = Qt::UserRole;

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
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, handler);
  return button;
}

void CConvraDlg::FillList() {
  if (!m_pStore->Load(Context().strDataPath.c_str())) return;
  for (const exchange::ReceivedReport& report : exchange::ReceivedReports(*m_pStore)) {
    auto* row = new QTreeWidgetItem(m_pList);
    row->setText(COLUMN_NAME, QString::fromStdWString(report.strName));
    row->setText(COLUMN_TIME, QString::fromStdWString(report.strTime));
    for (int column = 0; column < COLUMN_COUNT; ++column) row->setTextAlignment(column, Qt::AlignCenter);
    row->setCheckState(COLUMN_NAME, Qt::Unchecked);
    // The row keeps its report's index: a report the store has no table for
    // gets no row, and the rows after it must still convert their own report.
    row->setData(COLUMN_NAME, kReportIndexRole, report.nIndex);
  }
  MarkConverted();
  ControlOf<QPushButton>(this, kConvertStart)->setEnabled(true);
}

void CConvraDlg::MarkConverted() {
  // The CSV files are written beside the reports: one listing of that
  // folder answers for every row.
  platform::CFolderIndex csvFolder(m_pStore->m_strFolder);
  const QString mark = Context().CaptionText(kWindowNumber, kConvertedMarkCaption, L"Yes");
  for (int row = 0; row < m_pList->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    const int index = item->data(COLUMN_NAME, kReportIndexRole).toInt();
    const bool current = ReportCsvIsCurrent(m_pStore->m_lstReports[static_cast<size_t>(index)].strPath, csvFolder);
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
  SetButtonsEnabled(false);
  for (int row = 0; row < m_pList->topLevelItemCount(); ++row)
    if (m_pList->topLevelItem(row)->checkState(COLUMN_NAME) == Qt::Checked) ConvertRow(row);
  MarkConverted();
  Context().Post(new CReloadDataEvent(CReloadDataEvent::ByWindowNumber, kCsvReportWindow));
  SetButtonsEnabled(true);
}

void CConvraDlg::ConvertRow(int row) {
  const QTreeWidgetItem* item = m_pList->topLevelItem(row);
  const int index = item->data(COLUMN_NAME, kReportIndexRole).toInt();
  const std::wstring& report = m_pStore->m_lstReports[index].strPath;
  AppendLog(QStringLiteral("[Start]:%1").arg(QString::fromStdWString(report)));
  const std::wstring csv = platform::JoinPath(m_pStore->m_strFolder, ReportCsvName(platform::FileNameOf(report)));
  if (!KeepBeforeReplacing(this, Context(), csv, L"convert")) {
    AppendLog(QStringLiteral("[End  ]:Convert Fail"));
    return;
  }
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

void CConvraDlg::AppendLog(const QString& line) {
  m_pLog->appendPlainText(line);
  m_pLog->verticalScrollBar()->setValue(m_pLog->verticalScrollBar()->maximum());
  // The conversions run one after the other in this handler: let each line
  // show before the next report is read, without taking any user input.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
