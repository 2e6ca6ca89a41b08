// Where a picture has ink: the box around every pixel that is not fully transparent, and how
// many such pixels there are.
#pragma once

#include <algorithm>
#include <cstdint>

#include "render/pixels.h"

namespace pinmark::testing_support {

// The smallest box holding every pixel whose alpha is not 0; Rect{} when there is none.
inline Rect inkBox(const RgbaImage& img) {
  int64_t x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  for (int64_t y = 0; y < img.height(); ++y) {
    for (int64_t x = 0; x < img.width(); ++x) {
      if (img.pixel(x, y).a == 0) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return Rect{};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The number of pixels whose alpha is not 0.
inline int64_t countInked(const RgbaImage& img) {
  int64_t n = 0;
  for (int64_t y = 0; y < img.height(); ++y) {
    for (int64_t x = 0; x < img.width(); ++x)
      n += img.pixel(x, y).a != 0;
  }
  return n;
}

}  // namespace pinmark::testing_support
