/*
 * Converts between the LOGFONT numbers a caption stores and the QFont the screens draw with, and
 * between caption texts and display texts. FontFromLogFont starts from the application font and
 * overrides only the numbers that are set. LogFontFromFont starts from a base and overwrites what
 * a QFont holds. The family table maps the high nibble of the pitch-and-family byte in both
 * directions, and the face name passes through FaceName and SetFaceName.
 */
#include "main_tool/widgets/CaptionFont.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {

struct FamilyHint {
  uint8_t family;
  QFont::StyleHint hint;
};

const FamilyHint kFamilyHints[] = {
    {FF_ROMAN, QFont::Serif},  {FF_SWISS, QFont::SansSerif},  {FF_MODERN, QFont::Monospace},
    {FF_SCRIPT, QFont::Cursive}, {FF_DECORATIVE, QFont::Decorative},
};

// Screen pixels of a point size, at the 96 dots per inch LOGFONT heights assume.
int PixelsOfPoints(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

}  // namespace

QString FaceName(const S_LOGFONT& logFont) {
  // The face array need not end in a null: the length stops at the first null or at the array's
  // end.
  const size_t length = std::find(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), L'\0') -
                        std::begin(logFont.lfFaceName);
  return QString::fromWCharArray(logFont.lfFaceName, static_cast<int>(length));
}

void SetFaceName(S_LOGFONT& logFont, const QString& face) {
  // At most 31 characters are copied, and the array is zeroed first, so nothing of a longer
  // earlier name stays behind the new one.
  const std::wstring wide = face.left(31).toStdWString();
  std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), L'\0');
  std::copy(wide.begin(), wide.end(), logFont.lfFaceName);
}

QFont FontFromLogFont(const S_LOGFONT& logFont) {
  QFont font = QApplication::font();
  const QString face = FaceName(logFont);
  if (!face.isEmpty()) font.setFamilies({face});
  // Only the high nibble decides the family; the pitch bits are ignored. A nibble with no table
  // entry, such as 0, leaves the application font's style hint.
  for (const FamilyHint& entry : kFamilyHints)
    if ((logFont.lfPitchAndFamily & 0xF0) == entry.family) font.setStyleHint(entry.hint);
  // Either sign of lfHeight gives a pixel size of its magnitude, at least 1; for example, -13 and
  // 13 both give 13 pixels.
  if (logFont.lfHeight != 0) font.setPixelSize(std::max(1, std::abs(logFont.lfHeight)));
  // The weight is clamped to 1..1000 and used as a QFont weight, so 700 gives bold and 400 normal.
  if (logFont.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(logFont.lfWeight, 1, 1000)));
  font.setItalic(logFont.lfItalic != 0);
  font.setUnderline(logFont.lfUnderline != 0);
  font.setStrikeOut(logFont.lfStrikeOut != 0);
  return font;
}

S_LOGFONT LogFontFromFont(const QFont& font, const S_LOGFONT& base) {
  S_LOGFONT logFont = base;
  // A font sized in points is converted at 96 dpi: 9 points gives lround(12.0) = 12 pixels, which
  // is stored as -12.
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : PixelsOfPoints(font.pointSizeF());
  logFont.lfHeight = -pixels;  // negative: the height of the characters themselves
  logFont.lfWeight = font.weight();
  logFont.lfItalic = font.italic() ? 1 : 0;
  logFont.lfUnderline = font.underline() ? 1 : 0;
  logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
  // Only the family nibble is replaced, and the pitch bits of base stay. A style hint with no
  // table entry, such as AnyStyle, leaves base's byte unchanged.
  for (const FamilyHint& entry : kFamilyHints)
    if (font.styleHint() == entry.hint)
      logFont.lfPitchAndFamily = static_cast<uint8_t>((logFont.lfPitchAndFamily & 0x0F) | entry.family);
  SetFaceName(logFont, font.family());
  return logFont;
}

QString CaptionToDisplay(const std::wstring& text) {
  QString display = QString::fromStdWString(text);
  display.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return display;
}

std::wstring DisplayToCaption(const QString& text) {
  QString caption = text;
  caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // Turning CRLF into LF first keeps existing pairs from becoming CR CR LF in this step.
  caption.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  return caption.toStdWString();
}
