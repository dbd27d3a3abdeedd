#include "main_tool/editing/EcrGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "common/KeyedRecords.h"
#include "main_tool/editing/EcrGridModel.h"
#include "main_tool/editing/ValueEntry.h"
#include "main_tool/widgets/MessageBox.h"

namespace {

constexpr int kPixelsPerCharacter = 9;
constexpr int kRowPadding = 6;
const QChar kMiddleDot(0x30FB);  // what F5 types: the katakana middle dot

// The in-place editor draws in the cells' font. It takes text of any length:
// an entry too long for its field is refused by the entry check with a
// message, never cut to fit without a word.
class CCellDelegate : public QStyledItemDelegate {
 public:
  explicit CCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setFont(index.data(Qt::FontRole).value<QFont>());
    return editor;
  }
};

// A key that types a character, not a shortcut.
bool TypesCharacter(const QKeyEvent* event) {
  const QString text = event->text();
  return !text.isEmpty() && text.at(0).isPrint() &&
         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Clipboard text of the grid: cells separated by tabs, rows by line ends.
QList<QStringList> SplitClipboardText(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QList<QStringList> rows;
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    rows << line.split(QLatin1Char('\t'));
  }
  return rows;
}

// Ctrl+Shift+Z, and whatever the platform calls redo.
bool IsRedo(const QKeyEvent* event) {
  return event->matches(QKeySequence::Redo) ||
         (event->key() == Qt::Key_Z && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier));
}

}  // namespace

CEcrGrid::CEcrGrid(const CScreenContext& context, QWidget* parent)
    : QTableView(parent), m_pModel(new CEcrGridModel(context.pCaptions, this)) {
  setModel(m_pModel);
  setItemDelegate(new CCellDelegate(this));
  connect(m_pModel, &CEcrGridModel::entryRefused, this, &CEcrGrid::ShowRefusal);
  // Cells are picked one range at a time; a column header selects its
  // column, a row header nothing. Nothing is dragged, sorted or resized.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  // Right clicks on the headers belong to the grid (the record card, the
  // column's caption): the window's about menu does not come up there.
  verticalHeader()->setContextMenuPolicy(Qt::PreventContextMenu);
  horizontalHeader()->setContextMenuPolicy(Qt::PreventContextMenu);
  setDragEnabled(false);
  setSortingEnabled(false);
  setWordWrap(false);
  setShowGrid(true);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  const int cellHeight = QFontMetrics(m_pModel->data(QModelIndex(), Qt::FontRole).value<QFont>()).height();
  verticalHeader()->setDefaultSectionSize(std::max(cellHeight, verticalHeader()->fontMetrics().height()) + kRowPadding);
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);
}

stTable_t* CEcrGrid::Table() const { return m_pModel->Table(); }

int CEcrGrid::ColumnWidth(const stField_t& field, const QString& header) {
  // One byte per character in the register's single-byte code page, plus
  // the terminating zero.
  const int headerBytes = static_cast<int>(header.toStdWString().size()) + 1;
  return kPixelsPerCharacter * std::max(field.nWidth, headerBytes);
}

int CEcrGrid::LoadTable(stTable_t* table, int level) {
  if (!table) return 0;
  m_pModel->Bind(table);
  SizeColumns(level);
  return 1;
}

void CEcrGrid::Empty() { m_pModel->Bind(nullptr); }

void CEcrGrid::SizeColumns(int level) {
  const stTable_t* table = Table();
  for (int field = 0; field < m_pModel->columnCount(); ++field) {
    const stField_t& descriptor = table->aFields[field];
    setColumnWidth(field, ColumnWidth(descriptor, m_pModel->HeaderText(field)));
    setColumnHidden(field, descriptor.nLevel < level);
  }
}

int CEcrGrid::RefreshHeaders() {
  if (!Table()) return 0;
  m_pModel->RefreshHeaders();
  SizeColumns(-1);
  viewport()->update();
  return 1;
}

int CEcrGrid::GetCellState(int field, int record) const { return m_pModel->State(record, field); }

int CEcrGrid::GetCellText(int field, int record, std::wstring& text) const {
  const stTable_t* table = Table();
  return table && FormatStoredValue(*table, field, record, text) ? 1 : 0;
}

void CEcrGrid::ShowRefusal(const QString& message) {
  if (m_bInCommand) m_lstRefusals << message;
  else EcrMessageBox(this, message, MsgButtons::Ok, MsgIcon::NoIcon);
}

void CEcrGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Kept here, or the dialog's default button would act on it.
    if (state() != EditingState && (currentIndex().flags() & Qt::ItemIsEditable))
      edit(currentIndex(), EditKeyPressed, event);
    event->accept();
  } else if (event->key() == Qt::Key_Escape) {
    event->accept();
  } else if (TypesCharacter(event)) {
    StartEditWithKey(event);
  } else if (event->key() == Qt::Key_F5) {
    StartEditWithMiddleDot();
  } else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    ClearSelectedCells();
  } else if (event->matches(QKeySequence::Copy)) {
    CopySelection();
  } else if (event->matches(QKeySequence::Cut)) {
    CopySelection();
    ClearSelectedCells();
  } else if (event->matches(QKeySequence::Paste)) {
    PasteClipboard();
  } else if (IsRedo(event)) {
    StepHistory(&CEditHistory::Redo);
  } else if (event->matches(QKeySequence::Undo)) {
    StepHistory(&CEditHistory::Undo);
  } else {
    QTableView::keyPressEvent(event);
  }
}

void CEcrGrid::StartEditWithKey(QKeyEvent* event) {
  // The key opens the editor of the focus cell and becomes its first
  // character; on a read-only cell it does nothing (the grid has no
  // type-ahead search that could move the focus to another record).
  event->accept();
  const QModelIndex index = currentIndex();
  if (state() == EditingState || !index.isValid() || !(index.flags() & Qt::ItemIsEditable)) return;
  edit(index, AnyKeyPressed, event);
}

void CEcrGrid::keyboardSearch(const QString&) {}

bool CEcrGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // A click on the focus cell opens its editor at once rather than after a
  // double-click interval, so keys typed right after the click reach it.
  if (trigger == SelectedClicked && index == currentIndex()) return QTableView::edit(index, AllEditTriggers, event);
  return QTableView::edit(index, trigger, event);
}

void CEcrGrid::StartEditWithMiddleDot() {
  const QModelIndex index = currentIndex();
  if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable)) return;
  if (state() != EditingState && !edit(index, EditKeyPressed, nullptr)) return;
  if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(index))) {
    editor->selectAll();
    editor->insert(QString(kMiddleDot));
  }
}

bool CEcrGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (watched == verticalHeader()->viewport()) {
      const int row = verticalHeader()->logicalIndexAt(point.y());
      if (row >= 0) OnRowHeaderRightClick(row);
    } else if (watched == horizontalHeader()->viewport()) {
      const int column = horizontalHeader()->logicalIndexAt(point.x());
      if (column >= 0 && Table()) PostToParent(new CEditColumnCaptionEvent(column + 1));
    }
  }
  return QTableView::eventFilter(watched, event);
}

void CEcrGrid::OnRowHeaderRightClick(int row) {
  if (!Table()) return;
  // The row is clicked first, so the card's record is the focus row.
  int column = currentIndex().isValid() ? currentIndex().column() : 0;
  while (column < m_pModel->columnCount() - 1 && isColumnHidden(column)) ++column;
  const QModelIndex cell = m_pModel->index(row, column);
  selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
  PostToParent(new COpenRecordCardEvent(row + 1));
}

void CEcrGrid::PostToParent(QEvent* event) {
  if (QWidget* parent = parentWidget()) QCoreApplication::postEvent(parent, event);
  else delete event;
}

void CEcrGrid::StepHistory(stTable_t* (CEditHistory::*step)()) {
  if (state() == EditingState) return;
  const stTable_t* table = (m_pModel->History().*step)();
  if (table && table == Table()) m_pModel->RefreshValues();
}

void CEcrGrid::BeginCommand() {
  m_pModel->History().Begin(Table());
  m_bInCommand = true;
  m_lstRefusals.clear();
}

void CEcrGrid::EndCommand() {
  m_pModel->History().End();
  m_bInCommand = false;
  m_lstRefusals.removeDuplicates();
  if (!m_lstRefusals.isEmpty())
    EcrMessageBox(this, m_lstRefusals.join(QLatin1Char('\n')), MsgButtons::Ok, MsgIcon::NoIcon);
  m_lstRefusals.clear();
}

void CEcrGrid::ClearSelectedCells() {
  BeginCommand();
  // Read-only cells refuse the change in the model (flags and setData agree).
  for (const QModelIndex& index : selectionModel()->selectedIndexes())
    if (!isColumnHidden(index.column())) m_pModel->setData(index, QString());
  EndCommand();
}

QRect CEcrGrid::SelectedRange() const {
  QRect range;  // x: columns, y: rows
  for (const QModelIndex& index : selectionModel()->selectedIndexes())
    range = range.united(QRect(index.column(), index.row(), 1, 1));
  return range;
}

void CEcrGrid::CopySelection() {
  const QRect range = SelectedRange();
  if (range.isEmpty()) return;
  QStringList lines;
  for (int row = range.top(); row <= range.bottom(); ++row) {
    QStringList cells;
    for (int column = range.left(); column <= range.right(); ++column)
      if (!isColumnHidden(column)) cells << m_pModel->index(row, column).data().toString();
    lines << cells.join(QLatin1Char('\t'));
  }
  QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void CEcrGrid::PasteClipboard() {
  // From the top left cell of the selection, or the focus cell.
  const QRect range = SelectedRange();
  const QModelIndex origin = range.isEmpty() ? currentIndex() : m_pModel->index(range.top(), range.left());
  if (!origin.isValid()) return;
  BeginCommand();
  int row = origin.row();
  for (const QStringList& cells : SplitClipboardText(QApplication::clipboard()->text())) {
    if (row >= m_pModel->rowCount()) break;
    // Pasted cells fill the columns on display, from the origin rightwards.
    int column = origin.column();
    for (const QString& text : cells) {
      while (column < m_pModel->columnCount() && isColumnHidden(column)) ++column;
      if (column >= m_pModel->columnCount()) break;
      m_pModel->setData(m_pModel->index(row, column++), text);
    }
    ++row;
  }
  EndCommand();
}

CEcrGrid::Place CEcrGrid::CurrentPlace() const {
  Place place;
  place.nTop = verticalScrollBar()->value();
  place.nLeft = horizontalScrollBar()->value();
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return place;
  place.nRow = current.row();
  place.nColumn = current.column();
  if (const stTable_t* table = Table()) place.abRecord = RecordBytes(*table, place.nRow);
  return place;
}

void CEcrGrid::RestorePlace(const Place& place, bool followRecord) {
  // A reload empties the table first, which sets the scroll bars back to
  // the top; their ranges must fit the table now shown before they take the
  // old values.
  updateGeometries();
  int row = place.nRow;
  if (followRecord && row >= 0 && Table()) {
    const int found = FindRecord(*Table(), place.abRecord, row);
    if (found >= 0) row = found;
  }
  const int rows = m_pModel->rowCount(), columns = m_pModel->columnCount();
  if (place.nRow >= 0 && rows > 0 && columns > 0) {
    row = std::clamp(row, 0, rows - 1);
    const QModelIndex cell = m_pModel->index(row, std::clamp(place.nColumn, 0, columns - 1));
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
  }
  const int rowsMoved = place.nRow >= 0 ? row - place.nRow : 0;
  const int scrollPerRow = verticalScrollMode() == ScrollPerItem || rows == 0 ? 1 : rowHeight(0);
  horizontalScrollBar()->setValue(place.nLeft);
  verticalScrollBar()->setValue(place.nTop + rowsMoved * scrollPerRow);
}

bool CEcrGrid::FindText(const QString& text, bool forward) {
  const int rows = m_pModel->rowCount(), columns = m_pModel->columnCount();
  if (text.isEmpty() || rows == 0 || columns == 0) return false;
  // Cells in reading order, from the one after (or before) the focus cell
  // round to the focus cell itself.
  const int cells = rows * columns;
  const QModelIndex current = currentIndex();
  const int start = current.isValid() ? current.row() * columns + current.column() : (forward ? cells - 1 : 0);
  for (int step = 1; step <= cells; ++step) {
    const int cell = ((start + (forward ? step : -step)) % cells + cells) % cells;
    const int column = cell % columns;
    if (isColumnHidden(column)) continue;
    const QModelIndex index = m_pModel->index(cell / columns, column);
    if (!index.data().toString().contains(text, Qt::CaseInsensitive)) continue;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    return true;
  }
  return false;
}
