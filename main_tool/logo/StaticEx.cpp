/*
 * Implements the draggable composer label. Each change of text or font goes through FitToText,
 * which sizes the label to its text. A left-button press, the following moves and the release make
 * up a drag. Every size and position change is checked by FitsInFrame against the parent's
 * rectangle.
 */
#include "main_tool/logo/StaticEx.h"

#include <QFontMetrics>
#include <QMouseEvent>

CStaticEx::CStaticEx(QWidget* frame) : QLabel(frame) {
  // No background of its own: the frame's picture shows through.
  setAutoFillBackground(false);
  setCursor(Qt::SizeAllCursor);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The label starts at size zero, so its first text counts as growing and is checked against the
  // frame.
  resize(0, 0);
}

void CStaticEx::Place(const QPoint& offset) { move(offset); }

void CStaticEx::SetTextAndFont(const QString& text, const QFont& font) {
  setFont(font);
  setText(text);
  FitToText();
}

// An italic text leans out of its advance: it gets 2 x (height / 10) pixels more.
QSize CStaticEx::TextSize() const {
  const QFontMetrics metrics(font());
  const QSize size(metrics.horizontalAdvance(text()), text().isEmpty() ? 0 : metrics.height());
  // Integer division is used here: a height of 17 adds 2 x 1 = 2 pixels, and a height below 10
  // adds nothing.
  return font().italic() ? size + QSize(2 * (size.height() / 10), 0) : size;
}

void CStaticEx::FitToText() {
  const QSize wanted = TextSize();
  const bool growing = wanted.width() > width() || wanted.height() > height();
  // Shrinking always fits, so only growth is checked. A text too large for the frame keeps the old
  // size.
  if (growing && !FitsInFrame(QRect(pos(), wanted))) return;
  resize(wanted);
}

bool CStaticEx::FitsInFrame(const QRect& rect) const {
  // contains() needs the whole rectangle inside. A right edge at width - 1 fits, and one pixel
  // more does not.
  return parentWidget() && parentWidget()->rect().contains(rect);
}

void CStaticEx::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
  m_bDragging = true;
  m_grab = event->position().toPoint();
}

void CStaticEx::mouseMoveEvent(QMouseEvent* event) {
  if (!m_bDragging || !(event->buttons() & Qt::LeftButton)) return QLabel::mouseMoveEvent(event);
  // The label moves by the mouse's offset from the grab point. A step that would leave the frame
  // is dropped whole, so the label stops at the edge instead of sliding along it.
  const QRect moved = geometry().translated(event->position().toPoint() - m_grab);
  if (FitsInFrame(moved)) move(moved.topLeft());
}

void CStaticEx::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_bDragging = false;
  QLabel::mouseReleaseEvent(event);
}
