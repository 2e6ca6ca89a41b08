// Rectangle arithmetic in 128-bit integers for geometry derived from settings: sums of a few
// 64-bit values never overflow, and only the part inside the destination is ever touched.
#pragma once

#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

__extension__ typedef __int128 WideInt;

struct WideRect {
  WideInt x = 0, y = 0, w = 0, h = 0;
};

inline WideInt wideMax(WideInt a, WideInt b) {
  return a > b ? a : b;
}
inline WideInt wideMin(WideInt a, WideInt b) {
  return a < b ? a : b;
}

// The part of r inside b as an int64 rectangle; false when nothing of r is inside.
inline bool clipWide(const Bounds& b, const WideRect& r, Rect& out) {
  if (r.w <= 0 || r.h <= 0) return false;
  const WideInt x0 = wideMax(r.x, b.min.x), x1 = wideMin(r.x + r.w, b.max.x);
  const WideInt y0 = wideMax(r.y, b.min.y), y1 = wideMin(r.y + r.h, b.max.y);
  if (x0 >= x1 || y0 >= y1) return false;
  // Every value lies between the bounds' corners, so each fits in 64 bits.
  out = Rect{static_cast<int64_t>(x0), static_cast<int64_t>(y0), static_cast<int64_t>(x1 - x0),
             static_cast<int64_t>(y1 - y0)};
  return true;
}

inline void fillRectBlendWide(const RgbaView& dst, const WideRect& r, Color c) {
  Rect k;
  if (clipWide(dst.bounds, r, k)) fillRectBlend(dst, k.x, k.y, k.w, k.h, c);
}

}  // namespace pinmark
