// Helpers shared by the renderer tests.
#pragma once

#include <algorithm>
#include <cstdint>

#include "render/pixels.h"

namespace pinmark::testing_support {

// The smallest box holding every pixel with non-zero alpha; empty when there is none.
struct Extent {
  int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;  // inclusive
  bool empty() const { return x0 > x1; }
};

inline Extent visible(const RgbaImage& img) {
  Extent e;
  for (int64_t y = 0; y < img.height(); ++y) {
    for (int64_t x = 0; x < img.width(); ++x) {
      if (img.pixel(x, y).A == 0) continue;
      e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x);
      e.y0 = std::min(e.y0, y), e.y1 = std::max(e.y1, y);
    }
  }
  return e;
}

}  // namespace pinmark::testing_support
