// RGBA images, views into them, and the compositing arithmetic every picture is drawn with.
#pragma once

#include <cstdint>
#include <vector>

#include "base/checked_math.h"
#include "base/color.h"

namespace pinmark {

struct Point {
  int64_t X = 0, Y = 0;
  bool operator==(const Point&) const = default;
};

// Left, top, width, height: covers X <= x < X + W and Y <= y < Y + H. The layout helpers
// saturate and never make a size below zero, so rectangles derived from absurd data stay
// well-defined.
struct Rect {
  int64_t X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const Rect&) const = default;

  // The first column and row past the rectangle.
  int64_t right() const { return SaturatingAdd(X, W); }
  int64_t bottom() const { return SaturatingAdd(Y, H); }
  // (X + W/2, Y + H/2), divisions truncating.
  Point center() const { return Point{SaturatingAdd(X, W / 2), SaturatingAdd(Y, H / 2)}; }

  // Shrunk by dx on the left and right and dy on the top and bottom (grown when negative).
  Rect inset(int64_t dx, int64_t dy) const {
    return Rect{SaturatingAdd(X, dx), SaturatingAdd(Y, dy),
                nonNegative(SaturatingSub(W, twice(dx))), nonNegative(SaturatingSub(H, twice(dy)))};
  }
  Rect inset(int64_t d) const { return inset(d, d); }

  // The strip of the given size along one edge, never larger than the rectangle.
  Rect leftPart(int64_t w) const { return Rect{X, Y, partOf(w, W), H}; }
  Rect rightPart(int64_t w) const {
    const int64_t part = partOf(w, W);
    return Rect{SaturatingSub(right(), part), Y, part, H};
  }
  Rect topPart(int64_t h) const { return Rect{X, Y, W, partOf(h, H)}; }
  Rect bottomPart(int64_t h) const {
    const int64_t part = partOf(h, H);
    return Rect{X, SaturatingSub(bottom(), part), W, part};
  }

  // The same strips cut off: the rectangle keeps what is left beside the strip.
  Rect cutLeft(int64_t w) {
    const Rect part = leftPart(w);
    *this = Rect{part.right(), Y, nonNegative(W) - part.W, H};
    return part;
  }
  Rect cutRight(int64_t w) {
    const Rect part = rightPart(w);
    W = nonNegative(W) - part.W;
    return part;
  }
  Rect cutTop(int64_t h) {
    const Rect part = topPart(h);
    *this = Rect{X, part.bottom(), W, nonNegative(H) - part.H};
    return part;
  }
  Rect cutBottom(int64_t h) {
    const Rect part = bottomPart(h);
    H = nonNegative(H) - part.H;
    return part;
  }

  // Row i (from 0) of a list of rows h high and gap apart from the top, as wide as this.
  Rect row(int64_t i, int64_t h, int64_t gap = 0) const {
    return Rect{X, SaturatingAdd(Y, SaturatingMul(i, SaturatingAdd(h, gap))), W, h};
  }

 private:
  static int64_t nonNegative(int64_t v) { return v < 0 ? 0 : v; }
  static int64_t twice(int64_t v) { return SaturatingMul(v, 2); }
  static int64_t partOf(int64_t want, int64_t size) {
    const int64_t limit = nonNegative(size);
    return want < 0 ? 0 : want > limit ? limit : want;
  }
};

// Bounds as min (inclusive) and max (exclusive) corners.
struct Bounds {
  Point Min, Max;
  int64_t width() const { return Max.X - Min.X; }
  int64_t height() const { return Max.Y - Min.Y; }
  bool contains(int64_t x, int64_t y) const {
    return x >= Min.X && x < Max.X && y >= Min.Y && y < Max.Y;
  }
  bool operator==(const Bounds&) const = default;
};

// A non-owning window onto straight RGBA pixels. Pixel (x, y) inside Bounds starts at byte
// (y - Min.Y) * stride + (x - Min.X) * 4 from pix.
struct RgbaView {
  uint8_t* pix = nullptr;
  int64_t stride = 0;
  Bounds bounds;

  uint8_t* at(int64_t x, int64_t y) const {
    return pix + (y - bounds.Min.Y) * stride + (x - bounds.Min.X) * 4;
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

// Lays c over pixel (x, y) (source-over on straight samples, double precision, truncating).
void BlendPixel(const RgbaView& dst, int64_t x, int64_t y, Color c);
// Lays c over every pixel of (x, y, w, h) inside dst.
void FillRectBlend(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Color c);
// Lays colours[i] over pixel (x + i, y) for i below n, for the pixels inside dst: a row of a
// picture whose colour changes along it (a horizontal gradient), blended exactly as BlendPixel.
void BlendRow(const RgbaView& dst, int64_t x, int64_t y, const Color* colours, int64_t n);
// The same row of colours laid over each of the rows y .. y + rows - 1.
void BlendRows(const RgbaView& dst, int64_t x, int64_t y, const Color* colours, int64_t n,
               int64_t rows);
// Makes every pixel of (x, y, w, h) inside dst transparent black.
void ClearRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h);

// v limited to 0..1; NaN gives 0.
double clamp01(double v);

}  // namespace pinmark
