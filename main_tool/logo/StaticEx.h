// A movable text label of the logo composer: a transparent static text in a
// font of its own, sized to its text, which the user drags with the left
// mouse button. It lives inside its bounding frame (its parent) and never
// leaves it, not even in part.
#pragma once

#include <QLabel>
#include <QPoint>

class CStaticEx : public QLabel {
  Q_OBJECT
 public:
  explicit CStaticEx(QWidget* frame);

  // Moves the label to the offset within its frame, keeping its size.
  void Place(const QPoint& offset);
  // New text and font; the label takes the size of the text when that still
  // fits inside the frame, and shrinks to it always.
  void SetTextAndFont(const QString& text, const QFont& font);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QSize TextSize() const;
  void FitToText();
  bool FitsInFrame(const QRect& rect) const;

  bool m_bDragging = false;
  QPoint m_grab;  // where the label was grabbed, in its own coordinates
};
