#include "main_tool/front_ends/DialogUnits.h"

namespace {

// A dialog unit of the templates' 9-point font: a quarter of the average
// character width across, an eighth of the character height down.
constexpr int kPixelsPerFourUnitsX = 7;
constexpr int kPixelsPerFourUnitsY = 7;

int ToPixelsX(int units) { return units * kPixelsPerFourUnitsX / 4; }
int ToPixelsY(int units) { return units * kPixelsPerFourUnitsY / 4; }

}  // namespace

QSize DialogUnitsToPixels(const QSize& size) { return QSize(ToPixelsX(size.width()), ToPixelsY(size.height())); }

QRect DialogUnitsToPixels(const QRect& rect) {
  return QRect(ToPixelsX(rect.x()), ToPixelsY(rect.y()), ToPixelsX(rect.width()), ToPixelsY(rect.height()));
}
