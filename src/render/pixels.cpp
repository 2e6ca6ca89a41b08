// Compositing: BlendPixel, FillRectBlend, ClearRect and the image/view plumbing.
#include "render/pixels.h"

#include <algorithm>
#include <cstring>

#include "base/checked_math.h"

namespace pinmark {

RgbaImage::RgbaImage(int64_t width, int64_t height) {
  reset(width, height);
}

void RgbaImage::reset(int64_t width, int64_t height) {
  width_ = std::max<int64_t>(width, 0);
  height_ = std::max<int64_t>(height, 0);
  pix_.assign(static_cast<size_t>(SaturatingMul(SaturatingMul(width_, height_), 4)), 0);
}

RgbaView RgbaImage::view() {
  return RgbaView{pix_.data(), stride(), Bounds{{0, 0}, {width_, height_}}};
}

Color RgbaImage::pixel(int64_t x, int64_t y) const {
  const uint8_t* p = pix_.data() + y * stride() + x * 4;
  return Color{p[0], p[1], p[2], p[3]};
}

RgbaView RgbaView::sub(const Bounds& r) const {
  Bounds b;
  b.Min.X = std::max(r.Min.X, bounds.Min.X);
  b.Min.Y = std::max(r.Min.Y, bounds.Min.Y);
  b.Max.X = std::min(r.Max.X, bounds.Max.X);
  b.Max.Y = std::min(r.Max.Y, bounds.Max.Y);
  if (b.Max.X <= b.Min.X || b.Max.Y <= b.Min.Y) return RgbaView{pix, stride, Bounds{b.Min, b.Min}};
  return RgbaView{at(b.Min.X, b.Min.Y), stride, b};
}

double clamp01(double v) {
  if (!(v >= 0)) return 0;  // also NaN, so a NaN opacity draws nothing
  if (v > 1) return 1;
  return v;
}

namespace {

inline void blendInto(uint8_t* p, Color c) {
  if (c.A == 255) {
    p[0] = c.R;
    p[1] = c.G;
    p[2] = c.B;
    p[3] = 255;
    return;
  }
  const double sa = c.A / 255.0;
  const double da = p[3] / 255.0;
  const double outA = (1 - sa) * da + sa;
  if (outA <= 0) return;
  const double d0 = p[0], d1 = p[1], d2 = p[2];
  p[0] = static_cast<uint8_t>((((d0 * da) * (1 - sa)) + (c.R * sa)) / outA);
  p[1] = static_cast<uint8_t>((((d1 * da) * (1 - sa)) + (c.G * sa)) / outA);
  p[2] = static_cast<uint8_t>((((d2 * da) * (1 - sa)) + (c.B * sa)) / outA);
  p[3] = static_cast<uint8_t>(outA * 255);
}

// The intersection of (x, y, w, h) with b, computed without overflow; false when empty.
bool clipRect(const Bounds& b, int64_t x, int64_t y, int64_t w, int64_t h, Bounds& out) {
  out.Min.X = std::max(x, b.Min.X);
  out.Min.Y = std::max(y, b.Min.Y);
  out.Max.X = std::min(SaturatingAdd(x, w), b.Max.X);
  out.Max.Y = std::min(SaturatingAdd(y, h), b.Max.Y);
  return out.Min.X < out.Max.X && out.Min.Y < out.Max.Y;
}

}  // namespace

void BlendPixel(const RgbaView& dst, int64_t x, int64_t y, Color c) {
  if (!dst.bounds.contains(x, y) || c.A == 0) return;
  blendInto(dst.at(x, y), c);
}

void FillRectBlend(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h, Color c) {
  if (c.A == 0 || w <= 0 || h <= 0) return;
  Bounds r;
  if (!clipRect(dst.bounds, x, y, w, h, r)) return;
  const size_t rowBytes = static_cast<size_t>((r.Max.X - r.Min.X) * 4);
  if (c.A == 255) {
    // Opaque: every pixel becomes c, so the first row is built once and copied.
    uint8_t* first = dst.at(r.Min.X, r.Min.Y);
    const uint8_t px[4] = {c.R, c.G, c.B, 255};
    for (size_t i = 0; i < rowBytes; i += 4)
      std::memcpy(first + i, px, 4);
    for (int64_t py = r.Min.Y + 1; py < r.Max.Y; ++py)
      std::memcpy(dst.at(r.Min.X, py), first, rowBytes);
    return;
  }
  // The result depends only on the old pixel, so runs of equal pixels (the common case:
  // transparent or uniform backgrounds) reuse the last result instead of recomputing it.
  uint8_t lastIn[4], lastOut[4];
  bool haveLast = false;
  for (int64_t py = r.Min.Y; py < r.Max.Y; ++py) {
    uint8_t* p = dst.at(r.Min.X, py);
    uint8_t* const end = p + rowBytes;
    for (; p != end; p += 4) {
      if (haveLast && std::memcmp(p, lastIn, 4) == 0) {
        std::memcpy(p, lastOut, 4);
        continue;
      }
      std::memcpy(lastIn, p, 4);
      blendInto(p, c);
      std::memcpy(lastOut, p, 4);
      haveLast = true;
    }
  }
}

void BlendRow(const RgbaView& dst, int64_t x, int64_t y, const Color* colours, int64_t n) {
  Bounds r;
  if (n <= 0 || !clipRect(dst.bounds, x, y, n, 1, r)) return;
  // Neighbouring pixels often share both the old pixel and the colour: the last result is reused.
  uint8_t lastIn[4] = {}, lastOut[4] = {};
  Color lastColour{};
  bool haveLast = false;
  uint8_t* p = dst.at(r.Min.X, y);
  for (int64_t px = r.Min.X; px < r.Max.X; ++px, p += 4) {
    const Color c = colours[px - x];
    if (c.A == 0) continue;
    if (haveLast && c == lastColour && std::memcmp(p, lastIn, 4) == 0) {
      std::memcpy(p, lastOut, 4);
      continue;
    }
    std::memcpy(lastIn, p, 4);
    lastColour = c;
    blendInto(p, c);
    std::memcpy(lastOut, p, 4);
    haveLast = true;
  }
}

void ClearRect(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h) {
  Bounds r;
  if (!clipRect(dst.bounds, x, y, w, h, r)) return;
  for (int64_t py = r.Min.Y; py < r.Max.Y; ++py) {
    std::memset(dst.at(r.Min.X, py), 0, static_cast<size_t>((r.Max.X - r.Min.X) * 4));
  }
}

}  // namespace pinmark
