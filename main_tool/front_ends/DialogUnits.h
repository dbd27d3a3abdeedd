// The exchange dialogs keep the places of their templates in dialog units;
// this turns them into pixels for the dialogs' 9-point font (a dialog unit is
// a quarter of the average character width across, an eighth of the
// character height down: 7/4 of a pixel both ways).
#pragma once

#include <QRect>

constexpr int DialogUnitsToPixels(int units) { return units * 7 / 4; }

constexpr QRect DialogUnitRect(int x, int y, int width, int height) {
  return QRect(DialogUnitsToPixels(x), DialogUnitsToPixels(y), DialogUnitsToPixels(width), DialogUnitsToPixels(height));
}
