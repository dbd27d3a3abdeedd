/*
 * The frame fills itself white, then draws the picture at its corner or, when it has none, the red
 * cross if so configured.
 */
#include "main_tool/logo/LogoFrame.h"

#include <QPainter>

namespace {

constexpr int kCrossPenWidth = 3;

}  // namespace

CLogoFrame::CLogoFrame(Empty whenEmpty, QWidget* parent) : QWidget(parent), m_whenEmpty(whenEmpty) {}

void CLogoFrame::SetPicture(const QImage& picture) {
  m_picture = picture;
  update();
}

void CLogoFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // White first, so that any part the picture does not cover stays white.
  painter.fillRect(rect(), Qt::white);
  if (!m_picture.isNull()) {
    painter.drawImage(QPoint(0, 0), m_picture);
  } else if (m_whenEmpty == Empty::RedCross) {
    painter.setPen(QPen(QColor(255, 0, 0), kCrossPenWidth));
    painter.drawLine(rect().topLeft(), rect().bottomRight());
    painter.drawLine(rect().bottomLeft(), rect().topRight());
  }
}
