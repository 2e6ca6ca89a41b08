// Exact integer rounding of the ratios the game-code conversions scale by.
#pragma once

#include <cstdint>
#include <string>

#include "base/checked_math.h"

namespace pinmark::codes {

// n / d rounded half to even; d > 0.
inline int64_t roundHalfEven(int64_t n, int64_t d) {
  int64_t q = n / d, r = n % d;
  if (r < 0) r += d, --q;  // floor division
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
  return q;
}

// n / d rounded half away from zero; d > 0.
inline int64_t roundHalfAway(int64_t n, int64_t d) {
  const int64_t a = n < 0 ? -n : n;
  const int64_t q = (a + d / 2) / d;
  // (a + d/2) / d rounds halves up for even d; odd d has no exact halves.
  return n < 0 ? -q : q;
}

// v within 0..1; NaN gives 0.
inline double clamp01(double v) {
  return v > 0 ? (v < 1 ? v : 1) : 0;
}

inline int64_t clampHeight(int64_t height) {
  return clampInt(height, 240, 65535);
}

// "#rrggbb" in lower case.
inline std::string hexColour(uint8_t r, uint8_t g, uint8_t b) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "#";
  for (uint8_t v : {r, g, b}) {
    out += kHex[v >> 4];
    out += kHex[v & 15];
  }
  return out;
}

}  // namespace pinmark::codes
