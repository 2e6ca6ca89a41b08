// Lines, rounded rectangles, anti-aliased circles and gradients. Every loop is limited to the
// part of the shape that lies inside the destination, so absurd sizes cost no more than the
// destination holds; integer geometry saturates instead of overflowing.
#include "ui/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "base/checked_math.h"
#include "ui/circle_profile.h"
#include "ui/color_math.h"
#include "ui/corner_profile.h"

namespace pinmark {

namespace {

// Distances use sqrt (correctly rounded everywhere) so that the pixels are the same on every
// platform's maths library.
inline double dist(double dx, double dy) {
  return std::sqrt(dx * dx + dy * dy);
}

inline int64_t floorI(double v) {
  return truncToInt64(std::floor(v));
}
inline int64_t ceilI(double v) {
  return truncToInt64(std::ceil(v));
}

inline bool finite(double v) {
  return std::isfinite(v);
}

// c with its alpha scaled by a coverage above zero: the same bytes as scaleAlpha, without the
// checks a coverage from elsewhere needs.
inline Color covered(Color c, double coverage) {
  if (coverage < 1) c.a = static_cast<uint8_t>(coverage * c.a);
  return c;
}

// Lays c over pixels at coverages above zero, as blendPixel does with covered(c, coverage).
// The four corners of a box and the octants of a circle meet the same alpha over the same old
// pixel again and again (over a uniform background), so the results are remembered by alpha
// and old pixel: a result is a function of those two alone.
class CoveredBlender {
 public:
  explicit CoveredBlender(Color c) : c_(c) { keys_.fill(kNoKey); }

  void blend(uint8_t* p, double coverage) {
    const Color cc = covered(c_, coverage);
    if (cc.a == 0) return;  // blendPixel leaves the pixel as it is
    uint32_t old;
    std::memcpy(&old, p, 4);
    const uint64_t key = (uint64_t{cc.a} << 32) | old;
    const size_t slot = cc.a & (kSlots - 1);
    if (keys_[slot] == key) {
      std::memcpy(p, &results_[slot], 4);
      return;
    }
    blendInto(p, cc);
    keys_[slot] = key;
    std::memcpy(&results_[slot], p, 4);
  }

 private:
  static constexpr size_t kSlots = 64;
  static constexpr uint64_t kNoKey = ~uint64_t{0};  // no alpha and pixel give this key
  Color c_;
  std::array<uint64_t, kSlots> keys_;
  std::array<uint32_t, kSlots> results_{};
};

// dist(i, j) for whole offsets up to kTableRadius: rounded corners of at most this radius look
// their distances up instead of taking square roots. The table holds the very values dist
// gives, so the pixels are the same.
constexpr int64_t kTableRadius = 64;
using DistanceTable = std::array<double, (kTableRadius + 1) * (kTableRadius + 1)>;
// Made on first use and kept for the life of the process. As a static array the linker gives
// it 33 kB of zeros in the program file (MinGW's static locals land in .data, not .bss).
const DistanceTable& distanceTable() {
  static const DistanceTable* const table = [] {
    auto* t = new DistanceTable;
    for (int64_t i = 0; i <= kTableRadius; ++i) {
      for (int64_t j = 0; j <= kTableRadius; ++j)
        (*t)[static_cast<size_t>(i * (kTableRadius + 1) + j)] =
            dist(static_cast<double>(i), static_cast<double>(j));
    }
    return t;
  }();
  return *table;
}
inline double tableDist(const DistanceTable& t, int64_t dx, int64_t dy) {
  return t[static_cast<size_t>(std::abs(dx) * (kTableRadius + 1) + std::abs(dy))];
}

// Boxes whose corners may use the table: the radius fits it and every coordinate is small
// enough that no sum saturates and every difference of pixel and centre is exact.
inline bool tableCorners(int64_t x, int64_t y, int64_t w, int64_t h, int64_t r) {
  constexpr int64_t kLimit = int64_t{1} << 40;
  return r <= kTableRadius && x > -kLimit && x < kLimit && y > -kLimit && y < kLimit &&
         w < kLimit && h < kLimit;
}

// An inclusive pixel range clipped to [lo, hi); empty when first > last.
struct Span {
  int64_t first, last;
};
inline Span clipSpan(int64_t first, int64_t last, int64_t lo, int64_t hi) {
  return Span{std::max(first, lo), std::min(last, hi - 1)};
}

// Half the box when the radius does not fit: first the width, then the height.
int64_t clampRadius(int64_t w, int64_t h, int64_t r) {
  if (w >= 0 && r > w / 2) r = w / 2;
  if (h >= 0 && r > h / 2) r = h / 2;
  return r;
}

struct Corner {
  int64_t sx, sy;    // top-left pixel of the r x r square
  double cx, cy;     // centre the distances are measured from
  int64_t icx, icy;  // the same centre as integers (exact when tableCorners holds)
};

// The four corner squares of a rounded box and their centres: top-left, top-right,
// bottom-left, bottom-right.
void cornersOf(int64_t x, int64_t y, int64_t w, int64_t h, int64_t r, Corner out[4]) {
  const int64_t right = saturatingAdd(x, w - r);   // first column of the right squares
  const int64_t bottom = saturatingAdd(y, h - r);  // first row of the bottom squares
  const double left = static_cast<double>(saturatingAdd(x, r));
  const double top = static_cast<double>(saturatingAdd(y, r));
  const double rightC = static_cast<double>(right) - 1;
  const double bottomC = static_cast<double>(bottom) - 1;
  const int64_t iLeft = saturatingAdd(x, r), iTop = saturatingAdd(y, r);
  const int64_t iRight = saturatingSub(right, 1), iBottom = saturatingSub(bottom, 1);
  out[0] = {x, y, left, top, iLeft, iTop};
  out[1] = {right, y, rightC, top, iRight, iTop};
  out[2] = {x, bottom, left, bottomC, iLeft, iBottom};
  out[3] = {right, bottom, rightC, bottomC, iRight, iBottom};
}

// Calls fn(py, xs, outerIsLeft, distAt) for every row of the four r x r corner squares that
// lies inside dst: xs the row's columns inside dst, outerIsLeft whether the outer edge is at
// xs.first, distAt(px) the distance of pixel (px, py) to the corner's centre.
template <class Fn>
void forCornerRows(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, int64_t r,
                   Fn fn) {
  Corner corners[4];
  cornersOf(x, y, w, h, r, corners);
  const DistanceTable* table = tableCorners(x, y, w, h, r) ? &distanceTable() : nullptr;
  for (int i = 0; i < 4; ++i) {
    const Corner& k = corners[i];
    const Span xs = clipSpan(k.sx, saturatingAdd(k.sx, r) - 1, dst.bounds.min.x, dst.bounds.max.x);
    const Span ys = clipSpan(k.sy, saturatingAdd(k.sy, r) - 1, dst.bounds.min.y, dst.bounds.max.y);
    for (int64_t py = ys.first; py <= ys.last; ++py) {
      const double dy = static_cast<double>(py) - k.cy;
      fn(py, xs, i == 0 || i == 2, [&](int64_t px) {
        return table ? tableDist(*table, px - k.icx, py - k.icy)
                     : dist(static_cast<double>(px) - k.cx, dy);
      });
    }
  }
}

// Calls fn(j, py, iLo, iHi, step, edge) for every row of the four corner squares that lies
// inside dst, with the corner read through its profile: j the row's index from the box's outer
// edge, [iLo, iHi) the visible columns as indices from the outer edge, and column i at pixel
// edge + step * i. Only for boxes where tableCorners holds and 1 <= r <= kMaxProfiledRadius.
template <class Fn>
void forProfiledCornerRows(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h,
                           int64_t r, Fn fn) {
  const Bounds& b = dst.bounds;
  const int64_t rightEdge = x + w - 1, bottomEdge = y + h - 1;
  for (int k = 0; k < 4; ++k) {
    const bool left = k == 0 || k == 2, top = k < 2;
    const int64_t edge = left ? x : rightEdge;
    const int64_t iLo = left ? std::max<int64_t>(0, saturatingSub(b.min.x, x))
                             : std::max<int64_t>(0, saturatingSub(rightEdge, b.max.x - 1));
    const int64_t iHi = left ? std::min<int64_t>(r, saturatingSub(b.max.x, x))
                             : std::min<int64_t>(r, saturatingSub(rightEdge, b.min.x) + 1);
    if (iLo >= iHi) continue;
    const int64_t jLo = top ? std::max<int64_t>(0, saturatingSub(b.min.y, y))
                            : std::max<int64_t>(0, saturatingSub(bottomEdge, b.max.y - 1));
    const int64_t jHi = top ? std::min<int64_t>(r, saturatingSub(b.max.y, y))
                            : std::min<int64_t>(r, saturatingSub(bottomEdge, b.min.y) + 1);
    for (int64_t j = jLo; j < jHi; ++j)
      fn(j, top ? y + j : bottomEdge - j, iLo, iHi, left ? 1 : -1, edge);
  }
}

bool profiledCorners(int64_t x, int64_t y, int64_t w, int64_t h, int64_t r) {
  return r >= 1 && r <= kMaxProfiledRadius && tableCorners(x, y, w, h, r);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lines

void drawLineAA(const RgbaView& dst, double x0, double y0, double x1, double y1, Color c) {
  if (!finite(x0) || !finite(y0) || !finite(x1) || !finite(y1)) return;
  const double dx = x1 - x0, dy = y1 - y0;
  const double length = dist(dx, dy);
  if (!finite(length)) return;
  const int64_t steps = ceilI(2 * length);
  if (steps < 1) {
    blendPixel(dst, roundToInt64(x0), roundToInt64(y0), c);
    return;
  }
  // Only samples whose t lies where the line crosses the destination (grown by a pixel for
  // the rounding) can land inside it: clip t to that range (Liang-Barsky), then walk the
  // samples of that range alone.
  double t0 = 0, t1 = 1;
  const double lo[2] = {static_cast<double>(dst.bounds.min.x) - 1,
                        static_cast<double>(dst.bounds.min.y) - 1};
  const double hi[2] = {static_cast<double>(dst.bounds.max.x) + 1,
                        static_cast<double>(dst.bounds.max.y) + 1};
  const double p0[2] = {x0, y0}, d[2] = {dx, dy};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) {
      if (p0[axis] < lo[axis] || p0[axis] > hi[axis]) return;
      continue;
    }
    double ta = (lo[axis] - p0[axis]) / d[axis];
    double tb = (hi[axis] - p0[axis]) / d[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  if (t0 > t1) return;
  const double fsteps = static_cast<double>(steps);
  const int64_t first = std::max<int64_t>(0, floorI(t0 * fsteps) - 1);
  const int64_t last = std::min<int64_t>(steps, ceilI(t1 * fsteps) + 1);
  for (int64_t i = first; i <= last; ++i) {
    const double t = static_cast<double>(i) / fsteps;
    blendPixel(dst, roundToInt64(x0 + t * dx), roundToInt64(y0 + t * dy), c);
  }
}

// ---------------------------------------------------------------------------------------------
// Rounded rectangles

void fillRoundedRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, int64_t r,
                     Color c) {
  if (w <= 0 || h <= 0 || c.a == 0) return;
  if (r < 1) {
    fillRectBlend(dst, x, y, w, h, c);
    return;
  }
  r = clampRadius(w, h, r);
  const int64_t r2 = 2 * r;  // r <= w / 2, so no overflow
  fillRectBlend(dst, saturatingAdd(x, r), y, w - r2, h, c);
  fillRectBlend(dst, x, saturatingAdd(y, r), r, h - r2, c);
  fillRectBlend(dst, saturatingAdd(x, w - r), saturatingAdd(y, r), r, h - r2, c);
  if (r < 1) return;  // a box one pixel wide or high has no corners left
  if (profiledCorners(x, y, w, h, r)) {
    const CornerProfile& profile = cornerProfile(r);
    CoveredBlender blender(c);
    forProfiledCornerRows(
        dst, x, y, w, h, r,
        [&](int64_t j, int64_t py, int64_t iLo, int64_t iHi, int64_t step, int64_t edge) {
          const int64_t full = profile.fillFull[static_cast<size_t>(j)];
          const double* coverage = profile.fillCoverage.data() + j * r;
          const int64_t partEnd = std::min(full, iHi);
          if (iLo < partEnd) {
            uint8_t* p = dst.at(edge + step * iLo, py);
            for (int64_t i = iLo; i < partEnd; ++i, p += 4 * step) {
              if (coverage[i] > 0) blender.blend(p, coverage[i]);
            }
          }
          const int64_t fullStart = std::max(full, iLo);
          if (fullStart < iHi) {
            const int64_t first = step > 0 ? edge + fullStart : edge - (iHi - 1);
            blendSpanInto(dst.at(first, py), iHi - fullStart, c);
          }
        });
    return;
  }
  const double rr = static_cast<double>(r) + 0.5;
  // Along a row of a corner square the distance to the centre falls from the outer edge
  // inward, so once a pixel is fully covered the rest of the row is too: one run.
  forCornerRows(dst, x, y, w, h, r, [&](int64_t py, Span xs, bool outerIsLeft, auto distAt) {
    const int64_t step = outerIsLeft ? 1 : -1;
    int64_t px = outerIsLeft ? xs.first : xs.last;
    for (; xs.first <= px && px <= xs.last; px += step) {
      const double coverage = rr - distAt(px);
      if (coverage >= 1) break;
      if (coverage > 0) blendPixel(dst, px, py, covered(c, coverage));
    }
    if (px < xs.first || px > xs.last) return;
    if (outerIsLeft) {
      fillRectBlend(dst, px, py, xs.last - px + 1, 1, c);
    } else {
      fillRectBlend(dst, xs.first, py, px - xs.first + 1, 1, c);
    }
  });
}

void fillRoundedRectAround(const RgbaView& dst, const Rect& box, int64_t r, Color c,
                           std::span<const Rect> holes) {
  const auto fillBand = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (x0 >= x1 || y0 >= y1) return;
    fillRoundedRect(dst.sub(Bounds{{x0, y0}, {x1, y1}}), box.x, box.y, box.w, box.h, r, c);
  };
  int64_t y = box.y;
  for (const Rect& hole : holes) {
    fillBand(box.x, y, box.right(), hole.y);
    fillBand(box.x, hole.y, hole.x, hole.bottom());
    fillBand(hole.right(), hole.y, box.right(), hole.bottom());
    y = std::max(y, hole.bottom());
  }
  fillBand(box.x, y, box.right(), box.bottom());
}

void fillShadowUnder(const RgbaView& dst, const Rect& shadow, int64_t r, Color c, const Rect& cover,
                     int64_t coverR) {
  if (cover.w <= 0 || cover.h <= 0) {
    fillRoundedRect(dst, shadow.x, shadow.y, shadow.w, shadow.h, r, c);
    return;
  }
  // What a fill of cover paints whatever lies beneath: everything but its corner squares.
  const int64_t k = clampRadius(cover.w, cover.h, std::max<int64_t>(coverR, 0));
  const int64_t inner = cover.w - 2 * k;  // k <= W / 2
  const std::array<Rect, 3> hidden = {
      Rect{saturatingAdd(cover.x, k), cover.y, inner, k},
      Rect{cover.x, saturatingAdd(cover.y, k), cover.w, cover.h - 2 * k},
      Rect{saturatingAdd(cover.x, k), saturatingSub(cover.bottom(), k), inner, k}};
  fillRoundedRectAround(dst, shadow, r, c, hidden);
}

std::array<Rect, 2> roundedRectSolidParts(const Rect& box, int64_t r) {
  if (box.w <= 0 || box.h <= 0) return {};
  const int64_t k = clampRadius(box.w, box.h, std::max<int64_t>(r, 0));
  return {Rect{saturatingAdd(box.x, k), box.y, box.w - 2 * k, box.h},
          Rect{box.x, saturatingAdd(box.y, k), box.w, box.h - 2 * k}};
}

namespace {

// Calls fill(x, y, w, h) for the parts of box outside the holes (at most kMaxFillHoles, any
// place, overlapping or not), each pixel once.
template <class Fill>
void forPartsAround(const Rect& box, std::span<const Rect> holes, Fill fill) {
  // Bands between the holes' top and bottom edges: within a band every hole covers all rows
  // or none, so each band's rows are filled between the holes that cover it.
  const int64_t top = box.y, bottom = box.bottom(), left = box.x, right = box.right();
  std::array<int64_t, 2 * kMaxFillHoles + 2> edges{};
  size_t edgeCount = 0;
  edges[edgeCount++] = top;
  edges[edgeCount++] = bottom;
  for (const Rect& hole : holes) {
    if (hole.w <= 0 || hole.h <= 0) continue;
    edges[edgeCount++] = std::clamp(hole.y, top, bottom);
    edges[edgeCount++] = std::clamp(hole.bottom(), top, bottom);
  }
  std::sort(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(edgeCount));
  for (size_t e = 0; e + 1 < edgeCount; ++e) {
    const int64_t y0 = edges[e], y1 = edges[e + 1];
    if (y0 >= y1) continue;
    struct Gap {
      int64_t from, to;
    };
    std::array<Gap, kMaxFillHoles> covering{};
    size_t count = 0;
    for (const Rect& hole : holes) {
      if (hole.w <= 0 || hole.h <= 0 || hole.y > y0 || hole.bottom() < y1) continue;
      const int64_t from = std::clamp(hole.x, left, right);
      const int64_t to = std::clamp(hole.right(), left, right);
      if (from < to) covering[count++] = Gap{from, to};
    }
    std::sort(covering.begin(), covering.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Gap& a, const Gap& b) { return a.from < b.from; });
    int64_t x = left;
    for (size_t i = 0; i < count; ++i) {
      if (covering[i].from > x) fill(x, y0, covering[i].from - x, y1 - y0);
      x = std::max(x, covering[i].to);
    }
    if (x < right) fill(x, y0, right - x, y1 - y0);
  }
}

bool contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

Rect intersection(const Rect& a, const Rect& b) {
  const int64_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int64_t x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  if (x1 <= x0 || y1 <= y0) return Rect{};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void fillRectAround(const RgbaView& dst, const Rect& box, Color c, std::span<const Rect> holes) {
  if (box.w <= 0 || box.h <= 0 || c.a == 0) return;
  if (holes.size() > kMaxFillHoles) {
    fillRectBlend(dst, box, c);
    return;
  }
  forPartsAround(box, holes, [&](int64_t x, int64_t y, int64_t w, int64_t h) {
    fillRectBlend(dst, x, y, w, h, c);
  });
}

void fillRoundedRectPairAround(const RgbaView& dst, const Rect& lower, int64_t lowerR,
                               Color lowerColour, const Rect& upper, int64_t upperR,
                               Color upperColour, std::span<const Rect> holes) {
  // The rows between both boxes' corners, across both boxes: every pixel there is fully
  // covered by each fill. Used only when every hole lies inside it, so that leaving it out of
  // the two fills is one hole for each.
  const Rect both = intersection(roundedRectSolidParts(lower, lowerR)[1],
                                 roundedRectSolidParts(upper, upperR)[1]);
  const bool holesInside = holes.size() <= kMaxFillHoles &&
                           std::all_of(holes.begin(), holes.end(), [&](const Rect& hole) {
                             return hole.w <= 0 || hole.h <= 0 || contains(both, hole);
                           });
  if (both.w <= 0 || !holesInside) {
    fillRoundedRectAround(dst, lower, lowerR, lowerColour, holes);
    fillRoundedRectAround(dst, upper, upperR, upperColour, holes);
    return;
  }
  const std::array<Rect, 1> outside = {both};
  fillRoundedRectAround(dst, lower, lowerR, lowerColour, outside);
  fillRoundedRectAround(dst, upper, upperR, upperColour, outside);
  forPartsAround(both, holes, [&](int64_t x, int64_t y, int64_t w, int64_t h) {
    fillRectBlendPair(dst, x, y, w, h, lowerColour, upperColour);
  });
}

void strokeRoundedRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, int64_t r,
                       Color c) {
  if (w <= 0 || h <= 0 || c.a == 0) return;
  r = clampRadius(w, h, std::max<int64_t>(r, 0));
  const int64_t r2 = 2 * r;
  fillRectBlend(dst, saturatingAdd(x, r), y, w - r2, 1, c);
  fillRectBlend(dst, saturatingAdd(x, r), saturatingAdd(y, h - 1), w - r2, 1, c);
  fillRectBlend(dst, x, saturatingAdd(y, r), 1, h - r2, c);
  fillRectBlend(dst, saturatingAdd(x, w - 1), saturatingAdd(y, r), 1, h - r2, c);
  if (r < 1) return;
  if (profiledCorners(x, y, w, h, r)) {
    const CornerProfile& profile = cornerProfile(r);
    CoveredBlender blender(c);
    forProfiledCornerRows(
        dst, x, y, w, h, r,
        [&](int64_t j, int64_t py, int64_t iLo, int64_t iHi, int64_t step, int64_t edge) {
          const int64_t end = std::min(profile.strokeEnd[static_cast<size_t>(j)], iHi);
          if (iLo >= end) return;
          const double* coverage = profile.strokeCoverage.data() + j * r;
          uint8_t* p = dst.at(edge + step * iLo, py);
          for (int64_t i = iLo; i < end; ++i, p += 4 * step) {
            if (coverage[i] > 0) blender.blend(p, coverage[i]);
          }
        });
    return;
  }
  const double mid = static_cast<double>(r) - 0.5;
  // Along a row of a corner square the distance to the centre falls from the outer edge
  // inward: once it is a whole pixel inside the ring, so is the rest of the row.
  forCornerRows(dst, x, y, w, h, r, [&](int64_t py, Span xs, bool outerIsLeft, auto distAt) {
    const int64_t step = outerIsLeft ? 1 : -1;
    for (int64_t px = outerIsLeft ? xs.first : xs.last; xs.first <= px && px <= xs.last;
         px += step) {
      const double d = distAt(px);
      if (d <= mid - 1) break;
      const double e = std::fabs(d - mid);
      if (e < 1) blendPixel(dst, px, py, covered(c, 1 - e));
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Circles

namespace {

// A centre on a whole pixel, small enough that every offset of a pixel from it is exact: the
// circle can be drawn from its profile.
bool wholeCentre(double cx, double cy) {
  constexpr double kLimit = static_cast<double>(int64_t{1} << 40);
  return std::fabs(cx) < kLimit && std::fabs(cy) < kLimit && cx == std::floor(cx) &&
         cy == std::floor(cy);
}

// Lays c over every pixel of dst within the profile's reach of (cx, cy), scaled by the
// profile's coverage: a disc's fully covered middle of each row as one span, the rest pixel by
// pixel on both sides of the centre.
void drawProfiled(const RgbaView& dst, int64_t cx, int64_t cy, const CircleProfile& profile,
                  Color c) {
  const int64_t reach = profile.reach;
  const Bounds& bounds = dst.bounds;
  const Span ys = clipSpan(cy - reach, cy + reach, bounds.min.y, bounds.max.y);
  const int64_t side = reach + 1;
  CoveredBlender blender(c);
  for (int64_t py = ys.first; py <= ys.last; ++py) {
    const auto b = static_cast<size_t>(std::abs(py - cy));
    const double* column = profile.coverage.data() + b;
    const int64_t full = profile.full[b];
    if (full > 0) {
      const Span middle = clipSpan(cx - (full - 1), cx + (full - 1), bounds.min.x, bounds.max.x);
      if (middle.first <= middle.last)
        blendSpanInto(dst.at(middle.first, py), middle.last - middle.first + 1, c);
    }
    for (int64_t a = std::max(profile.first[b], full); a < profile.last[b]; ++a) {
      const double coverage = column[a * side];
      if (!(coverage > 0)) continue;
      const int64_t left = cx - a, right = cx + a;
      if (left >= bounds.min.x && left < bounds.max.x) blender.blend(dst.at(left, py), coverage);
      if (a > 0 && right >= bounds.min.x && right < bounds.max.x)
        blender.blend(dst.at(right, py), coverage);
    }
  }
}

}  // namespace

void fillCircleAA(const RgbaView& dst, double cx, double cy, double r, Color c) {
  if (!(r > 0) || c.a == 0 || !finite(cx) || !finite(cy) || !finite(r)) return;
  if (wholeCentre(cx, cy) && discReach(r) <= kMaxProfiledReach) {
    drawProfiled(dst, truncToInt64(cx), truncToInt64(cy), discProfile(r), c);
    return;
  }
  const Span xs =
      clipSpan(floorI(cx - r - 1), ceilI(cx + r + 1), dst.bounds.min.x, dst.bounds.max.x);
  const Span ys =
      clipSpan(floorI(cy - r - 1), ceilI(cy + r + 1), dst.bounds.min.y, dst.bounds.max.y);
  const double rr = r + 0.5;
  auto coverageAt = [&](int64_t px, double dy) {
    return rr - dist(static_cast<double>(px) - cx, dy);
  };
  // Pixels further than rr + 1 from the centre are certainly uncovered (the pixel of margin
  // absorbs rounding), so each row's scans start at that distance.
  const double reach = rr + 1;
  for (int64_t py = ys.first; py <= ys.last; ++py) {
    const double dy = static_cast<double>(py) - cy;
    const double half2 = reach * reach - dy * dy;
    if (!(half2 > 0)) continue;
    const double half = std::sqrt(half2);
    const Span row = clipSpan(floorI(cx - half), ceilI(cx + half), xs.first, xs.last + 1);
    // The distance falls and then rises along a row, so once both ends reach full coverage
    // everything between them is fully covered too and is filled as one run.
    int64_t left = row.first;
    for (; left <= row.last; ++left) {
      const double coverage = coverageAt(left, dy);
      if (coverage >= 1) break;
      if (coverage > 0) blendPixel(dst, left, py, covered(c, coverage));
    }
    if (left > row.last) continue;
    int64_t right = row.last;
    for (; right > left; --right) {
      const double coverage = coverageAt(right, dy);
      if (coverage >= 1) break;
      if (coverage > 0) blendPixel(dst, right, py, covered(c, coverage));
    }
    fillRectBlend(dst, left, py, right - left + 1, 1, c);
  }
}

void strokeCircleAA(const RgbaView& dst, double cx, double cy, double r, double thickness,
                    Color c) {
  if (!(r > 0) || c.a == 0 || !finite(cx) || !finite(cy) || !finite(r) || !finite(thickness))
    return;
  const double half = thickness / 2;
  const Span xs = clipSpan(floorI(cx - r - half - 1), ceilI(cx + r + half + 1), dst.bounds.min.x,
                           dst.bounds.max.x);
  const Span ys = clipSpan(floorI(cy - r - half - 1), ceilI(cy + r + half + 1), dst.bounds.min.y,
                           dst.bounds.max.y);
  const double hh = half + 0.5;
  if (!(hh > 0)) return;  // no pixel can be covered
  if (wholeCentre(cx, cy) && ringReach(r, thickness) <= kMaxProfiledReach) {
    drawProfiled(dst, truncToInt64(cx), truncToInt64(cy), ringProfile(r, thickness), c);
    return;
  }
  // Only pixels between rOut and rIn from the centre can be covered; each bound keeps a pixel
  // of margin so that rounding never skips a covered pixel.
  const double rOut = r + hh + 1, rIn = r - hh - 1;
  auto ring = [&](int64_t first, int64_t last, int64_t py, double dy) {
    for (int64_t px = first; px <= last; ++px) {
      const double coverage = hh - std::fabs(dist(static_cast<double>(px) - cx, dy) - r);
      if (coverage > 0) blendPixel(dst, px, py, covered(c, coverage));
    }
  };
  for (int64_t py = ys.first; py <= ys.last; ++py) {
    const double dy = static_cast<double>(py) - cy;
    const double out2 = rOut * rOut - dy * dy;
    if (!(out2 > 0)) continue;
    const double outer = std::sqrt(out2);
    const Span row = clipSpan(floorI(cx - outer), ceilI(cx + outer), xs.first, xs.last + 1);
    const double in2 = rIn > 0 ? rIn * rIn - dy * dy : 0;
    if (!(in2 > 0)) {
      ring(row.first, row.last, py, dy);
      continue;
    }
    const double inner = std::sqrt(in2);
    // The hole: pixels strictly inside it are skipped.
    const int64_t holeFirst = ceilI(cx - inner), holeLast = floorI(cx + inner);
    ring(row.first, std::min(row.last, saturatingSub(holeFirst, 1)), py, dy);
    ring(std::max(row.first, saturatingAdd(holeLast, 1)), row.last, py, dy);
  }
}

namespace {

void dashedStep(const RgbaView& dst, double cx, double cy, double r, int64_t i, Color c) {
  if ((i / 6) % 2 == 1) return;
  const double theta = static_cast<double>(i) / r;
  blendPixel(dst, roundToInt64(cx + r * std::cos(theta)), roundToInt64(cy + r * std::sin(theta)),
             c);
}

}  // namespace

void strokeDashedCircle(const RgbaView& dst, double cx, double cy, double r, Color c) {
  if (!finite(cx) || !finite(cy) || !finite(r) || !(r > 0) || c.a == 0) return;
  const int64_t n = truncToInt64(2 * std::numbers::pi * r);
  if (n <= 0) return;
  // The destination grown by a pixel (the points are rounded), seen from the centre.
  const double bx0 = static_cast<double>(dst.bounds.min.x) - 1;
  const double by0 = static_cast<double>(dst.bounds.min.y) - 1;
  const double bx1 = static_cast<double>(dst.bounds.max.x) + 1;
  const double by1 = static_cast<double>(dst.bounds.max.y) + 1;
  const double nearX = std::clamp(cx, bx0, bx1), nearY = std::clamp(cy, by0, by1);
  const double dmin = dist(nearX - cx, nearY - cy);
  const double dmax = dist(std::max(std::fabs(bx0 - cx), std::fabs(bx1 - cx)),
                           std::max(std::fabs(by0 - cy), std::fabs(by1 - cy)));
  if (r < dmin - 1 || r > dmax + 1) return;  // the circle misses the destination
  const double diag = dist(bx1 - bx0, by1 - by0);
  if (dmin <= 2 * diag) {
    // Centre near the destination: r <= dmax + 1, so the walk is bounded by its size.
    for (int64_t i = 0; i < n; ++i)
      dashedStep(dst, cx, cy, r, i, c);
    return;
  }
  // Centre far away: only the steps inside the narrow wedge that holds the destination.
  const double twoPi = 2 * std::numbers::pi;
  double phi = std::atan2((by0 + by1) / 2 - cy, (bx0 + bx1) / 2 - cx);
  if (phi < 0) phi += twoPi;
  const double alpha = std::asin(std::min(1.0, (diag / 2 + 2) / dmin)) + 1e-6;
  auto walk = [&](double thetaLo, double thetaHi) {
    const int64_t first = std::max<int64_t>(0, floorI(thetaLo * r) - 2);
    const int64_t last = std::min<int64_t>(n - 1, ceilI(thetaHi * r) + 2);
    for (int64_t i = first; i <= last; ++i)
      dashedStep(dst, cx, cy, r, i, c);
  };
  const double lo = phi - alpha, hi = phi + alpha;
  if (lo < 0) {
    walk(0, hi);
    walk(lo + twoPi, twoPi);
  } else if (hi > twoPi) {
    walk(lo, twoPi);
    walk(0, hi - twoPi);
  } else {
    walk(lo, hi);
  }
}

// ---------------------------------------------------------------------------------------------
// Gradients

namespace {

// Columns [first, last] of a box at x..x+w-1 that fall inside dst, as offsets from x.
Span visibleOffsets(int64_t x, int64_t w, int64_t lo, int64_t hi) {
  const int64_t first = std::max<int64_t>(0, saturatingSub(lo, x));
  const int64_t last = std::min<int64_t>(w - 1, saturatingSub(saturatingSub(hi, x), 1));
  return Span{first, last};
}

// The box's columns and rows inside dst, as offsets from (x, y); false when none is.
bool visibleBox(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Span& cols,
                Span& rows) {
  cols = visibleOffsets(x, w, dst.bounds.min.x, dst.bounds.max.x);
  rows = visibleOffsets(y, h, dst.bounds.min.y, dst.bounds.max.y);
  return cols.first <= cols.last && rows.first <= rows.last;
}

// Coverage of pixel (px, py) of a w x h box whose top corners (and bottom corners when
// bottomRounded) are rounded with radius r; positions relative to the box.
double roundedCoverage(int64_t px, int64_t py, int64_t w, int64_t h, int64_t r,
                       bool bottomRounded) {
  const bool inBand = py < r || (bottomRounded && py >= h - r);
  if (!inBand || !(px < r || px >= w - r)) return 1;
  double d;
  if (tableCorners(0, 0, w, h, r)) {
    d = tableDist(distanceTable(), px - (px < r ? r : w - r - 1), py - (py < r ? r : h - r - 1));
  } else {
    const double ccx = px < r ? static_cast<double>(r) : static_cast<double>(w - r - 1);
    const double ccy = py < r ? static_cast<double>(r) : static_cast<double>(h - r - 1);
    d = dist(static_cast<double>(px) - ccx, static_cast<double>(py) - ccy);
  }
  const double coverage = static_cast<double>(r) + 0.5 - d;
  if (coverage <= 0) return 0;
  return std::min(coverage, 1.0);
}

}  // namespace

void fillHGradientRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Color left,
                       Color right) {
  if (w < 2 || h < 1) return;
  Span cols, rows;
  if (!visibleBox(dst, x, y, w, h, cols, rows)) return;
  const double span = static_cast<double>(w - 1);
  // Row by row through a chunk of column colours at a time, so memory is walked in order.
  constexpr int64_t kChunk = 128;
  Color colours[kChunk];
  for (int64_t c0 = cols.first; c0 <= cols.last; c0 += kChunk) {
    const int64_t n = std::min(kChunk, cols.last - c0 + 1);
    for (int64_t i = 0; i < n; ++i)
      colours[i] = lerpColor(left, right, static_cast<double>(c0 + i) / span);
    blendRows(dst, x + c0, y + rows.first, colours, n, rows.last - rows.first + 1);
  }
}

void fillVGradientRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Color top,
                       Color bottom) {
  if (w < 1 || h < 2) return;
  const Span rows = visibleOffsets(y, h, dst.bounds.min.y, dst.bounds.max.y);
  const double span = static_cast<double>(h - 1);
  for (int64_t py = rows.first; py <= rows.last; ++py) {
    fillRectBlend(dst, x, y + py, w, 1, lerpColor(top, bottom, static_cast<double>(py) / span));
  }
}

void fillHGradientRoundedRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h,
                              int64_t r, bool bottomRounded, Color left, Color right) {
  if (w < 2 || h < 1) return;
  r = clampRadius(w, h, r);
  Span cols, rows;
  if (!visibleBox(dst, x, y, w, h, cols, rows)) return;
  const double span = static_cast<double>(w - 1);
  for (int64_t px = cols.first; px <= cols.last; ++px) {
    const Color col = lerpColor(left, right, static_cast<double>(px) / span);
    const bool cornerColumn = px < r || px >= w - r;
    if (!cornerColumn) {
      // A column between the corners is fully covered on every row.
      fillRectBlend(dst, x + px, y + rows.first, 1, rows.last - rows.first + 1, col);
      continue;
    }
    for (int64_t py = rows.first; py <= rows.last; ++py) {
      const double coverage = roundedCoverage(px, py, w, h, r, bottomRounded);
      if (coverage <= 0) continue;
      blendPixel(dst, x + px, y + py, covered(col, coverage));
    }
  }
}

void fillVGradientRoundedRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h,
                              int64_t r, bool bottomRounded, Color top, Color bottom) {
  if (w < 1 || h < 2) return;
  r = clampRadius(w, h, r);
  Span cols, rows;
  if (!visibleBox(dst, x, y, w, h, cols, rows)) return;
  const double span = static_cast<double>(h - 1);
  for (int64_t py = rows.first; py <= rows.last; ++py) {
    const Color col = lerpColor(top, bottom, static_cast<double>(py) / span);
    const bool inBand = py < r || (bottomRounded && py >= h - r);
    if (!inBand) {
      fillRectBlend(dst, x, y + py, w, 1, col);
      continue;
    }
    fillRectBlend(dst, saturatingAdd(x, r), y + py, w - 2 * r, 1, col);
    // The corner columns only: [0, r) and [w - r, w), as far as they are visible.
    const Span sides[2] = {{cols.first, std::min(cols.last, r - 1)},
                           {std::max(cols.first, w - r), cols.last}};
    for (const Span& side : sides) {
      for (int64_t px = side.first; px <= side.last; ++px) {
        const double coverage = roundedCoverage(px, py, w, h, r, bottomRounded);
        if (coverage <= 0) continue;
        blendPixel(dst, x + px, y + py, covered(col, coverage));
      }
    }
  }
}

}  // namespace pinmark
