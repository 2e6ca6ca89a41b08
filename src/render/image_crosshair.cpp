// Image crosshairs: a picture used as a mask, scaled by nearest neighbour and tinted.
#include "render/image_crosshair.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/checked_math.h"
#include "render/hue.h"
#include "render/wide_geometry.h"

namespace pinmark {

void drawTintedImage(const RgbaView& dst, const RgbaImage& src, const CrosshairConfig& cfg,
                     int64_t cx, int64_t cy, double scale) {
  const int64_t sw = src.width(), sh = src.height();
  double targetSize = static_cast<double>(cfg.size);
  if (targetSize <= 0) targetSize = 40;
  // Sizes beyond the 64-bit range are clamped to it; they cover any destination either way.
  const WideInt dw = wideMax(1, roundToInt64(targetSize * scale));
  const WideInt dh = wideMax(
      1, roundToInt64(((targetSize * static_cast<double>(sh)) / static_cast<double>(sw)) * scale));

  const Color col = resolveColor(cfg, clamp01(cfg.opacity));
  if (col.a == 0) return;  // every pixel's alpha would truncate to 0
  const bool isTargetDark = col.r < 30 && col.g < 30 && col.b < 30;

  // Only the rows and columns that land inside dst are visited.
  const WideInt left = WideInt{cx} - dw / 2, top = WideInt{cy} - dh / 2;
  const WideInt xs = wideMax(0, dst.bounds.min.x - left), xe = wideMin(dw, dst.bounds.max.x - left);
  const WideInt ys = wideMax(0, dst.bounds.min.y - top), ye = wideMin(dh, dst.bounds.max.y - top);
  if (xs >= xe || ys >= ye) return;

  // Source column of every visible destination column, computed once per draw.
  thread_local std::vector<int64_t> srcCol;
  srcCol.resize(static_cast<size_t>(xe - xs));
  for (WideInt x = xs; x < xe; ++x)
    srcCol[static_cast<size_t>(x - xs)] = static_cast<int64_t>((WideInt{sw} * x) / dw);

  const uint8_t* pix = src.data();
  const int64_t stride = src.stride();
  // A blend depends only on the old pixel and the colour; enlarged pictures repeat both along
  // a row, so the last result is reused when they match.
  const int64_t* const cols = srcCol.data();
  const size_t nCols = srcCol.size();
  Color lastC{};
  uint8_t lastIn[4] = {}, lastOut[4] = {};
  bool haveLast = false;
  for (WideInt y = ys; y < ye; ++y) {
    const int64_t sy = static_cast<int64_t>((WideInt{sh} * y) / dh);
    const uint8_t* row = pix + sy * stride;
    const int64_t py = static_cast<int64_t>(top + y);
    int64_t px = static_cast<int64_t>(left + xs);
    uint8_t* d = dst.at(px, py);
    for (size_t i = 0; i < nCols; ++i, ++px, d += 4) {
      const uint8_t* p = row + cols[i] * 4;
      if (p[3] == 0) continue;
      const auto a = static_cast<uint8_t>(p[3] * col.a / 255);
      if (a == 0) continue;
      const bool dark = p[0] <= 35 && p[1] <= 35 && p[2] <= 35 && !isTargetDark;
      const Color c = dark ? Color{0, 0, 0, a} : Color{col.r, col.g, col.b, a};
      if (haveLast && c == lastC && std::memcmp(d, lastIn, 4) == 0) {
        std::memcpy(d, lastOut, 4);
        continue;
      }
      std::memcpy(lastIn, d, 4);
      blendPixel(dst, px, py, c);
      std::memcpy(lastOut, d, 4);
      lastC = c;
      haveLast = true;
    }
  }
}

}  // namespace pinmark
