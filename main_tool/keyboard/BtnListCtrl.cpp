/*
 * Shows a one-column list of texts drawn as push buttons and reports which entry the left mouse
 * button was released over. A private item model holds the texts, and the delegate paints the
 * view's current index sunken and every other entry raised. The press handler sets the current
 * index to the entry under the pointer. The release handler emits EntryPicked with that row, or
 * -1, and then resets the current index, so an entry looks held only between press and release.
 * Editing, selection, focus, the context menu and keyboard search are turned off, leaving the
 * mouse handlers to move the current index.
 */
#include "main_tool/keyboard/BtnListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

// Room around an entry's text inside its button.
constexpr int kTextMargin = 4;

// Draws each entry as a push button, pressed while it is the current entry,
// its text black on white, centred on one line and cut with an ellipsis.
class CButtonEntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // qobject_cast gives null when the painting widget is not an item view, and then every entry
    // is drawn raised.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    QStyleOptionButton button;
    button.rect = option.rect;
    button.state = QStyle::State_Enabled;
    // Only the current index is drawn sunken; the release handler clears it, so the pressed look
    // lasts only while the button is held.
    button.state |= view && view->currentIndex() == index ? QStyle::State_Sunken : QStyle::State_Raised;
    button.palette = option.palette;
    // The button colours are set here whatever the view's palette holds.
    button.palette.setColor(QPalette::Button, Qt::white);
    button.palette.setColor(QPalette::ButtonText, Qt::black);
    button.fontMetrics = option.fontMetrics;
    // The text gets the row width less a margin on each side; for example, a 100-pixel row leaves
    // 92 pixels before the ellipsis.
    button.text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                option.rect.width() - 2 * kTextMargin);
    // Without a widget in the option, the application style draws the button.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
  }
};

}  // namespace

// The model is parented to the view and starts with no rows and one column.
CBtnListCtrl::CBtnListCtrl(QWidget* parent) : QTableView(parent), m_pEntries(new QStandardItemModel(0, 1, this)) {
  setModel(m_pEntries);
  setItemDelegate(new CButtonEntryDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // The only column stretches to the view's width, and the horizontal scroll bar is switched off
  // to match.
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row height is the font height plus the margin above and below plus 2; a 13-pixel font gives 13
  // + 8 + 2 = 23.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2 * kTextMargin + 2);
  setShowGrid(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CBtnListCtrl::SetEntries(const QStringList& texts) {
  // Old rows are dropped before appending, so an empty list leaves no entries.
  m_pEntries->setRowCount(0);
  for (const QString& text : texts) m_pEntries->appendRow(new QStandardItem(text));
}

int CBtnListCtrl::EntryCount() const { return m_pEntries->rowCount(); }

// A row out of range gives an invalid index and therefore an empty string.
QString CBtnListCtrl::EntryText(int row) const { return m_pEntries->index(row, 0).data().toString(); }

int CBtnListCtrl::EntryAt(const QPoint& point) const {
  const QModelIndex index = indexAt(point);
  return index.isValid() ? index.row() : -1;
}

void CBtnListCtrl::mousePressEvent(QMouseEvent* event) {
  // Other buttons are ignored, and the base handler is never called, so no default selection or
  // drag starts.
  if (event->button() != Qt::LeftButton) return;
  // A press below the last entry sets an invalid index, so nothing looks held and the release
  // reports -1.
  setCurrentIndex(indexAt(event->position().toPoint()));
  viewport()->update();
}

void CBtnListCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex picked = currentIndex();
  // The signal is sent on every left release, including -1 when no entry was pressed.
  emit EntryPicked(picked.isValid() ? picked.row() : -1);
  clearSelection();
  // Resetting the current index makes the next paint draw the entry raised again.
  setCurrentIndex(QModelIndex());
  viewport()->update();
}

// Dragging over the entries moves no selection, and a double click is two
// presses of the same button.
void CBtnListCtrl::mouseMoveEvent(QMouseEvent*) {}

void CBtnListCtrl::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }
