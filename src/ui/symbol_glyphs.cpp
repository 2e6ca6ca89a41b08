// Built-in symbols for faces whose font lacks them: the heart (U+2665), a smooth filled shape of
// two round lobes and a pointed tip, rasterised with supersampled coverage.
#include "ui/symbol_glyphs.h"

#include <algorithm>
#include <cmath>

namespace pinmark {

namespace {

constexpr int32_t kHeartCodePoint = 0x2665;

// A plane point, y pointing up.
struct Point {
  double x, y;
};

double cross(Point a, Point b, Point p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The heart of width w and height h with its tip at the origin, symmetric about x = 0: each
// half is the convex hull of the tip and a lobe circle; the two lobes overlap, leaving a notch
// at the top between them.
class HeartShape {
 public:
  HeartShape(double w, double h) {
    r_ = 0.28 * w;
    centre_ = Point{0.5 * w - r_, h - r_};
    // The tip sees the right lobe between two tangents; their touching points and the tip
    // bound the triangle that, with the lobe, makes the right half.
    const double len = std::hypot(centre_.x, centre_.y);
    const double reach = std::sqrt(std::max(len * len - r_ * r_, 0.0));
    const double base = std::atan2(centre_.y, centre_.x);
    const double spread = std::asin(std::min(r_ / len, 1.0));
    outer_ = Point{reach * std::cos(base - spread), reach * std::sin(base - spread)};
    inner_ = Point{reach * std::cos(base + spread), reach * std::sin(base + spread)};
  }

  bool contains(Point p) const { return inHalf(p) || inHalf(Point{-p.x, p.y}); }

 private:
  bool inHalf(Point p) const {
    const double dx = p.x - centre_.x, dy = p.y - centre_.y;
    if (dx * dx + dy * dy <= r_ * r_) return true;
    const Point tip{0, 0};
    return cross(tip, outer_, p) >= 0 && cross(outer_, inner_, p) >= 0 &&
           cross(inner_, tip, p) >= 0;
  }

  double r_;
  Point centre_, outer_, inner_;
};

Glyph renderHeart(double em, double capHeight) {
  Glyph g;
  const int64_t advance = std::max<int64_t>(1, std::lround(0.8 * em));
  const double h = std::max(1.0, std::round(capHeight));
  // Slightly wider than tall, leaving a small bearing on either side.
  const double w = std::max(1.0, std::min(1.08 * h, advance - 0.12 * em));
  // A box of the advance's parity centres the ink in the advance on whole pixels.
  int64_t width = static_cast<int64_t>(std::ceil(w));
  if ((advance - width) % 2 != 0) ++width;
  const int64_t rows = static_cast<int64_t>(h);
  g.advance = advance * 64;
  g.left = static_cast<int32_t>((advance - width) / 2);
  g.top = static_cast<int32_t>(rows);
  g.width = static_cast<int32_t>(width);
  g.rows = static_cast<int32_t>(rows);
  g.coverage.assign(static_cast<size_t>(width * rows), 0);

  const HeartShape heart(w, h);
  // n x n samples per pixel: fine steps for text sizes, fewer where pixels are small anyway.
  const int n = static_cast<int>(std::clamp<int64_t>(512 / rows, 4, 16));
  const double step = 1.0 / n, mid = 0.5 * static_cast<double>(width);
  for (int64_t row = 0; row < rows; ++row) {
    const double yTop = static_cast<double>(rows - row);
    for (int64_t col = 0; col < width; ++col) {
      int hits = 0;
      for (int sy = 0; sy < n; ++sy) {
        const double y = yTop - (sy + 0.5) * step;
        for (int sx = 0; sx < n; ++sx) {
          const double x = static_cast<double>(col) + (sx + 0.5) * step - mid;
          hits += heart.contains(Point{x, y});
        }
      }
      g.coverage[static_cast<size_t>(row * width + col)] =
          static_cast<uint8_t>((hits * 255 + n * n / 2) / (n * n));
    }
  }
  return g;
}

}  // namespace

int32_t builtInSymbolFor(int32_t codePoint) {
  return codePoint == kHeartCodePoint ? 0 : -1;
}

Glyph renderBuiltInSymbol(uint32_t symbol, double pixelsPerEm, double capHeight) {
  if (symbol >= kBuiltInSymbolCount) return Glyph{};
  constexpr double kMinEm = 1, kMaxEm = 1024;
  const double em = pixelsPerEm >= kMinEm ? std::min(pixelsPerEm, kMaxEm) : kMinEm;  // also NaN
  // A capital between a third of the em and the whole em; anything else is a broken font.
  const double cap = capHeight >= em / 3 ? std::min(capHeight, em) : 0.7 * em;
  return renderHeart(em, cap);
}

}  // namespace pinmark
