// Building a turn plan: blitRotated's bounds, skipped area and sample positions, worked out
// once per angle and shape.
#include "render/turn_plan.h"
#include "render/turned_box.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace pinmark {

namespace {

// Narrows [lo, hi) to the target columns px at which base + (px - centre) * slope can lie in
// [vmin, vmax], with two columns to spare for rounding (the exact test follows).
void narrowColumns(double base, double slope, double vmin, double vmax, int64_t centre, int64_t& lo,
                   int64_t& hi) {
  if (std::fabs(slope) < 1e-6) {
    if (base < vmin - 1 || base > vmax + 1) hi = lo;
    return;
  }
  double p0 = static_cast<double>(centre) + (vmin - base) / slope;
  double p1 = static_cast<double>(centre) + (vmax - base) / slope;
  if (p0 > p1) std::swap(p0, p1);
  // Clamped to the current range before converting, so the conversions are safe.
  const double first = std::max(static_cast<double>(lo), std::floor(p0) - 2);
  const double last = std::min(static_cast<double>(hi), std::ceil(p1) + 3);
  if (!(first < last)) {
    hi = lo;
    return;
  }
  lo = static_cast<int64_t>(first), hi = static_cast<int64_t>(last);
}

}  // namespace

void buildTurnPlan(TurnPlan& plan, const TurnSource& source, double deg) {
  const int64_t side = source.side;
  plan.side = side;
  plan.cx = plan.cy = side / 2;
  plan.runs.clear();
  plan.sources.clear();
  plan.colX.clear();
  plan.colY.clear();
  if (side <= 0) return;
  const int64_t cx = plan.cx, cy = plan.cy;
  const double scx = static_cast<double>(side) * 0.5, scy = scx;
  const double rad = ((-deg) * std::numbers::pi) / 180;
  const double cosA = std::cos(rad), sinA = std::sin(rad);
  plan.cosA = cosA, plan.sinA = sinA;
  if (!std::isfinite(cosA) || !std::isfinite(sinA)) return;

  const int64_t half = side / 2;
  int64_t x0 = std::max<int64_t>(0, cx - half), x1 = std::min(side, cx + half);
  int64_t y0 = std::max<int64_t>(0, cy - half), y1 = std::min(side, cy + half);
  if (x0 >= x1 || y0 >= y1) return;

  // As in blitRotated: only target pixels near the turned box of possible alpha can draw.
  const int64_t bx0 = source.x0, by0 = source.y0, bx1 = source.x1, by1 = source.y1;
  if (bx1 < 0) return;
  const auto [minX, minY, maxX, maxY] = turnedExtent(bx0, by0, bx1, by1, scx, scy, cosA, sinA);
  x0 = std::max(x0, cx + static_cast<int64_t>(std::floor(minX)) - 2);
  x1 = std::min(x1, cx + static_cast<int64_t>(std::ceil(maxX)) + 3);
  y0 = std::max(y0, cy + static_cast<int64_t>(std::floor(minY)) - 2);
  y1 = std::min(y1, cy + static_cast<int64_t>(std::ceil(maxY)) + 3);
  if (x0 >= x1 || y0 >= y1) return;

  plan.px0 = x0;
  plan.colX.resize(static_cast<size_t>(x1 - x0));
  plan.colY.resize(plan.colX.size());
  for (int64_t px = x0; px < x1; ++px) {
    const double dx = static_cast<double>(px - cx);
    plan.colX[static_cast<size_t>(px - x0)] = scx + dx * cosA;
    plan.colY[static_cast<size_t>(px - x0)] = scy + dx * sinA;
  }

  const double lastX = static_cast<double>(side - 1), lastY = lastX;
  const uint8_t* const squares = source.squareMayDraw.data();
  thread_local std::vector<uint8_t> rowDraws;
  thread_local std::vector<int32_t> rowSources;
  rowDraws.resize(static_cast<size_t>(x1 - x0));
  rowSources.resize(rowDraws.size());
  for (int64_t py = y0; py < y1; ++py) {
    const double dy = static_cast<double>(py - cy);
    const double dySin = dy * sinA, dyCos = dy * cosA;
    // The columns whose sample position can fall in a square that may draw.
    int64_t lo = x0, hi = x1;
    narrowColumns(scx - dySin, cosA, static_cast<double>(bx0 - 1), static_cast<double>(bx1 + 1), cx,
                  lo, hi);
    narrowColumns(scy + dyCos, sinA, static_cast<double>(by0 - 1), static_cast<double>(by1 + 1), cx,
                  lo, hi);
    if (lo >= hi) continue;
    // Every column first, without branches (the edges of a picture are not predictable), then
    // the runs.
    const size_t n = static_cast<size_t>(hi - lo);
    for (size_t k = 0; k < n; ++k) {
      const double sx = plan.colX[static_cast<size_t>(lo - x0) + k] - dySin;
      const double sy = plan.colY[static_cast<size_t>(lo - x0) + k] + dyCos;
      const bool inside = (sx >= 0) & (sy >= 0) & (sx < lastX) & (sy < lastY);
      // Inside, both are non-negative and truncation is floor.
      const int64_t i = inside ? static_cast<int64_t>(sy) * side + static_cast<int64_t>(sx) : 0;
      rowDraws[k] = inside & (squares[i] != 0);
      rowSources[k] = static_cast<int32_t>(i);
    }
    for (size_t k = 0; k < n;) {
      if (!rowDraws[k]) {
        ++k;
        continue;
      }
      const size_t start = k;
      while (k < n && rowDraws[k])
        ++k;
      plan.runs.push_back({static_cast<uint16_t>(py),
                           static_cast<uint16_t>(lo + static_cast<int64_t>(start)),
                           static_cast<uint16_t>(lo + static_cast<int64_t>(k))});
      plan.sources.insert(plan.sources.end(),
                          rowSources.begin() + static_cast<std::ptrdiff_t>(start),
                          rowSources.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
}

}  // namespace pinmark
