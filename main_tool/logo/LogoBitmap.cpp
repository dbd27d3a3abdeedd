/*
 * Finds the graphic logo objects among the library's data objects and turns their stored dots into
 * images. LogoSize takes the width from table 0's field count and the height from its record
 * count. LogoPicture copies packed one-bit rows of that size into a monochrome image.
 * OneBitComposition reduces any picture to the same two-entry table, with index 0 black and index
 * 1 white.
 */
#include "main_tool/logo/LogoBitmap.h"

#include <cstring>

#include "model_library/contract/EcrGraphic.h"

namespace {

// Index 0 black, 1 white: the logo's rows hold 0 for a printed dot.
const QVector<QRgb> kBlackWhite = {qRgb(0, 0, 0), qRgb(255, 255, 255)};

}  // namespace

std::vector<CEcrGraphic*> FindLogos(int dataCount, const std::function<CEcrData*(int)>& dataAt) {
  std::vector<CEcrGraphic*> logos;
  for (int index = 0; index < dataCount; ++index) {
    CEcrData* data = dataAt(index);
    // The library's own classes: the kind says which, no run-time type
    // information crosses the library boundary.
    if (data && data->m_nKind == KIND_GRAPHIC) logos.push_back(static_cast<CEcrGraphic*>(data));
  }
  return logos;
}

QSize LogoSize(CEcrGraphic& logo) {
  const stTable_t* table = logo.GetTable(0);
  return table ? QSize(table->nFieldCount, table->nRecordCount) : QSize();
}

QImage LogoPicture(CEcrGraphic& logo) {
  const QSize size = LogoSize(logo);
  // Eight dots per byte: a logo 64 dots wide takes 8 bytes per row.
  const size_t rowBytes = static_cast<size_t>(size.width()) / 8;
  // A pixel buffer shorter than the bytes per row times the height gives a null image.
  if (!logo.m_bLoaded || size.isEmpty() || logo.m_abPixels.size() < rowBytes * size.height()) return QImage();
  QImage picture(size, QImage::Format_Mono);
  picture.setColorTable(kBlackWhite);
  for (int y = 0; y < size.height(); ++y)
    std::memcpy(picture.scanLine(y), logo.m_abPixels.data() + rowBytes * y, rowBytes);
  return picture;
}

QImage OneBitComposition(const QImage& composition) {
  QImage dots(composition.size(), QImage::Format_Mono);
  dots.setColorTable(kBlackWhite);
  const QImage source = composition.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    // The mask drops alpha, so only pure white maps to index 1.
    for (int x = 0; x < source.width(); ++x) dots.setPixel(x, y, (row[x] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0);
  }
  return dots;
}
