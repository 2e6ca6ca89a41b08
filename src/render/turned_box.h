// Where a box of source pixels lands when turned: the extent, around the turn's centre, of its
// corners one pixel out, turned forward. A target pixel outside it (with two pixels to spare for
// rounding) cannot sample a pixel of the box.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pinmark {

struct TurnedExtent {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
};

// The box from (bx0, by0) to (bx1, by1), inclusive, turned by cosA/sinA about the source centre
// (scx, scy).
inline TurnedExtent turnedExtent(int64_t bx0, int64_t by0, int64_t bx1, int64_t by1, double scx,
                                 double scy, double cosA, double sinA) {
  TurnedExtent e;
  for (const double sx : {static_cast<double>(bx0 - 1), static_cast<double>(bx1 + 1)}) {
    for (const double sy : {static_cast<double>(by0 - 1), static_cast<double>(by1 + 1)}) {
      const double ux = sx - scx, uy = sy - scy;
      const double dx = ux * cosA + uy * sinA, dy = uy * cosA - ux * sinA;
      e.minX = std::min(e.minX, dx), e.maxX = std::max(e.maxX, dx);
      e.minY = std::min(e.minY, dy), e.maxY = std::max(e.maxY, dy);
    }
  }
  return e;
}

}  // namespace pinmark
