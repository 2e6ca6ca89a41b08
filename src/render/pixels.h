// RGBA images, views into them, and the compositing arithmetic every picture is drawn with.
#pragma once

#include <cstdint>
#include <vector>

#include "base/color.h"

namespace pinmark {

struct Point {
  int64_t X = 0, Y = 0;
  bool operator==(const Point&) const = default;
};

// Left, top, width, height: covers X <= x < X + W and Y <= y < Y + H.
struct Rect {
  int64_t X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const Rect&) const = default;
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
// Makes every pixel of (x, y, w, h) inside dst transparent black.
void ClearRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h);

// v limited to 0..1; NaN gives 0.
double clamp01(double v);

}  // namespace pinmark
