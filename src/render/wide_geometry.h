// Rectangle arithmetic in 128-bit integers for geometry derived from settings: sums of a few
// 64-bit values never overflow, and only the part inside the destination is ever touched.
#pragma once

#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

__extension__ typedef __int128 WideInt;

struct WideRect {
  WideInt X = 0, Y = 0, W = 0, H = 0;
};

inline WideInt wideMax(WideInt a, WideInt b) {
  return a > b ? a : b;
}
inline WideInt wideMin(WideInt a, WideInt b) {
  return a < b ? a : b;
}

// The part of r inside b as an int64 rectangle; false when nothing of r is inside.
inline bool clipWide(const Bounds& b, const WideRect& r, Rect& out) {
  if (r.W <= 0 || r.H <= 0) return false;
  const WideInt x0 = wideMax(r.X, b.Min.X), x1 = wideMin(r.X + r.W, b.Max.X);
  const WideInt y0 = wideMax(r.Y, b.Min.Y), y1 = wideMin(r.Y + r.H, b.Max.Y);
  if (x0 >= x1 || y0 >= y1) return false;
  // Every value lies between the bounds' corners, so each fits in 64 bits.
  out = Rect{static_cast<int64_t>(x0), static_cast<int64_t>(y0), static_cast<int64_t>(x1 - x0),
             static_cast<int64_t>(y1 - y0)};
  return true;
}

inline void fillRectBlendWide(const RgbaView& dst, const WideRect& r, Color c) {
  Rect k;
  if (clipWide(dst.bounds, r, k)) FillRectBlend(dst, k.X, k.Y, k.W, k.H, c);
}

}  // namespace pinmark
