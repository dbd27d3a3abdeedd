/*
 * Reads a picture through Qt into a GreyPlane_s, fitted into a frame when one is given. With a
 * frame, the reader is asked to decode at the fitted size whenever it reports the stored size;
 * otherwise the decoded image is scaled. The image is converted to ARGB32, flattened over white
 * into grey, and copied centred into a plane filled with white, so the margins of the frame are
 * unprinted.
 */
#include "logo_converter/PicturePlane.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include "platform/FileSystem.h"

namespace {

// The largest size of the picture's proportions inside the frame, at least one dot.
QSize FittedSize(const QSize& picture, int frameWidth, int frameHeight) {
  // The smaller ratio wins: 400x300 into 288x216 gives 0.72 both ways and 288x216, while 400x100
  // gives 0.72 against 2.16 and 288x72.
  const double scale = std::min(static_cast<double>(frameWidth) / picture.width(),
                                static_cast<double>(frameHeight) / picture.height());
  // The clamp keeps rounding from passing the frame and keeps a very thin picture from shrinking
  // to zero dots.
  const int width = std::clamp(static_cast<int>(std::lround(picture.width() * scale)), 1, frameWidth);
  const int height = std::clamp(static_cast<int>(std::lround(picture.height() * scale)), 1, frameHeight);
  return QSize(width, height);
}

bool TurnsSideways(QImageIOHandler::Transformations transformation) {
  return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// Asks the reader for the fitted size up front, so that a large JPEG is
// decoded at a fraction of its size instead of whole and scaled afterwards.
QSize RequestFittedSize(QImageReader& reader, int fitWidth, int fitHeight) {
  QSize stored = reader.size();
  // Without a usable stored size, an empty QSize tells the caller to fit after decoding.
  if (!stored.isValid() || stored.isEmpty()) return QSize();
  // With auto-transform, a 90° rotation swaps width and height. The fit is computed on the upright
  // shape, but the scaled size is given in the stored orientation.
  const bool bSideways = TurnsSideways(reader.transformation());
  QSize fitted = FittedSize(bSideways ? stored.transposed() : stored, fitWidth, fitHeight);
  reader.setScaledSize(bSideways ? fitted.transposed() : fitted);
  return fitted;
}

uint8_t GreyOverWhite(QRgb pixel) {
  const int alpha = qAlpha(pixel);
  // Blends over white by alpha: black at alpha 128 gives 255 - 255 × 128 / 255 = 127, and alpha 0
  // gives 255.
  return static_cast<uint8_t>(255 - (255 - qGray(pixel)) * alpha / 255);
}

void CopyCentred(const QImage& image, GreyPlane_s& plane) {
  // The leftover is halved, so an odd extra column or row goes to the right or bottom. Without a
  // fit, the plane has the image's size and both offsets are 0.
  const int left = (plane.nWidth - image.width()) / 2;
  const int top = (plane.nHeight - image.height()) / 2;
  for (int y = 0; y < image.height(); ++y) {
    // Valid because the image was converted to ARGB32, one QRgb per pixel.
    const QRgb* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* levels = &plane.abLevels[static_cast<size_t>(top + y) * plane.nWidth + left];
    for (int x = 0; x < image.width(); ++x) levels[x] = GreyOverWhite(pixels[x]);
  }
}

}  // namespace

bool ReadGreyPlane(const std::wstring& path, int fitWidth, int fitHeight, GreyPlane_s& plane, std::string& error) {
  QImageReader reader(QFile::decodeName(platform::NativePath(path).c_str()));
  // Applies the orientation stored in the file, so the picture is read upright.
  reader.setAutoTransform(true);
  const bool bFit = fitWidth > 0;
  QSize fitted = bFit ? RequestFittedSize(reader, fitWidth, fitHeight) : QSize();
  QImage image = reader.read();
  if (image.isNull()) {
    error = reader.errorString().toStdString();
    return false;
  }
  // When the reader reported no size beforehand, the fit is computed from the decoded image.
  if (bFit && !fitted.isValid()) fitted = FittedSize(image.size(), fitWidth, fitHeight);
  // The reader may not honour the scaled size exactly, so any difference is scaled away. Aspect is
  // ignored because `fitted` already keeps the proportions.
  if (bFit && image.size() != fitted)
    image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image = image.convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) {
    error = "not enough memory for the picture";
    return false;
  }
  // With a fit, the plane is the whole frame, not just the fitted picture.
  plane.nWidth = bFit ? fitWidth : image.width();
  plane.nHeight = bFit ? fitHeight : image.height();
  plane.abLevels.assign(static_cast<size_t>(plane.nWidth) * plane.nHeight, 255);
  CopyCentred(image, plane);
  return true;
}
