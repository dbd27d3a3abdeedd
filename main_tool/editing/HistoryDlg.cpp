/*
 * Lists the kept versions of a data object's register file, compares the selected one with the
 * current file and can put it back. The constructor builds the controls, sizes the window and
 * fills the version list. Selecting a row rebuilds m_comparison, which feeds the differences
 * table, the table choice and the changed-records grid. Choosing another table redraws only that
 * grid. Loads into the shared data object run while a history::EditsKeptAcrossLoads is alive, and
 * the braces end its life before any widget work. Restore asks first and, on success, sets
 * m_bRestored and accepts the dialog.
 */
#include "main_tool/editing/HistoryDlg.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "main_tool/widgets/MessageBox.h"
#include "platform/FileSystem.h"

namespace {

// The template's size is the base for scaling, the reference for bottom-right anchoring and the
// window's minimum size.
constexpr int kTemplateWidth = 720;
constexpr int kTemplateHeight = 560;
// A version list of a few dozen lines and both tables without scrolling sideways.
constexpr QSize kUsefulSize(900, 700);
// Rows are added in reverse order, and damaged rows show "?" as their number, so each row keeps
// its index into m_lstVersions here.
constexpr int kListedIndexRole = Qt::UserRole;  // a version row's place in the history's list

// Scaled stretches position and size with the window. ScaledOneLine does the same but keeps the
// template height. BottomRight keeps its size and its distances from the right and bottom edges.
enum class Anchor { Scaled, ScaledOneLine, BottomRight };
struct PlacedControl {
  const CControlDef* def;
  Anchor anchor;
};
// Controls not listed here get 0 from LayoutChild and are placed by the host.
const PlacedControl kPlaces[] = {
    {&CHistoryDlg::kVersions, Anchor::Scaled},       {&CHistoryDlg::kTables, Anchor::ScaledOneLine},
    {&CHistoryDlg::kNote, Anchor::ScaledOneLine},    {&CHistoryDlg::kChangedRecords, Anchor::Scaled},
    {&CHistoryDlg::kDifferences, Anchor::Scaled},    {&CHistoryDlg::kRestore, Anchor::BottomRight},
    {&CHistoryDlg::kClose, Anchor::BottomRight}};

// The control's place in a window of `size`, from its place in the template.
QRect PlaceIn(const PlacedControl& place, const QSize& size) {
  const QRect& r = place.def->rect;
  // For example, a control at template x 620 in a window 900 wide lands at 900 - (720 - 620) =
  // 800.
  if (place.anchor == Anchor::BottomRight)
    return QRect(size.width() - (kTemplateWidth - r.x()), size.height() - (kTemplateHeight - r.y()), r.width(),
                 r.height());
  const double sx = static_cast<double>(size.width()) / kTemplateWidth;
  const double sy = static_cast<double>(size.height()) / kTemplateHeight;
  // At 900 by 700 both factors are 1.25, so a template rect (10, 10, 200, 100) becomes (13, 13,
  // 250, 125). A one-line control keeps its height of 100.
  const int height = place.anchor == Anchor::ScaledOneLine ? r.height() : qRound(r.height() * sy);
  return QRect(qRound(r.x() * sx), qRound(r.y() * sy), qRound(r.width() * sx), height);
}

// fromStdString reads the narrow string as UTF-8.
QString Text(const std::wstring& text) { return QString::fromStdWString(text); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Leaving ItemIsEditable out of the flags makes the cell read-only. The table takes the item once
// it is passed to setItem.
QTableWidgetItem* Cell(const QString& text) {
  auto* cell = new QTableWidgetItem(text);
  cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return cell;
}

QTableWidgetItem* MarkedCell(const QString& text, bool marked) {
  QTableWidgetItem* cell = Cell(text);
  if (marked) cell->setBackground(CHistoryDlg::ChangedCellColour());
  return cell;
}

void SetUpTable(QTableWidget* table) {
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectItems);
  table->horizontalHeader()->setStretchLastSection(true);
}

}  // namespace

// The minimum is set before resizing to the useful size. FillVersions runs last, because it needs
// m_pVersions.
CHistoryDlg::CHistoryDlg(const CScreenContext& context, int32_t windowNumber, CEcrData& dataObject, bool unsavedEdits,
                         QWidget* parent)
    : CEcrDialog(context, kTemplateId, windowNumber, parent), m_data(dataObject), m_bUnsavedEdits(unsavedEdits) {
  setWindowTitle(QStringLiteral("History of %1").arg(Text(dataObject.m_strFile)));
  BuildControls();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  setMinimumSize(kTemplateWidth, kTemplateHeight);
  SetUsefulSize(kUsefulSize);
  resize(kUsefulSize);
  FillVersions();
}

// dx and dy are ignored because the place is worked out again from the current size() each time.
int CHistoryDlg::LayoutChild(QWidget* control, int, int) {
  const int id = ControlIdOf(control);
  for (const PlacedControl& place : kPlaces)
    if (place.def->id == id) {
      control->setGeometry(PlaceIn(place, size()));
      return 1;
    }
  return 0;
}

QColor CHistoryDlg::ChangedCellColour() { return QColor(255, 214, 140); }

void CHistoryDlg::BuildControls() {
  m_pVersions = PlaceControl<QTreeWidget>(this, kVersions);
  m_pVersions->setRootIsDecorated(false);
  m_pVersions->setHeaderLabels(
      {QStringLiteral("No."), QStringLiteral("Time"), QStringLiteral("Action"), QStringLiteral("Port"),
       QStringLiteral("Size"), QStringLiteral("Changes")});
  m_pTables = PlaceControl<QComboBox>(this, kTables);
  m_pNote = PlaceControl<QLabel>(this, kNote);
  m_pRecords = PlaceControl<QTableWidget>(this, kChangedRecords);
  SetUpTable(m_pRecords);
  m_pDifferences = PlaceControl<QTableWidget>(this, kDifferences, 0, static_cast<int>(DIFFERENCE_COLUMNS));
  SetUpTable(m_pDifferences);
  m_pDifferences->verticalHeader()->hide();
  m_pDifferences->setHorizontalHeaderLabels({QStringLiteral("Table"), QStringLiteral("Record"),
                                             QStringLiteral("Field"), QStringLiteral("This version"),
                                             QStringLiteral("Current file")});
  m_pRestore = PlaceControl<QPushButton>(this, kRestore);
  // With auto-default off, Enter goes to Close, the default button. Restore stays disabled until a
  // loadable version is selected.
  m_pRestore->setAutoDefault(false);
  m_pRestore->setEnabled(false);
  auto* close = PlaceControl<QPushButton>(this, kClose);
  close->setDefault(true);
  connect(m_pVersions, &QTreeWidget::currentItemChanged, this, [this] { OnVersionSelected(); });
  connect(m_pTables, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ShowChangedRecords(); });
  connect(m_pRestore, &QPushButton::clicked, this, &CHistoryDlg::OnRestore);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

std::wstring CHistoryDlg::CurrentPath() const { return platform::ResolveInFolder(m_data.m_strFolder, m_data.m_strFile); }

// The braces end `kept` before any rows are built.
void CHistoryDlg::FillVersions() {
  {
    // The summaries of versions new since the last listing load them into the object.
    const history::EditsKeptAcrossLoads kept(m_data);
    m_lstVersions = history::ListVersionsWithSummaries(&m_data, m_data.m_strFolder, m_data.m_strFile);
  }
  // The loop counts down from the last list entry, so with 3 entries the rows are for indexes 2, 1
  // and 0, top to bottom.
  for (size_t i = m_lstVersions.size(); i-- > 0;) {
    const history::Version& v = m_lstVersions[i].version;
    auto* row = new QTreeWidgetItem(m_pVersions);
    row->setData(COL_NUMBER, kListedIndexRole, static_cast<qulonglong>(i));
    // A damaged entry gets no time, port or size. Its damage text stands in the Changes column and
    // the whole row is grey.
    if (!v.strDamage.empty()) {
      row->setText(COL_NUMBER, QStringLiteral("?"));
      row->setText(COL_ACTION, QStringLiteral("damaged"));
      row->setText(COL_CHANGES, Text(v.strDamage));
      for (int column = 0; column < VERSION_COLUMNS; ++column) row->setForeground(column, Qt::gray);
      continue;
    }
    row->setText(COL_NUMBER, QString::number(v.nNumber));
    row->setText(COL_TIME, Text(history::FormatTime(v.nTimeNs)));
    row->setText(COL_ACTION, Text(v.strAction));
    row->setText(COL_PORT, Text(v.strPort));
    row->setText(COL_SIZE, QString::number(v.nSize));
    row->setTextAlignment(COL_SIZE, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(COL_CHANGES, Text(m_lstVersions[i].strSummary));
  }
  // Only the columns before COL_CHANGES are fitted to their text.
  for (int column = 0; column < COL_CHANGES; ++column) m_pVersions->resizeColumnToContents(column);
}

// Returns null for no current row, an index outside the list or a damaged entry. That null is what
// keeps Restore disabled.
const history::Version* CHistoryDlg::SelectedVersion() const {
  const QTreeWidgetItem* row = m_pVersions->currentItem();
  if (!row) return nullptr;
  const size_t index = row->data(COL_NUMBER, kListedIndexRole).toULongLong();
  if (index >= m_lstVersions.size() || !m_lstVersions[index].version.strDamage.empty()) return nullptr;
  return &m_lstVersions[index].version;
}

void CHistoryDlg::OnVersionSelected() {
  // The comparison is emptied first, so a damaged row shows empty tables rather than those of the
  // previous selection.
  m_comparison = history::RegisterComparison();
  const history::Version* version = SelectedVersion();
  m_pRestore->setEnabled(version != nullptr);
  if (version) Compare(*version);
  else m_pNote->setText(m_pVersions->currentItem() ? QStringLiteral("This entry is damaged; it cannot be shown or restored.")
                                                   : QString());
  ShowDifferences();
  // Clearing and refilling the combo would emit currentIndexChanged several times. The blocker
  // silences it, and ShowChangedRecords runs once at the end.
  const QSignalBlocker quiet(m_pTables);
  m_pTables->clear();
  for (const history::TableChanges& table : m_comparison.tables) m_pTables->addItem(Text(table.strTable));
  ShowChangedRecords();
}

void CHistoryDlg::Compare(const history::Version& version) {
  history::CompareOutcome outcome = history::COMPARE_DONE;
  {
    const history::EditsKeptAcrossLoads kept(m_data);
    outcome = history::CompareRegisterFiles(m_data, version.strPath, CurrentPath(), m_comparison);
  }
  // Each outcome sets its own note. A version that does not load still leaves Restore enabled,
  // because SelectedVersion only rejects damaged entries.
  if (outcome == history::COMPARE_OLD_UNLOADABLE)
    m_pNote->setText(QStringLiteral("This version does not load as %1; it can still be restored.").arg(Text(m_data.m_strFile)));
  else if (outcome == history::COMPARE_NEW_UNLOADABLE)
    m_pNote->setText(QStringLiteral("The current file does not load; nothing to compare with."));
  else if (m_comparison.bSameBytes)
    m_pNote->setText(QStringLiteral("This version is the same as the current file."));
  else
    m_pNote->setText(QStringLiteral("Marked: the values of this version that the current file does not have."));
}

void CHistoryDlg::ShowDifferences() {
  m_pDifferences->setRowCount(0);
  for (const history::FieldDifference& d : m_comparison.fields) {
    const int row = m_pDifferences->rowCount();
    m_pDifferences->insertRow(row);
    m_pDifferences->setItem(row, DIFF_TABLE, Cell(Text(d.strTable)));
    // Record numbers are shown counting from one, so nRecord 0 appears as "1".
    m_pDifferences->setItem(row, DIFF_RECORD, Cell(QString::number(d.nRecord + 1)));
    m_pDifferences->setItem(row, DIFF_FIELD, Cell(Text(d.strField)));
    // Only the old version's value is highlighted. The current value beside it is plain.
    m_pDifferences->setItem(row, DIFF_VERSION, MarkedCell(Text(d.strOld), true));
    m_pDifferences->setItem(row, DIFF_CURRENT, Cell(Text(d.strNew)));
  }
  // Bytes no field shows, by their offset in the file.
  for (size_t offset : m_comparison.otherOffsets) {
    const int row = m_pDifferences->rowCount();
    m_pDifferences->insertRow(row);
    m_pDifferences->setItem(row, DIFF_TABLE, Cell(QStringLiteral("byte")));
    // The whole string is uppercased, so offset 255 appears as "0XFF".
    m_pDifferences->setItem(row, DIFF_RECORD, Cell(QStringLiteral("0x%1").arg(offset, 0, 16).toUpper()));
    m_pDifferences->setItem(row, DIFF_FIELD, Cell(QStringLiteral("no field shows it")));
  }
  m_pDifferences->resizeColumnsToContents();
}

void CHistoryDlg::ShowChangedRecords() {
  // clear() also drops the old header labels before the column count is reset.
  m_pRecords->clear();
  m_pRecords->setRowCount(0);
  m_pRecords->setColumnCount(0);
  const int chosen = m_pTables->currentIndex();
  // currentIndex is -1 when the combo is empty, for instance after a damaged or unloadable
  // version.
  if (chosen < 0 || chosen >= static_cast<int>(m_comparison.tables.size())) return;
  const history::TableChanges& table = m_comparison.tables[static_cast<size_t>(chosen)];
  QStringList headers;
  for (const std::wstring& name : table.fieldNames) headers << Text(name);
  m_pRecords->setColumnCount(static_cast<int>(headers.size()));
  m_pRecords->setHorizontalHeaderLabels(headers);
  QStringList recordNumbers;
  // The records of all tables are in one list. Only those whose nTable matches the chosen table
  // become rows, and their one-based numbers become the vertical header.
  for (const history::RecordDifference& record : m_comparison.records) {
    if (record.nTable != table.nTable) continue;
    const int row = m_pRecords->rowCount();
    m_pRecords->insertRow(row);
    recordNumbers << QString::number(record.nRecord + 1);
    // Only fields present in both the old and the new text lists are filled. A field is marked,
    // and shows the current value as a tooltip, only when the two texts differ.
    for (size_t field = 0; field < record.oldTexts.size() && field < record.newTexts.size(); ++field) {
      const bool changed = record.oldTexts[field] != record.newTexts[field];
      QTableWidgetItem* cell = MarkedCell(Text(record.oldTexts[field]), changed);
      if (changed) cell->setToolTip(QStringLiteral("Current file: %1").arg(Text(record.newTexts[field])));
      m_pRecords->setItem(row, static_cast<int>(field), cell);
    }
  }
  m_pRecords->setVerticalHeaderLabels(recordNumbers);
  m_pRecords->resizeColumnsToContents();
}

bool CHistoryDlg::ConfirmRestore(const history::Version& version) {
  const QString file = Text(m_data.m_strFile);
  // nNumber fills %1, then the two-argument arg fills %2 with the file name and %3 with the time.
  QString question = QStringLiteral("Put version %1 of %2 (%3) back?\nThe current file is kept in the history first.")
                         .arg(version.nNumber)
                         .arg(file, Text(history::FormatTime(version.nTimeNs)));
  // The warning about unsaved edits goes in front of the question only when the editor reported
  // unsaved edits.
  if (m_bUnsavedEdits)
    question = QStringLiteral("The changes to %1 that are not saved will be lost.\n").arg(file) + question;
  return EcrMessageBox(this, question, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

void CHistoryDlg::OnRestore() {
  const history::Version* version = SelectedVersion();
  if (!version || !ConfirmRestore(*version)) return;
  history::KeepRequest request;
  request.strAction = L"restore";
  // The retention for the kept copy comes from the settings file at the context's ini path.
  request.retention = history::ReadRetention(Context().strIniPath);
  std::string error;
  // On failure the error text is shown with a note that the file is unchanged, and the dialog
  // stays open on the same selection.
  if (!history::RestoreVersion(platform::JoinPath(m_data.m_strFolder, m_data.m_strFile), *version, request, error)) {
    EcrMessageBox(this, Text(error + ".\nThe file was left as it was."), MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  // The flag is set before accept() closes the dialog.
  m_bRestored = true;
  accept();
}
