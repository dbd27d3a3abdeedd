#include "main_tool/front_ends/ConvraDlg.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include "main_tool/editing/ControlId.h"
#include "main_tool/front_ends/CaptionText.h"
#include "main_tool/front_ends/DialogUnits.h"
#include "main_tool/shell/MessageBox.h"
#include "model_library/contract/CaptionManagerBase.h"
#include "model_library/contract/EcrReport.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kListId = 1047;
constexpr int kConvertStartId = 1046;
constexpr int kCloseId = 2;
constexpr int kCheckAllId = 1040;
constexpr int kUnCheckAllId = 1041;
constexpr int32_t kCsvReportWindow = 24;
constexpr QSize kTemplateSize(311, 247);

enum Column { COLUMN_NAME = 0, COLUMN_TIME = 1 };
constexpr int kNameColumnWidth = 240, kTimeColumnWidth = 64;
// Where a row keeps the index of its report in the store's list.
constexpr int kReportIndexRole = Qt::UserRole;

// The output time a report file's name carries in its last characters before
// the extension: hhmm for most kinds, yymmdd (or ddmmyy, as the register
// writes it) for the real-time journal. Only the file name is read, never the
// folder: a name too short for its time shows none.
QString OutputTime(const std::wstring& path, bool journal) {
  QString stem = QString::fromStdWString(platform::FileNameOf(path));
  const int dot = stem.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) stem.remove(dot, 4);
  const int digits = journal ? 6 : 4;
  if (stem.size() < digits) return QString();
  QString time = stem.right(digits);
  if (journal) return time.insert(4, QLatin1Char('/')).insert(2, QLatin1Char('/'));
  return time.insert(2, QLatin1Char(':'));
}

bool IsJournalCode(const wchar_t* code) {
  return code && QString::fromWCharArray(code).compare(QLatin1String("EJ"), Qt::CaseInsensitive) == 0;
}

}  // namespace

const CConvraDlg::Control CConvraDlg::kControls[] = {
    {kListId, ControlKind::ReportList, "", 0, QRect(7, 24, 297, 147), nullptr},
    {kConvertStartId, ControlKind::Button, "Convert Start", 5, QRect(7, 220, 220, 20), &CConvraDlg::OnConvertStart},
    {kCloseId, ControlKind::Button, "Close", 6, QRect(243, 220, 61, 20), &CConvraDlg::reject},
    {1045, ControlKind::Log, "", 0, QRect(7, 187, 219, 27), nullptr},
    {1169, ControlKind::Hint, "Please check the converted report. ", 4, QRect(7, 7, 160, 12), nullptr},
    {kCheckAllId, ControlKind::Button, "Check All", 2, QRect(169, 7, 60, 14), &CConvraDlg::OnCheckAll},
    {kUnCheckAllId, ControlKind::Button, "UnCheck All", 3, QRect(244, 7, 60, 14), &CConvraDlg::OnUnCheckAll},
};

CConvraDlg::CConvraDlg(CEcrData* reportStore, const FrontEndContext& context, QWidget* parent)
    : CEcrDialog(kTemplateId, kWindowNumber, parent), m_context(context) {
  setWindowTitle(QStringLiteral("Report Convert"));
  BuildControls();
  const QSize size = DialogUnitsToPixels(kTemplateSize);
  SetTemplateSize(size.width(), size.height());
  setFixedSize(size);
  BindCaption(this, 1);
  for (const Control& control : kControls)
    if (control.caption) BindCaption(FindControl(this, control.id), control.caption);
  Button(kConvertStartId)->setEnabled(false);
  if (reportStore && reportStore->m_nKind == KIND_REPORTS) {
    m_pStore = static_cast<CEcrReport*>(reportStore);
    FillList();
  }
}

void CConvraDlg::BuildControls() {
  for (const Control& control : kControls) {
    const QRect place = DialogUnitsToPixels(control.place);
    const QString text = QString::fromLatin1(control.text);
    switch (control.kind) {
      case ControlKind::ReportList: {
        m_pList = PlaceControl<QTreeWidget>(this, control.id, place);
        m_pList->setRootIsDecorated(false);
        m_pList->setColumnCount(2);
        m_pList->setHeaderLabels({CaptionOr(m_context.captions, kWindowNumber, 7, L"ReportName"),
                                  CaptionOr(m_context.captions, kWindowNumber, 8, L"OutPutTime")});
        m_pList->headerItem()->setTextAlignment(COLUMN_NAME, Qt::AlignCenter);
        m_pList->headerItem()->setTextAlignment(COLUMN_TIME, Qt::AlignCenter);
        m_pList->setColumnWidth(COLUMN_NAME, kNameColumnWidth);
        m_pList->setColumnWidth(COLUMN_TIME, kTimeColumnWidth);
        break;
      }
      case ControlKind::Button: {
        auto* button = PlaceControl<QPushButton>(this, control.id, place);
        button->setText(text);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, control.handler);
        break;
      }
      case ControlKind::Log:
        m_pLog = PlaceControl<QPlainTextEdit>(this, control.id, place);
        m_pLog->setReadOnly(true);
        break;
      case ControlKind::Hint: PlaceControl<QLabel>(this, control.id, place)->setText(text); break;
    }
  }
}

QPushButton* CConvraDlg::Button(int id) const { return qobject_cast<QPushButton*>(FindControl(this, id)); }

void CConvraDlg::FillList() {
  if (!m_pStore->Load(m_context.dataFolder.c_str())) return;
  for (size_t index = 0; index < m_pStore->m_lstReports.size(); ++index) {
    const Report_s& report = m_pStore->m_lstReports[index];
    const stTable_t* table = m_pStore->GetTable(report.nKind);
    if (!table) continue;
    auto* row = new QTreeWidgetItem(m_pList);
    row->setText(COLUMN_NAME, CaptionOr(m_context.captions, WND_TABLE_CAPTIONS, static_cast<int32_t>(table->uId),
                                        table->szCaption));
    row->setText(COLUMN_TIME, OutputTime(report.strPath, IsJournalCode(m_pStore->GetReportCode(report.nKind))));
    row->setTextAlignment(COLUMN_NAME, Qt::AlignCenter);
    row->setTextAlignment(COLUMN_TIME, Qt::AlignCenter);
    row->setCheckState(COLUMN_NAME, Qt::Unchecked);
    row->setData(COLUMN_NAME, kReportIndexRole, static_cast<int>(index));
  }
  Button(kConvertStartId)->setEnabled(true);
}

void CConvraDlg::OnCheckAll() { SetAllChecked(true); }
void CConvraDlg::OnUnCheckAll() { SetAllChecked(false); }

void CConvraDlg::SetAllChecked(bool checked) {
  for (int row = 0; row < m_pList->topLevelItemCount(); ++row)
    m_pList->topLevelItem(row)->setCheckState(COLUMN_NAME, checked ? Qt::Checked : Qt::Unchecked);
}

void CConvraDlg::SetButtonsEnabled(bool enabled) {
  for (int id : {kConvertStartId, kCloseId, kCheckAllId, kUnCheckAllId}) Button(id)->setEnabled(enabled);
}

void CConvraDlg::OnConvertStart() {
  m_pLog->clear();
  SetButtonsEnabled(false);
  for (int row = 0; row < m_pList->topLevelItemCount(); ++row)
    if (m_pList->topLevelItem(row)->checkState(COLUMN_NAME) == Qt::Checked) ConvertRow(row);
  if (m_context.reloadData) m_context.reloadData(kCsvReportWindow);
  SetButtonsEnabled(true);
}

void CConvraDlg::ConvertRow(int row) {
  const QTreeWidgetItem* item = m_pList->topLevelItem(row);
  const int index = item->data(COLUMN_NAME, kReportIndexRole).toInt();
  const Report_s& report = m_pStore->m_lstReports[static_cast<size_t>(index)];
  AppendLog(QStringLiteral("[Start]:%1").arg(QString::fromStdWString(report.strPath)));
  if (m_pStore->ConvertReport(index, nullptr)) {
    AppendLog(QStringLiteral("[End  ]:Convert Success"));
    return;
  }
  // The message names the row as the list shows it, name and time run together.
  EcrMessageBox(this,
                CaptionOr(m_context.captions, kWindowNumber, 9, L"There is no data..") + QStringLiteral("\n ") +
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
