// Result codes of a logo conversion as the composer interprets them: the
// converter's own codes (its success range, its cancel code, its failures)
// and the codes of the main tool's side of the run.
#pragma once

#include <cstdint>

enum LogoConvertResult : uint32_t {
  LOGO_CONVERT_BUSY = 0xF0010000,          // another conversion is running (in any process)
  LOGO_CONVERT_START_FAILED = 0xF0030000,  // the converter could not be started
  LOGO_CONVERT_NO_BITMAP = 0xF0040000,     // the composition could not be drawn or saved
  LOGO_CONVERT_WAIT_FAILED = 0xF0050000,   // waiting for the converter failed
};

// The converter succeeded with any code from 0x01000000 to 0x01000000 + 25700.
constexpr uint32_t kConvertSuccessFirst = 0x01000000;
constexpr uint32_t kConvertSuccessLast = 0x01000000 + 25700;

inline bool IsConversionSuccess(uint32_t result) {
  return result >= kConvertSuccessFirst && result <= kConvertSuccessLast;
}
