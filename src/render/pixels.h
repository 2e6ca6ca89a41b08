// RGBA images, views into them, and the compositing arithmetic every picture is drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/checked_math.h"
#include "base/color.h"

namespace pinmark {

struct Point {
  int64_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// Left, top, width, height: covers X <= x < X + W and Y <= y < Y + H. The layout helpers
// saturate and never make a size below zero, so rectangles derived from absurd data stay
// well-defined.
struct Rect {
  int64_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;

  // The first column and row past the rectangle.
  int64_t right() const { return saturatingAdd(x, w); }
  int64_t bottom() const { return saturatingAdd(y, h); }
  // (X + W/2, Y + H/2), divisions truncating.
  Point center() const { return Point{saturatingAdd(x, w / 2), saturatingAdd(y, h / 2)}; }

  // Shrunk by dx on the left and right and dy on the top and bottom (grown when negative).
  Rect inset(int64_t dx, int64_t dy) const {
    return Rect{saturatingAdd(x, dx), saturatingAdd(y, dy),
                nonNegative(saturatingSub(w, twice(dx))), nonNegative(saturatingSub(h, twice(dy)))};
  }
  Rect inset(int64_t d) const { return inset(d, d); }

  // The strip of the given size along one edge, never larger than the rectangle.
  Rect leftPart(int64_t width) const { return Rect{x, y, partOf(width, w), h}; }
  Rect rightPart(int64_t width) const {
    const int64_t part = partOf(width, w);
    return Rect{saturatingSub(right(), part), y, part, h};
  }
  Rect topPart(int64_t height) const { return Rect{x, y, w, partOf(height, h)}; }
  Rect bottomPart(int64_t height) const {
    const int64_t part = partOf(height, h);
    return Rect{x, saturatingSub(bottom(), part), w, part};
  }

  // The same strips cut off: the rectangle keeps what is left beside the strip.
  Rect cutLeft(int64_t width) {
    const Rect part = leftPart(width);
    *this = Rect{part.right(), y, nonNegative(w) - part.w, h};
    return part;
  }
  Rect cutRight(int64_t width) {
    const Rect part = rightPart(width);
    w = nonNegative(w) - part.w;
    return part;
  }
  Rect cutTop(int64_t height) {
    const Rect part = topPart(height);
    *this = Rect{x, part.bottom(), w, nonNegative(h) - part.h};
    return part;
  }
  Rect cutBottom(int64_t height) {
    const Rect part = bottomPart(height);
    h = nonNegative(h) - part.h;
    return part;
  }

  // Row i (from 0) of a list of rows h high and gap apart from the top, as wide as this.
  Rect row(int64_t i, int64_t height, int64_t gap = 0) const {
    return Rect{x, saturatingAdd(y, saturatingMul(i, saturatingAdd(height, gap))), w, height};
  }

 private:
  static int64_t nonNegative(int64_t v) { return v < 0 ? 0 : v; }
  static int64_t twice(int64_t v) { return saturatingMul(v, 2); }
  static int64_t partOf(int64_t want, int64_t size) {
    const int64_t limit = nonNegative(size);
    return want < 0 ? 0 : want > limit ? limit : want;
  }
};

// Bounds as min (inclusive) and max (exclusive) corners.
struct Bounds {
  Point min, max;
  int64_t width() const { return max.x - min.x; }
  int64_t height() const { return max.y - min.y; }
  bool contains(int64_t x, int64_t y) const {
    return x >= min.x && x < max.x && y >= min.y && y < max.y;
  }
  bool operator==(const Bounds&) const = default;
};

// A non-owning window onto straight RGBA pixels. Pixel (x, y) inside Bounds starts at byte
// (y - min.y) * stride + (x - min.x) * 4 from pix.
struct RgbaView {
  uint8_t* pix = nullptr;
  int64_t stride = 0;
  Bounds bounds;

  uint8_t* at(int64_t x, int64_t y) const {
    return pix + (y - bounds.min.y) * stride + (x - bounds.min.x) * 4;
  }
  // The part of this view inside r (same pixels, same addresses), possibly empty.
  RgbaView sub(const Bounds& r) const;
};

// An owned RGBA image with bounds from (0, 0), stride 4 * width, all zero when new.
class RgbaImage {
 public:
  RgbaImage() = default;
  RgbaImage(int64_t width, int64_t height);

  int64_t width() const { return width_; }
  int64_t height() const { return height_; }
  int64_t stride() const { return width_ * 4; }
  uint8_t* data() { return pix_.data(); }
  const uint8_t* data() const { return pix_.data(); }
  const std::vector<uint8_t>& bytes() const { return pix_; }
  std::vector<uint8_t>& bytes() { return pix_; }
  RgbaView view();
  Color pixel(int64_t x, int64_t y) const;
  // Changes the size; every pixel becomes zero. Keeps the allocation when it is big enough.
  void reset(int64_t width, int64_t height);

 private:
  int64_t width_ = 0, height_ = 0;
  std::vector<uint8_t> pix_;
};

// k / 255.0 for every byte k: a division correctly rounded at compile time gives the same
// value as at run time, and a look-up is much cheaper than a division.
inline constexpr std::array<double, 256> kUnitOf255 = [] {
  std::array<double, 256> t{};
  for (int k = 0; k < 256; ++k)
    t[static_cast<size_t>(k)] = k / 255.0;
  return t;
}();

// Lays c over the pixel at p (source-over on straight samples, double precision, truncating):
// what blendPixel does once it found the pixel, for loops that already hold its address.
inline void blendInto(uint8_t* p, Color c) {
  if (c.a == 255) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
    return;
  }
  const double sa = kUnitOf255[c.a];
  const double da = kUnitOf255[p[3]];
  const double outA = (1 - sa) * da + sa;
  if (outA <= 0) return;
  const double d0 = p[0], d1 = p[1], d2 = p[2];
  if (outA == 1) {
    // Dividing by exactly one changes nothing, so the divisions are left out: the common case
    // of a colour laid over an opaque pixel.
    p[0] = static_cast<uint8_t>(((d0 * da) * (1 - sa)) + (c.r * sa));
    p[1] = static_cast<uint8_t>(((d1 * da) * (1 - sa)) + (c.g * sa));
    p[2] = static_cast<uint8_t>(((d2 * da) * (1 - sa)) + (c.b * sa));
    p[3] = 255;
    return;
  }
  p[0] = static_cast<uint8_t>((((d0 * da) * (1 - sa)) + (c.r * sa)) / outA);
  p[1] = static_cast<uint8_t>((((d1 * da) * (1 - sa)) + (c.g * sa)) / outA);
  p[2] = static_cast<uint8_t>((((d2 * da) * (1 - sa)) + (c.b * sa)) / outA);
  p[3] = static_cast<uint8_t>(outA * 255);
}

// Lays c over pixel (x, y) (source-over on straight samples, double precision, truncating).
void blendPixel(const RgbaView& dst, int64_t x, int64_t y, Color c);
// Lays c over the n pixels from p, one row inside some view: fillRectBlend of one row whose
// place is already known and clipped. Runs of equal old pixels reuse the last result.
void blendSpanInto(uint8_t* p, int64_t n, Color c);
// Lays c over every pixel of (x, y, w, h) inside dst.
void fillRectBlend(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Color c);
// fillRectBlend of first and then of second over the same box, with the same bytes, in one
// pass: a panel laid over its own shadow.
void fillRectBlendPair(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Color first,
                       Color second);
// Lays colours[i] over pixel (x + i, y) for i below n, for the pixels inside dst: a row of a
// picture whose colour changes along it (a horizontal gradient), blended exactly as blendPixel.
void blendRow(const RgbaView& dst, int64_t x, int64_t y, const Color* colours, int64_t n);
// The same row of colours laid over each of the rows y .. y + rows - 1.
void blendRows(const RgbaView& dst, int64_t x, int64_t y, const Color* colours, int64_t n,
               int64_t rows);
// Makes every pixel of (x, y, w, h) inside dst transparent black.
void clearRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h);

// v limited to 0..1; NaN gives 0.
double clamp01(double v);

}  // namespace pinmark
