/*
 * Turns a grey plane into one-bit dots and those dots into the bytes of a logo file. MakeDots
 * fills a LogoDots_s row by row, by threshold or by error diffusion, and asks keepGoing before
 * each row. The dots always use one layout, with the first byte and its most significant bit
 * leftmost, so only ArrangeLogoFile deals with the file's order. It moves the bytes within each
 * row and can reverse the bits of each byte.
 */
#include "logo_converter/LogoDots.h"

namespace {

constexpr int kMidGrey = 128;
constexpr int kWhite = 255;

uint8_t ReverseBits(uint8_t byte) {
  // Swaps the nibbles, then the bit pairs, then single bits: 0x01 becomes 0x80 and 0xC0 becomes
  // 0x03.
  byte = static_cast<uint8_t>((byte & 0xF0) >> 4 | (byte & 0x0F) << 4);
  byte = static_cast<uint8_t>((byte & 0xCC) >> 2 | (byte & 0x33) << 2);
  return static_cast<uint8_t>((byte & 0xAA) >> 1 | (byte & 0x55) << 1);
}

struct Arrangement_s {
  bool bFromTheRight;  // the row's last byte holds its leftmost dots
  bool bBitZeroLeft;   // within a byte, bit 0 is the leftmost dot
};

Arrangement_s ArrangementOf(int arrangement) {
  // The case numbers are the first converter parameter; any other value, negative ones included,
  // takes the default.
  switch (arrangement) {
    case 0: return {true, true};
    case 1: return {false, false};
    case 2: return {true, false};
    default: return {false, true};
  }
}

void PrintDot(LogoDots_s& dots, int x, int y) {
  // x = 10 sets mask 0x20 in byte 1 of the row.
  dots.abRows[static_cast<size_t>(y) * dots.RowBytes() + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

void ThresholdRow(const GreyPlane_s& grey, int y, LogoDots_s& dots) {
  const uint8_t* levels = &grey.abLevels[static_cast<size_t>(y) * grey.nWidth];
  for (int x = 0; x < grey.nWidth; ++x)
    if (levels[x] < kMidGrey) PrintDot(dots, x, y);
}

// Floyd-Steinberg over one row, the error carried into this row and the next
// (each padded by one entry at both ends). Rows alternate direction so the
// error does not drift to one side.
void DiffuseRow(const GreyPlane_s& grey, int y, std::vector<int>& thisRow, std::vector<int>& nextRow,
                LogoDots_s& dots) {
  const uint8_t* levels = &grey.abLevels[static_cast<size_t>(y) * grey.nWidth];
  // Even rows run left to right and odd rows right to left. step points ahead of the scan, so the
  // 7/16 share lands on the dot not yet decided.
  const bool bLeftToRight = y % 2 == 0;
  const int step = bLeftToRight ? 1 : -1;
  for (int i = 0; i < grey.nWidth; ++i) {
    const int x = bLeftToRight ? i : grey.nWidth - 1 - i;
    // With one padding entry at each end, e runs from 1 to nWidth, and e ± 1 always stays inside
    // the vector. Error pushed into the padding is simply lost at the edges.
    const int e = x + 1;  // index into the padded error rows
    // Errors are stored times 16 (weights 7, 3, 5 and 1 sum to 16) and divided only when used. A
    // carried 7 × 20 = 140 adds 140 / 16 = 8.
    const int value = levels[x] + thisRow[e] / 16;
    const bool bPrinted = value < kMidGrey;
    if (bPrinted) PrintDot(dots, x, y);
    // The error is measured against what was printed, black as 0 and white as 255: level 100
    // prints and passes +100, lightening its neighbours.
    const int error = value - (bPrinted ? 0 : kWhite);
    thisRow[e + step] += error * 7;
    nextRow[e - step] += error * 3;
    nextRow[e] += error * 5;
    nextRow[e + step] += error;
  }
}

}  // namespace

bool MakeDots(const GreyPlane_s& grey, DotMethod method, const KeepGoing& keepGoing, LogoDots_s& dots) {
  // The width is rounded up to whole bytes: 13 becomes 16.
  dots.nWidth = (grey.nWidth + 7) / 8 * 8;
  dots.nHeight = grey.nHeight;
  dots.abRows.assign(dots.RowBytes() * dots.nHeight, 0);
  std::vector<int> thisRow(grey.nWidth + 2, 0), nextRow(grey.nWidth + 2, 0);
  for (int y = 0; y < grey.nHeight; ++y) {
    // Checked before each row; a stop leaves `dots` partly filled and returns false.
    if (!keepGoing()) return false;
    if (method == DOTS_DIFFUSION) {
      DiffuseRow(grey, y, thisRow, nextRow, dots);
      // The row just filled becomes the current one, and the old one, cleared, collects the errors
      // for the row after.
      thisRow.swap(nextRow);
      std::fill(nextRow.begin(), nextRow.end(), 0);
    } else {
      ThresholdRow(grey, y, dots);
    }
  }
  return true;
}

std::vector<uint8_t> ArrangeLogoFile(const LogoDots_s& dots, int arrangement) {
  const Arrangement_s order = ArrangementOf(arrangement);
  const size_t rowBytes = dots.RowBytes();
  std::vector<uint8_t> file(dots.abRows.size());
  for (size_t i = 0; i < dots.abRows.size(); ++i) {
    const size_t j = i % rowBytes;
    // Byte j of a row moves to position rowBytes - 1 - j of the same row: with 3 bytes a row, byte
    // 0 goes to 2.
    const size_t target = order.bFromTheRight ? i - j + (rowBytes - 1 - j) : i;
    file[target] = order.bBitZeroLeft ? ReverseBits(dots.abRows[i]) : dots.abRows[i];
  }
  return file;
}
