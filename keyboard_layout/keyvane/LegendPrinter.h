// Puts a legend sheet on paper: a PDF file, a PNG picture or a printer, at
// its true size so that each square is exactly one key pitch wide.
#pragma once

#include <QPointF>
#include <QString>

#include "keyboard_layout/LegendSheet.h"

class QPainter;
class QPrinter;
class QPageLayout;

// Dots per inch of the PNG picture; stored in the file so that a picture
// viewer prints it at its true size.
constexpr int LEGEND_PNG_DPI = 300;

// Draws the sheet with its top left corner at `origin`, in the device's pixels.
void DrawLegendSheet(QPainter& painter, const CLegendSheet& sheet, const QPointF& origin);

// The smallest standard landscape page that holds the sheet (A4, then A3),
// else a page of the sheet's own size; no margins.
QPageLayout LegendPageLayout(const CLegendSheet& sheet);

// Each writes the whole file or leaves an existing one as it was; false with
// the reason in `error`.
bool WriteLegendPdf(const CLegendSheet& sheet, const QString& path, QString& error);
bool WriteLegendPng(const CLegendSheet& sheet, const QString& path, QString& error);
// Prints on the printer's current paper, centred on it; the edges of the
// paper that the printer cannot reach may cut off the title and the cut
// marks. False when the legends themselves do not fit in the printable area
// at their true size.
bool PrintLegends(const CLegendSheet& sheet, QPrinter& printer, QString& error);
