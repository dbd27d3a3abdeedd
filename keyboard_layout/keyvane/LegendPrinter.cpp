/*
 * Draws a legend sheet at true size on any QPainter device and builds three outputs on that.
 * DrawLegendSheet converts millimetres with the device's logical DPI, then draws the title, the
 * cut marks and dotted cell edges, and each legend at the largest font that fits. PDF and PNG go
 * through QSaveFile, so the target file is replaced only on a successful commit. The PDF and the
 * printer centre the sheet on the page, while the PNG is exactly the sheet's size.
 * LegendPageLayout picks the paper for both the PDF and the print dialog.
 */
#include "keyboard_layout/keyvane/LegendPrinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QtMath>

namespace {

constexpr double MM_PER_INCH = 25.4;
// At 1200 dpi, one millimetre is about 47.2 device units.
constexpr int PDF_DPI = 1200;
// Legend text starts at the largest size that fits its square and shrinks
// in half points; the title has one size.
constexpr double LEGEND_POINTS_MAX = 9.0;
constexpr double LEGEND_POINTS_MIN = 4.0;
// The sizes tried are 9, 8.5, down to 4 points, eleven in all; halves are exact in binary, so the
// loop reaches 4.0 exactly.
constexpr double LEGEND_POINTS_STEP = 0.5;
constexpr double TITLE_POINTS = 8.0;
constexpr double CUT_MARK_MM = 0.2;
constexpr double CELL_EDGE_MM = 0.1;
const QColor kMarkColour(Qt::black);
const QColor kCellEdgeColour(160, 160, 160);

const QPageSize::PageSizeId kStandardPages[] = {QPageSize::A4, QPageSize::A3};

// Millimetres of the sheet to pixels of the painter's device.
struct DeviceScale {
  double dX, dY;
  QPointF origin;
  // At 300 dpi the scale is about 11.81 px/mm, so (10, 12) mm maps to origin + (118.1, 141.7).
  QPointF Point(double xMm, double yMm) const { return origin + QPointF(xMm * dX, yMm * dY); }
  QRectF Rect(const SheetRect& r) const { return QRectF(Point(r.dX, r.dY), QSizeF(r.dWidth * dX, r.dHeight * dY)); }
};

DeviceScale ScaleOf(const QPainter& painter, const QPointF& origin) {
  const QPaintDevice* device = painter.device();
  // The x and y scales are kept apart because a device may report different DPI on each axis.
  return {device->logicalDpiX() / MM_PER_INCH, device->logicalDpiY() / MM_PER_INCH, origin};
}

QFont LegendFont(double points) {
  // The style hint lets font matching fall back to some sans-serif font when DejaVu Sans is
  // absent.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  return font;
}

// Caption texts may break lines with CR LF.
QString LegendText(const std::wstring& name) {
  // Each CR LF pair becomes a single newline, so a break is one line feed.
  return QString::fromStdWString(name).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The largest font at which the text fits the area with whole words wrapped;
// the smallest size with breaks anywhere when none does.
int FitFont(QPainter& painter, const QString& text, const QRectF& area) {
  // Each try sets the painter's font, and the one that fits stays set; DrawLegends draws with it
  // right after.
  for (double points = LEGEND_POINTS_MAX; points >= LEGEND_POINTS_MIN; points -= LEGEND_POINTS_STEP) {
    painter.setFont(LegendFont(points));
    // The metrics are taken on the painter's device, so sizes are measured in that device's
    // pixels, the same units as `area`.
    const QRectF needed = QFontMetricsF(painter.font(), painter.device())
                              .boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, text);
    if (needed.width() <= area.width() && needed.height() <= area.height()) return Qt::TextWordWrap;
  }
  // When even 4 pt does not fit with whole words, the text may break anywhere, and it can still
  // overflow the area.
  painter.setFont(LegendFont(LEGEND_POINTS_MIN));
  return Qt::TextWrapAnywhere;
}

void DrawCutLines(QPainter& painter, const CLegendSheet& sheet, const DeviceScale& scale) {
  // Pen widths are in device pixels; at 300 dpi, 0.2 mm is about 2.4 px. The x scale is used for
  // both directions.
  QPen mark(kMarkColour, CUT_MARK_MM * scale.dX);
  painter.setPen(mark);
  for (const SheetLine& line : sheet.CutMarks())
    painter.drawLine(scale.Point(line.dX1, line.dY1), scale.Point(line.dX2, line.dY2));
  QPen edge(kCellEdgeColour, CELL_EDGE_MM * scale.dX, Qt::DotLine);
  painter.setPen(edge);
  painter.setBrush(Qt::NoBrush);
  // Each cell draws its own rectangle, so shared edges are drawn twice.
  for (int row = 0; row < sheet.Rows(); ++row)
    for (int column = 0; column < sheet.Columns(); ++column) painter.drawRect(scale.Rect(sheet.Cell(row, column)));
}

void DrawLegends(QPainter& painter, const CLegendSheet& sheet, const DeviceScale& scale) {
  painter.setPen(Qt::black);
  for (int row = 0; row < sheet.Rows(); ++row) {
    for (int column = 0; column < sheet.Columns(); ++column) {
      const QString text = LegendText(sheet.Name(row, column));
      const QRectF area = scale.Rect(sheet.TextArea(row, column));
      const int wrap = FitFont(painter, text, area);
      painter.drawText(area, Qt::AlignCenter | wrap, text);
    }
  }
}

void DrawTitle(QPainter& painter, const CLegendSheet& sheet, const DeviceScale& scale) {
  painter.setPen(Qt::black);
  painter.setFont(LegendFont(TITLE_POINTS));
  // The title is drawn on a single line at one size.
  painter.drawText(scale.Rect(sheet.TitleArea()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromStdWString(sheet.Title()));
}

QSizeF SheetSizePixels(const CLegendSheet& sheet, const QPaintDevice& device) {
  return QSizeF(sheet.Width() * device.logicalDpiX() / MM_PER_INCH, sheet.Height() * device.logicalDpiY() / MM_PER_INCH);
}

// Where the sheet starts when it is centred in an area of the device; a
// sheet larger than the area overhangs it evenly.
QPointF CentredOrigin(const QRectF& area, const QSizeF& sheet) {
  // When the sheet is larger the offset is negative: a 120-unit sheet in a 100-unit area starts at
  // x - 10.
  return area.topLeft() + QPointF((area.width() - sheet.width()) / 2, (area.height() - sheet.height()) / 2);
}

QString CannotWrite(const QString& path, const QString& reason) {
  return QStringLiteral("cannot write %1: %2").arg(path, reason);
}

bool Commit(QSaveFile& file, QString& error) {
  if (file.commit()) return true;
  error = CannotWrite(file.fileName(), file.errorString());
  return false;
}

}  // namespace

void DrawLegendSheet(QPainter& painter, const CLegendSheet& sheet, const QPointF& origin) {
  const DeviceScale scale = ScaleOf(painter, origin);
  painter.setRenderHint(QPainter::Antialiasing);
  // The legends are drawn last, so their text lies over the dotted cell edges.
  DrawTitle(painter, sheet, scale);
  DrawCutLines(painter, sheet, scale);
  DrawLegends(painter, sheet, scale);
}

QPageLayout LegendPageLayout(const CLegendSheet& sheet) {
  const QMarginsF none;
  // Each page is tried in landscape, so the sheet's width is compared with the long side. At 19
  // mm, 15 columns (295 mm) fit A4's 297 mm; 16 columns (314 mm) go to A3.
  for (QPageSize::PageSizeId id : kStandardPages) {
    const QSizeF portrait = QPageSize(id).size(QPageSize::Millimeter);
    if (sheet.FitsIn(portrait.height(), portrait.width()))
      return QPageLayout(QPageSize(id), QPageLayout::Landscape, none, QPageLayout::Millimeter);
  }
  // When the sheet fits neither page, the page is exactly the sheet's size.
  const QPageSize own(QSizeF(sheet.Width(), sheet.Height()), QPageSize::Millimeter, QStringLiteral("Key legends"),
                      QPageSize::ExactMatch);
  return QPageLayout(own, QPageLayout::Portrait, none, QPageLayout::Millimeter);
}

bool WriteLegendPdf(const CLegendSheet& sheet, const QString& path, QString& error) {
  QSaveFile file(path);
  // Opening comes first, so a failure leaves any existing file untouched.
  if (!file.open(QIODevice::WriteOnly)) {
    error = CannotWrite(path, file.errorString());
    return false;
  }
  QPdfWriter writer(&file);
  writer.setResolution(PDF_DPI);
  writer.setCreator(QStringLiteral("Keyvane"));
  writer.setTitle(QString::fromStdWString(sheet.Title()));
  writer.setPageLayout(LegendPageLayout(sheet));
  QPainter painter;
  // Returning here without a commit makes QSaveFile discard the partial output.
  if (!painter.begin(&writer)) {
    error = CannotWrite(path, QStringLiteral("the PDF cannot be started"));
    return false;
  }
  // The full page rectangle is taken in PDF units, since the layout has no margins.
  const QRectF page = writer.pageLayout().fullRectPixels(writer.resolution());
  DrawLegendSheet(painter, sheet, CentredOrigin(page, SheetSizePixels(sheet, writer)));
  // end() finishes writing the PDF into the file before the commit.
  painter.end();
  return Commit(file, error);
}

bool WriteLegendPng(const CLegendSheet& sheet, const QString& path, QString& error) {
  const double pixelsPerMm = LEGEND_PNG_DPI / MM_PER_INCH;
  // The size is rounded up: 200 x 74 mm at 300 dpi gives 2362.2 x 874.02, so 2363 x 875 px.
  QImage image(qCeil(sheet.Width() * pixelsPerMm), qCeil(sheet.Height() * pixelsPerMm), QImage::Format_RGB32);
  // 300 dpi is 11811 dots per metre. This is set before painting because the image's logical DPI,
  // which ScaleOf reads, comes from these values.
  const int dotsPerMeter = qRound(pixelsPerMm * 1000);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  // An RGB32 image starts uninitialised, so it is filled white first.
  image.fill(Qt::white);
  {
    // The scope ends the painter before the image is saved.
    QPainter painter(&image);
    DrawLegendSheet(painter, sheet, QPointF(0, 0));
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = CannotWrite(path, file.errorString());
    return false;
  }
  if (!image.save(&file, "PNG")) {
    // Cancelling makes the commit fail and leaves the target as it was.
    file.cancelWriting();
    error = CannotWrite(path, QStringLiteral("the picture cannot be encoded"));
    return false;
  }
  return Commit(file, error);
}

bool PrintLegends(const CLegendSheet& sheet, QPrinter& printer, QString& error) {
  // With full-page mode the painter's origin is the paper's corner, which matches the paper
  // rectangle used for centring below.
  printer.setFullPage(true);
  // The area the printer reaches: the paper less its smallest margins.
  QPageLayout reach = printer.pageLayout();
  reach.setMode(QPageLayout::FullPageMode);
  // The check uses the printer's minimum margins rather than the margins currently set.
  reach.setMargins(reach.minimumMargins());
  const QRectF printable = reach.paintRect(QPageLayout::Millimeter);
  // Only the grid must fit; the title and cut marks may fall outside the area the printer can
  // reach.
  if (!sheet.GridFitsIn(printable.width(), printable.height())) {
    error = QStringLiteral(
                "At a key pitch of %1 mm the legends need %2 x %3 mm, but the printer reaches only %4 x %5 mm "
                "of this paper. Choose a larger paper or landscape orientation, or a smaller key pitch.")
                .arg(sheet.Pitch())
                .arg(qCeil(sheet.Grid().dWidth))
                .arg(qCeil(sheet.Grid().dHeight))
                .arg(qFloor(printable.width()))
                .arg(qFloor(printable.height()));
    return false;
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    error = QStringLiteral("the printer cannot be started");
    return false;
  }
  DrawLegendSheet(painter, sheet, CentredOrigin(printer.paperRect(QPrinter::DevicePixel), SheetSizePixels(sheet, printer)));
  // The outcome of end() is the result, but it sets no message in `error` when it fails.
  return painter.end();
}
