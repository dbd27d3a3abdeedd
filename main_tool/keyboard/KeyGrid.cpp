/*
 * Implements the key grid as a table view over its own item model, with one item per key position.
 * The dialog calls SetKeyCount, then SetKey for each position, and later SetKeyText when a
 * function is put on a key; SetKeyText changes only cells that SetKey created. Each cell's tip
 * comes from FitsCell, which measures the word-wrapped text against the fixed cell size, so a tip
 * appears only for text that would be cut off. SelectedKeys reads the selection model and returns
 * the keys column by column.
 */
#include "main_tool/keyboard/KeyGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QStyle>
#include <algorithm>
#include <tuple>

namespace {

// The key texts: "MS UI Gothic" 11 pixels high where the machine has it.
QFont KeyFont() {
  QFont font(QStringLiteral("MS UI Gothic"));
  // A pixel size, not a point size, keeps the text height in step with the cells, which are fixed
  // in pixels.
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  return font;
}

// A minimum of 1 lets the default size apply even below the style's minimum, and Fixed stops the
// user from resizing.
void FixSectionSize(QHeaderView* header, int size) {
  header->hide();
  header->setMinimumSectionSize(1);
  header->setDefaultSectionSize(size);
  header->setSectionResizeMode(QHeaderView::Fixed);
}

}  // namespace

// Windows colour values 0xE0FFFF and 0xDCDCDC (red in the low byte).
const QColor CKeyGrid::kAssignableColour(0xFF, 0xFF, 0xE0);
const QColor CKeyGrid::kFixedColour(0xDC, 0xDC, 0xDC);

CKeyGrid::CKeyGrid(QWidget* parent) : QTableView(parent), m_pKeys(new QStandardItemModel(this)) {
  setModel(m_pKeys);
  setFont(KeyFont());
  FixSectionSize(horizontalHeader(), kCellWidth);
  FixSectionSize(verticalHeader(), kCellHeight);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Extended selection gives dragged ranges and single cells added with Ctrl.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(true);
  // Wrapped text is clipped at the cell edge with no ellipsis, which is why a long text also goes
  // into the tip.
  setTextElideMode(Qt::ElideNone);
}

void CKeyGrid::SetKeyCount(int rows, int columns) {
  // clear() removes every item, so each position has no cell until SetKey creates one.
  m_pKeys->clear();
  m_pKeys->setRowCount(rows);
  m_pKeys->setColumnCount(columns);
}

void CKeyGrid::SetKey(KeyPosition key, const QString& text, bool assignable) {
  auto* cell = new QStandardItem;
  cell->setBackground(assignable ? kAssignableColour : kFixedColour);
  // Left-top alignment matches the flags FitsCell measures with.
  cell->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_pKeys->setItem(key.nRow, key.nColumn, cell);
  SetKeyText(key, text);
}

void CKeyGrid::SetKeyText(KeyPosition key, const QString& text) {
  QStandardItem* cell = m_pKeys->item(key.nRow, key.nColumn);
  // A position without an item is left unchanged.
  if (!cell) return;
  cell->setText(text);
  // A text that fits sets an empty tip, which also removes the tip of an earlier, longer text.
  cell->setToolTip(FitsCell(text) ? QString() : text);
}

QString CKeyGrid::KeyText(KeyPosition key) const { return m_pKeys->index(key.nRow, key.nColumn).data().toString(); }

QColor CKeyGrid::KeyColour(KeyPosition key) const {
  return m_pKeys->index(key.nRow, key.nColumn).data(Qt::BackgroundRole).value<QBrush>().color();
}

QString CKeyGrid::KeyTip(KeyPosition key) const {
  return m_pKeys->index(key.nRow, key.nColumn).data(Qt::ToolTipRole).toString();
}

bool CKeyGrid::FitsCell(const QString& text) const {
  // The item view keeps a focus frame's margin on either side of the text.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  // With a focus margin of 2, each side loses 3 pixels, leaving 39 by 40 pixels for the text.
  const QRect room(0, 0, kCellWidth - 2 * margin, kCellHeight);
  const QRect needed = fontMetrics().boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  // The text fits only if both its width and its height stay inside the room.
  return needed.width() <= room.width() && needed.height() <= room.height();
}

std::vector<KeyPosition> CKeyGrid::SelectedKeys() const {
  std::vector<KeyPosition> keys;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) keys.push_back({index.row(), index.column()});
  std::sort(keys.begin(), keys.end(), [](const KeyPosition& left, const KeyPosition& right) {
    // Compares the column first and then the row, so (row 2, column 0) comes before (row 0, column
    // 1).
    return std::tie(left.nColumn, left.nRow) < std::tie(right.nColumn, right.nRow);
  });
  return keys;
}
