// Turning a finished crosshair: alpha-weighted bilinear resampling of a square buffer.
#include "render/blit_rotated.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "render/turned_box.h"
#include "render/wide_geometry.h"

namespace pinmark {

namespace {

static_assert(std::endian::native == std::endian::little);

// The smallest box holding every pixel of img whose alpha is not 0; false when there is none.
bool opaqueBox(const RgbaImage& img, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) {
  x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  const size_t rowBytes = static_cast<size_t>(img.stride());
  for (int64_t y = 0; y < img.height(); ++y) {
    const uint8_t* row = img.data() + y * img.stride();
    // Most rows are empty: test the alpha bytes eight bytes (two pixels) at a time first.
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= rowBytes; i += 8) {
      uint64_t w;
      std::memcpy(&w, row + i, 8);
      any |= w;
    }
    any &= 0xFF000000FF000000ull;  // the two A bytes (little-endian)
    for (; i < rowBytes; i += 4)
      any |= row[i + 3];
    if (any == 0) continue;
    int64_t first = 0, last = img.width() - 1;
    while (row[first * 4 + 3] == 0)
      ++first;
    while (row[last * 4 + 3] == 0)
      --last;
    x0 = std::min(x0, first), x1 = std::max(x1, last);
    y0 = std::min(y0, y), y1 = y;
  }
  return x1 >= 0;
}

}  // namespace

void blitRotated(const RgbaView& dst, const RgbaImage& src, int64_t cx, int64_t cy, double deg) {
  const int64_t sw = src.width(), sh = src.height();
  if (sw <= 0 || sh <= 0) return;
  const double scx = static_cast<double>(sw) * 0.5, scy = static_cast<double>(sh) * 0.5;
  const double rad = ((-deg) * std::numbers::pi) / 180;
  const double cosA = std::cos(rad), sinA = std::sin(rad);

  if (!std::isfinite(cosA) || !std::isfinite(sinA)) return;  // no sample position is a number

  const WideInt half = sw / 2;
  WideInt x0 = wideMax(dst.bounds.min.x, WideInt{cx} - half);
  WideInt x1 = wideMin(dst.bounds.max.x, WideInt{cx} + half);
  WideInt y0 = wideMax(dst.bounds.min.y, WideInt{cy} - half);
  WideInt y1 = wideMin(dst.bounds.max.y, WideInt{cy} + half);
  if (x0 >= x1 || y0 >= y1) return;

  // A target pixel can only draw when its sample square touches a pixel with alpha, that is
  // when its sample position lies within one pixel of the box of such pixels. Turning that
  // box's corners forward gives the target area that can draw; with two pixels to spare for
  // rounding, every pixel left out is one the loop below would skip anyway.
  int64_t bx0, by0, bx1, by1;
  if (!opaqueBox(src, bx0, by0, bx1, by1)) return;
  const auto [minX, minY, maxX, maxY] = turnedExtent(bx0, by0, bx1, by1, scx, scy, cosA, sinA);
  // The corners lie within a few hundred pixels of the centre, so these conversions are safe.
  x0 = wideMax(x0, WideInt{cx} + static_cast<int64_t>(std::floor(minX)) - 2);
  x1 = wideMin(x1, WideInt{cx} + static_cast<int64_t>(std::ceil(maxX)) + 3);
  y0 = wideMax(y0, WideInt{cy} + static_cast<int64_t>(std::floor(minY)) - 2);
  y1 = wideMin(y1, WideInt{cy} + static_cast<int64_t>(std::ceil(maxY)) + 3);
  if (x0 >= x1 || y0 >= y1) return;

  const double lastX = static_cast<double>(sw - 1), lastY = static_cast<double>(sh - 1);
  const uint8_t* pix = src.data();
  const int64_t stride = src.stride();
  // The loop bounds lie inside dst, so they and their distances to the centre fit in 64 bits.
  const int64_t px0 = static_cast<int64_t>(x0), px1 = static_cast<int64_t>(x1);
  const int64_t py0 = static_cast<int64_t>(y0), py1 = static_cast<int64_t>(y1);

  // scx + dx * cosA and scy + dx * sinA depend on the column only: computed once per column,
  // with the same operations in the same order, so every sample position is unchanged.
  thread_local std::vector<double> colX, colY;
  colX.resize(static_cast<size_t>(px1 - px0));
  colY.resize(colX.size());
  for (int64_t px = px0; px < px1; ++px) {
    const double dx = static_cast<double>(px - cx);
    colX[static_cast<size_t>(px - px0)] = scx + dx * cosA;
    colY[static_cast<size_t>(px - px0)] = scy + dx * sinA;
  }

  const double* const colXs = colX.data();
  const double* const colYs = colY.data();
  for (int64_t py = py0; py < py1; ++py) {
    const double dy = static_cast<double>(py - cy);
    const double dySin = dy * sinA, dyCos = dy * cosA;
    for (int64_t px = px0; px < px1; ++px) {
      const double sx = colXs[px - px0] - dySin;
      const double sy = colYs[px - px0] + dyCos;
      // floor(s) < 0 or floor(s) >= last is the same as s < 0 or s >= last; NaN fails too.
      if (!(sx >= 0 && sy >= 0 && sx < lastX && sy < lastY)) continue;
      // Both are non-negative here, where truncation is floor.
      const int64_t ix = static_cast<int64_t>(sx), iy = static_cast<int64_t>(sy);
      const uint8_t* c00 = pix + iy * stride + ix * 4;
      const uint8_t* c10 = c00 + 4;
      const uint8_t* c01 = c00 + stride;
      const uint8_t* c11 = c01 + 4;
      if (c00[3] == 0 && c10[3] == 0 && c01[3] == 0 && c11[3] == 0) continue;
      const double fx = sx - static_cast<double>(ix), fy = sy - static_cast<double>(iy);
      const double w00 = (1 - fy) * (1 - fx), w10 = (1 - fy) * fx, w01 = (1 - fx) * fy,
                   w11 = fy * fx;
      const double a00 = c00[3], a10 = c10[3], a01 = c01[3], a11 = c11[3];
      const double a = ((a00 * w00 + a10 * w10) + a01 * w01) + a11 * w11;
      if (a < 1) continue;
      uint8_t out[3];
      for (int k = 0; k < 3; ++k) {
        const double v = ((((c00[k] * a00) * w00 + (c10[k] * a10) * w10) + (c01[k] * a01) * w01) +
                          (c11[k] * a11) * w11) /
                         a;
        out[k] = static_cast<uint8_t>(std::min(255.0, v));
      }
      blendPixel(dst, px, py,
                 Color{out[0], out[1], out[2], static_cast<uint8_t>(std::min(255.0, a))});
    }
  }
}

}  // namespace pinmark
