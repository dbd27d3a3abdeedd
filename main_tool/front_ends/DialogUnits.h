// The exchange dialogs are laid out in the dialog units of their templates;
// these turn them into pixels for the dialogs' font.
#pragma once

#include <QRect>
#include <QSize>

QSize DialogUnitsToPixels(const QSize& size);
QRect DialogUnitsToPixels(const QRect& rect);
