// From grey levels to the dots of a register logo file: one bit per dot by a
// threshold or by error diffusion, and the dots of each row arranged in the
// order the register expects. Free of Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A picture as grey levels, one byte a dot (0 black to 255 white), rows from the top.
struct GreyPlane_s {
  int nWidth = 0;
  int nHeight = 0;
  std::vector<uint8_t> abLevels;
};

// One bit a dot, set for a printed (black) dot. Rows from the top, the width
// a multiple of 8; the first byte of a row holds its leftmost eight dots, the
// most significant bit leftmost.
struct LogoDots_s {
  int nWidth = 0;
  int nHeight = 0;
  std::vector<uint8_t> abRows;

  size_t RowBytes() const { return static_cast<size_t>(nWidth) / 8; }
};

enum DotMethod {
  DOTS_THRESHOLD = 0,  // darker than mid-grey prints: drawings, text, one-bit pictures
  DOTS_DIFFUSION = 1,  // Floyd-Steinberg error diffusion: photographs
};

// Asked between rows; false stops the work.
using KeepGoing = std::function<bool()>;

// The dots of the plane; a width that is not a multiple of 8 is padded with
// unprinted dots on the right. False when `keepGoing` stopped it.
bool MakeDots(const GreyPlane_s& grey, DotMethod method, const KeepGoing& keepGoing, LogoDots_s& dots);

// The bytes of the logo file: the rows from the top, each row's bytes and
// bits in the order of the arrangement (the first converter parameter):
// 0 bytes from the right end, bit 0 leftmost; 1 bytes from the left, the most
// significant bit leftmost; 2 bytes from the right, the most significant bit
// leftmost; any other bytes from the left, bit 0 leftmost.
std::vector<uint8_t> ArrangeLogoFile(const LogoDots_s& dots, int arrangement);
