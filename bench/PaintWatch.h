// Notes when a widget it watches has been painted, so that a benchmark can
// stop its clock when the user would see the result.
#pragma once

#include <QEvent>
#include <QObject>

class PaintWatch : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};
