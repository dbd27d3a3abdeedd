/*
 * Serves one table descriptor to the grid as a Qt table model, with one row per record and one
 * column per field. Bind reads the header captions and computes every cell's state once; data,
 * flags and setData then read those states rather than computing them again. Display and edit text
 * are formatted from the stored bytes. An edit reaches the rows only through EnterValue, between
 * the history's Begin and End, so each accepted value becomes an undo step, and each refusal that
 * has a message is sent out as entryRefused.
 */
#include "main_tool/editing/EcrGridModel.h"

#include <QColor>
#include <algorithm>

#include "common/EntryCheck.h"
#include "main_tool/editing/ValueEntry.h"
#include "main_tool/widgets/CaptionFont.h"

namespace {

// Only editable cells get the white background; every other state shares the grey one, and blank
// cells also get grey text.
const QColor kEditableBackground(0xFF, 0xFF, 0xFF);
const QColor kReadOnlyBackground(0xDC, 0xDC, 0xDC);
const QColor kBlankText(0x80, 0x80, 0x80);

// The cells' fixed-pitch font: "Courier New", 12 pixels, modern family.
S_LOGFONT CellLogFont() {
  S_LOGFONT logFont;
  logFont.lfHeight = -12;
  logFont.lfWeight = 400;
  logFont.lfOutPrecision = 3;
  logFont.lfClipPrecision = 2;
  logFont.lfQuality = 1;
  logFont.lfPitchAndFamily = 0x31;
  SetFaceName(logFont, QStringLiteral("Courier New"));
  return logFont;
}

// Only the type's alignment bits count: left and centre are taken as they are, and any other
// value, including none, aligns right.
Qt::Alignment CellAlignment(uint32_t type) {
  switch (type & FT_ALIGN_MASK) {
    case FT_ALIGN_LEFT: return Qt::AlignLeft | Qt::AlignVCenter;
    case FT_ALIGN_CENTRE: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignRight | Qt::AlignVCenter;
  }
}

bool IsTextField(const stField_t& field) { return (field.uType & FT_STORAGE_MASK) == FT_TEXT; }

}  // namespace

// The fixed pitch and the typewriter hint let Qt's font matching still choose a monospaced face
// when the named face is missing, so the columns of characters stay aligned.
CEcrGridModel::CEcrGridModel(CCaptionManagerBase* captions, QObject* parent)
    : QAbstractTableModel(parent), m_pCaptions(captions), m_cellFont(FontFromLogFont(CellLogFont())) {
  m_cellFont.setFixedPitch(true);
  m_cellFont.setStyleHint(QFont::TypeWriter);
}

// Everything happens between beginResetModel and endResetModel, so attached views drop their old
// rows and columns. A negative record count becomes 0. The field count is clamped to
// 0..MAX_TABLE_FIELDS, so a descriptor can never make the model index past aFields.
void CEcrGridModel::Bind(stTable_t* table) {
  beginResetModel();
  m_pTable = table;
  m_nFields = table ? std::clamp(table->nFieldCount, 0, MAX_TABLE_FIELDS) : 0;
  m_nRecords = table ? std::max(table->nRecordCount, 0) : 0;
  // Record-major: with 5 fields, record 2 field 3 sits at 2*5+3 = 13. The fill value only matters
  // when CellState does not overwrite it, and the loop below sets every slot.
  m_abStates.assign(static_cast<size_t>(m_nRecords) * m_nFields, CELL_GREY_READ_ONLY);
  for (int record = 0; record < m_nRecords; ++record)
    for (int field = 0; field < m_nFields; ++field)
      m_abStates[static_cast<size_t>(record) * m_nFields + field] =
          static_cast<uint8_t>(CellState(*table, record, field));
  m_lstHeaders.clear();
  for (int field = 0; field < m_nFields; ++field) m_lstHeaders << FieldCaption(m_pCaptions, table->aFields[field]);
  endResetModel();
}

// Any index outside the bound table, including everything when no table is bound, reads as the
// blank state, which flags() treats as not editable.
int CEcrGridModel::State(int record, int field) const {
  if (record < 0 || record >= m_nRecords || field < 0 || field >= m_nFields) return CELL_GREY_READ_ONLY;
  return m_abStates[static_cast<size_t>(record) * m_nFields + field];
}

// Only the texts are read again. The field count and the cell states stay as Bind left them, and
// headerDataChanged tells the views to repaint and measure the headers.
void CEcrGridModel::RefreshHeaders() {
  for (int field = 0; field < m_nFields; ++field) m_lstHeaders[field] = FieldCaption(m_pCaptions, m_pTable->aFields[field]);
  if (m_nFields > 0) emit headerDataChanged(Qt::Horizontal, 0, m_nFields - 1);
}

QString CEcrGridModel::HeaderText(int field) const {
  return field >= 0 && field < m_nFields ? m_lstHeaders[field] : QString();
}

int CEcrGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_nRecords; }
int CEcrGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_nFields; }

// A blank cell is never formatted, so its stored bytes are never read.
QString CEcrGridModel::CellText(int record, int field) const {
  if (State(record, field) == CELL_GREY_READ_ONLY) return QString();
  std::wstring text;
  FormatStoredValue(*m_pTable, field, record, text);
  return QString::fromStdWString(text);
}

// The edit role returns the same text as the display role, so an editor opens holding exactly what
// the cell shows. That is also what setData compares against to spot an unchanged entry.
QVariant CEcrGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !m_pTable) return QVariant();
  const int record = index.row(), field = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return CellText(record, field);
    case Qt::BackgroundRole:
      return State(record, field) == CELL_EDITABLE ? kEditableBackground : kReadOnlyBackground;
    case Qt::ForegroundRole:
      return State(record, field) == CELL_GREY_READ_ONLY ? QVariant(kBlankText) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(CellAlignment(m_pTable->aFields[field].uType));
    case Qt::FontRole: return m_cellFont;
    default: return QVariant();
  }
}

// Row headers are 1-based: row 0 shows 1. Column headers align left for text fields and right for
// all others, whatever alignment the field gives its cells.
QVariant CEcrGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole) return section + 1;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
  }
  if (section < 0 || section >= m_nFields) return QVariant();
  if (role == Qt::DisplayRole) return m_lstHeaders[section];
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((IsTextField(m_pTable->aFields[section]) ? Qt::AlignLeft : Qt::AlignRight) |
                               Qt::AlignVCenter);
  return QVariant();
}

// Every valid cell can be selected, which lets delete, cut and copy cover grey cells too; only
// editable cells get ItemIsEditable.
Qt::ItemFlags CEcrGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (State(index.row(), index.column()) == CELL_EDITABLE) flags |= Qt::ItemIsEditable;
  return flags;
}

// Only the edit role is accepted, and only on an editable cell of a bound table.
bool CEcrGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !m_pTable) return false;
  const int record = index.row(), field = index.column();
  if (State(record, field) != CELL_EDITABLE) return false;
  const std::wstring text = value.toString().toStdWString();
  // An edit that changed nothing leaves the stored bytes as they are.
  if (text == CellText(record, field).toStdWString()) return true;
  std::wstring message;
  // Begin and End bracket a single value. When the rows end up byte for byte as before, End keeps
  // no step and restores the change count.
  m_history.Begin(m_pTable);
  const int entered = EnterValue(*m_pTable, field, record, text, message);
  m_history.End();
  if (!entered) {
    // A refusal with an empty message is still a refusal (false is returned), but nothing is
    // emitted for it.
    if (!message.empty()) emit entryRefused(QString::fromStdWString(message));
    return false;
  }
  // Only this cell is announced, even though EnterValue may have written other bytes of the rows;
  // RefreshValues exists to repaint everything.
  emit dataChanged(index, index);
  return true;
}

// Repaints every cell from the first to the last. Without any rows or fields there is no valid
// range, so nothing is emitted.
void CEcrGridModel::RefreshValues() {
  if (m_nRecords > 0 && m_nFields > 0) emit dataChanged(index(0, 0), index(m_nRecords - 1, m_nFields - 1));
}
