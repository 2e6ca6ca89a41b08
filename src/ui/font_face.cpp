// Drawing and measuring helpers shared by every face: coverage compositing and text runs.
#include "ui/font_face.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/checked_math.h"

namespace pinmark {

namespace {

// The blends of one colour over one old pixel, by coverage. Text mostly lies on a plain
// background, so a glyph's edge pixels meet the same old pixel again and again: each result is
// computed once and then looked up. A stamp tells which entries belong to the pair in use.
struct CoverageMemo {
  uint32_t colour = 0, old = 0;
  uint32_t stamp = 1;
  uint32_t stamps[256] = {};
  uint32_t values[256] = {};

  void use(uint32_t newColour, uint32_t newOld) {
    if (newColour == colour && newOld == old) return;
    colour = newColour;
    old = newOld;
    if (++stamp == 0) {  // wrapped: no entry may look current
      std::fill(std::begin(stamps), std::end(stamps), 0u);
      stamp = 1;
    }
  }
};

thread_local CoverageMemo coverageMemo;

uint32_t packed(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

void compositeCoverage(const RgbaView& dst, int64_t x, int64_t y, const uint8_t* mask,
                       int64_t width, int64_t rows, Color c) {
  if (width <= 0 || rows <= 0) return;
  const Bounds& b = dst.bounds;
  const int64_t x0 = std::max(x, b.min.x), x1 = std::min(saturatingAdd(x, width), b.max.x);
  const int64_t y0 = std::max(y, b.min.y), y1 = std::min(saturatingAdd(y, rows), b.max.y);
  if (x0 >= x1 || y0 >= y1) return;
  const uint32_t cr = c.r, cg = c.g, cb = c.b, ca = c.a;
  constexpr uint32_t kOne = 255 * 255;
  const uint8_t colourBytes[4] = {c.r, c.g, c.b, c.a};
  const uint32_t colour = packed(colourBytes);
  CoverageMemo& memo = coverageMemo;
  for (int64_t py = y0; py < y1; ++py) {
    const uint8_t* m = mask + (py - y) * width + (x0 - x);
    uint8_t* p = dst.at(x0, py);
    for (int64_t px = x0; px < x1; ++px, ++m, p += 4) {
      const uint32_t cov = *m;
      if (cov == 0) continue;
      if (cov == 255 && ca == 255) {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
        continue;
      }
      memo.use(colour, packed(p));
      if (memo.stamps[cov] == memo.stamp) {
        std::memcpy(p, &memo.values[cov], 4);
        continue;
      }
      // c*m + d*(1 - a*m) with every factor scaled by 255, rounded to the nearest step. A
      // colour whose channels exceed its alpha is not a valid premultiplied colour; its
      // results are held at 255 instead of wrapping around.
      const uint32_t keep = kOne - ca * cov;
      auto mix = [&](uint32_t src, uint32_t d) {
        const uint32_t v = (src * cov * 255 + d * keep + kOne / 2) / kOne;
        return static_cast<uint8_t>(std::min<uint32_t>(v, 255));
      };
      p[0] = mix(cr, p[0]);
      p[1] = mix(cg, p[1]);
      p[2] = mix(cb, p[2]);
      p[3] = mix(ca, p[3]);
      memo.values[cov] = packed(p);
      memo.stamps[cov] = memo.stamp;
    }
  }
}

TextRun measureRun(Face& face, std::string_view text) {
  TextRun run;
  run.width = walkGlyphs(face, text, [&run](uint32_t index, int64_t, const Glyph&) {
    if (run.empty) run.first = index;
    run.last = index;
    run.empty = false;
    return true;
  });
  return run;
}

TextRun joinRuns(Face& face, const TextRun& a, const TextRun& b) {
  if (a.empty) return b;
  if (b.empty) return a;
  TextRun out;
  out.width = a.width + face.kerning(a.last, b.first) + b.width;
  out.first = a.first;
  out.last = b.last;
  out.empty = false;
  return out;
}

}  // namespace pinmark
