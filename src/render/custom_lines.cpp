// The line crosshair: inner and outer line sets, the centre dot and the outline.
#include "render/custom_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/checked_math.h"
#include "render/hue.h"
#include "render/wide_geometry.h"

namespace pinmark {

namespace {

// round(v * scale), halves away from zero, as an integer. Values beyond the 64-bit range are
// clamped to it (they reach past any destination either way); NaN gives 0.
WideInt scaled(double v, double scale) {
  return roundToInt64(v * scale);
}

struct LineSet {
  WideRect rects[4];
  int count = 0;
  void add(const WideRect& r) { rects[count++] = r; }
};

// The four lines of one set in the order top, bottom, left, right; a pair whose length
// rounds to 0 is left out.
LineSet lineSet(int64_t thickness, int64_t offset, int64_t horizLength, int64_t vertLength,
                int64_t cx, int64_t cy, double scale) {
  const WideInt thick =
      wideMax(1, scaled(static_cast<double>(std::max<int64_t>(1, thickness)), scale));
  const WideInt off = wideMax(0, scaled(static_cast<double>(std::max<int64_t>(0, offset)), scale));
  const WideInt hLen =
      wideMax(0, scaled(static_cast<double>(std::max<int64_t>(0, horizLength)), scale));
  const WideInt vLen =
      wideMax(0, scaled(static_cast<double>(std::max<int64_t>(0, vertLength)), scale));
  const WideInt x = cx, y = cy;
  const WideInt vx = x - thick / 2, hy = y - thick / 2;
  LineSet s;
  if (vLen > 0) {
    s.add({vx, y - off - vLen, thick, vLen});
    s.add({vx, y + off, thick, vLen});
  }
  if (hLen > 0) {
    s.add({x - off - hLen, hy, hLen, thick});
    s.add({x + off, hy, hLen, thick});
  }
  return s;
}

WideRect grown(const WideRect& r, WideInt t) {
  return {r.x - t, r.y - t, r.w + 2 * t, r.h + 2 * t};
}

// Lays c over the part of r inside dst that none of the holes covers, band by band between
// the holes' top and bottom edges. At most eight holes, so the work is bounded by the size of
// the clipped rectangle.
void fillRectBlendExcept(const RgbaView& dst, const WideRect& r, Color c, const Rect* holes,
                         int holeCount) {
  Rect k;
  if (!clipWide(dst.bounds, r, k)) return;
  Rect cut[8];
  int n = 0;
  int64_t edges[2 + 2 * 8] = {k.y, k.bottom()};
  int edgeCount = 2;
  for (int i = 0; i < holeCount && n < 8; ++i) {
    Rect h;
    if (!clipWide(Bounds{{k.x, k.y}, {k.right(), k.bottom()}},
                  WideRect{holes[i].x, holes[i].y, holes[i].w, holes[i].h}, h))
      continue;
    cut[n++] = h;
    edges[edgeCount++] = h.y;
    edges[edgeCount++] = h.bottom();
  }
  std::sort(edges, edges + edgeCount);
  for (int e = 0; e + 1 < edgeCount; ++e) {
    const int64_t y0 = edges[e], y1 = edges[e + 1];
    if (y0 == y1) continue;
    // The holes across this band, left to right; the spans between them are filled.
    Rect across[8];
    int m = 0;
    for (int i = 0; i < n; ++i) {
      if (cut[i].y <= y0 && cut[i].bottom() >= y1) across[m++] = cut[i];
    }
    std::sort(across, across + m, [](const Rect& a, const Rect& b) { return a.x < b.x; });
    int64_t x = k.x;
    for (int i = 0; i < m; ++i) {
      if (across[i].x > x) fillRectBlend(dst, x, y0, across[i].x - x, y1 - y0, c);
      x = std::max(x, across[i].right());
    }
    if (x < k.right()) fillRectBlend(dst, x, y0, k.right() - x, y1 - y0, c);
  }
}

}  // namespace

void drawCustomLines(const RgbaView& dst, const CrosshairConfig& cfg, int64_t cx, int64_t cy,
                     double scale) {
  const double globalOp = clamp01(cfg.opacity);
  const Color base = resolveColor(cfg, globalOp);

  bool hasDot = false;
  WideRect dot;
  if (cfg.centerDot && cfg.dotSize >= 1) {
    const WideInt dSize = wideMax(1, scaled(static_cast<double>(cfg.dotSize), scale));
    dot = {WideInt{cx} - dSize / 2, WideInt{cy} - dSize / 2, dSize, dSize};
    hasDot = true;
  }

  LineSet inner, outer;
  if (cfg.innerShow) {
    inner = lineSet(cfg.innerThickness, cfg.innerOffset, cfg.innerHorizLength, cfg.innerVertLength,
                    cx, cy, scale);
  }
  if (cfg.outerShow) {
    outer = lineSet(cfg.outerThickness, cfg.outerOffset, cfg.outerHorizLength, cfg.outerVertLength,
                    cx, cy, scale);
  }

  const WideInt outlineThick = scaled(static_cast<double>(cfg.outlineThickness), scale);
  const double outlineOp = clamp01(cfg.outlineOpacity * globalOp);
  if (cfg.outline && outlineThick > 0 && outlineOp > 0) {
    const Color black{0, 0, 0, static_cast<uint8_t>(255 * outlineOp)};
    // Lines that are not opaque must not show the outline through them: the outline leaves
    // their pixels as they were, so what lies beneath (nothing on the overlay, the backdrop in
    // a preview) shows through the line.
    Rect holes[8];
    int holeCount = 0;
    const auto addHoles = [&](const LineSet& set) {
      for (int i = 0; i < set.count; ++i) {
        Rect h;
        if (clipWide(dst.bounds, set.rects[i], h)) holes[holeCount++] = h;
      }
    };
    if (cfg.outerOpacity < 1) addHoles(outer);
    if (cfg.innerOpacity < 1) addHoles(inner);
    for (int i = 0; i < outer.count; ++i)
      fillRectBlendExcept(dst, grown(outer.rects[i], outlineThick), black, holes, holeCount);
    for (int i = 0; i < inner.count; ++i)
      fillRectBlendExcept(dst, grown(inner.rects[i], outlineThick), black, holes, holeCount);
    if (hasDot) fillRectBlendExcept(dst, grown(dot, outlineThick), black, holes, holeCount);
  }

  if (cfg.outerShow && cfg.outerOpacity > 0 && outer.count > 0) {
    const Color c = resolveColor(cfg, clamp01(cfg.outerOpacity * globalOp));
    for (int i = 0; i < outer.count; ++i)
      fillRectBlendWide(dst, outer.rects[i], c);
  }
  if (cfg.innerShow && cfg.innerOpacity > 0 && inner.count > 0) {
    const Color c = resolveColor(cfg, clamp01(globalOp * cfg.innerOpacity));
    for (int i = 0; i < inner.count; ++i)
      fillRectBlendWide(dst, inner.rects[i], c);
  }
  if (hasDot) fillRectBlendWide(dst, dot, base);
}

}  // namespace pinmark
