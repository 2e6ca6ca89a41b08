// Building an image crosshair's class map: the same scaling arithmetic as drawTintedImage,
// each distinct source row classified once.
#include "render/image_class_map.h"

#include <algorithm>

#include "base/checked_math.h"
#include "render/wide_geometry.h"

namespace pinmark {

void buildImageClassMap(ImageClassMap& m, const RgbaImage& src, const CrosshairConfig& cfg,
                        int64_t side, double scale) {
  m.side = side;
  m.classes.assign(static_cast<size_t>(side * side), 0);
  m.present.clear();
  m.runs.clear();
  m.rowStart.assign(1, 0);
  m.sameAsAbove.clear();
  m.x0 = m.y0 = m.x1 = m.y1 = 0;

  const int64_t sw = src.width(), sh = src.height();
  if (sw <= 0 || sh <= 0) return;
  double targetSize = static_cast<double>(cfg.size);
  if (targetSize <= 0) targetSize = 40;
  const WideInt dw = wideMax(1, roundToInt64(targetSize * scale));
  const WideInt dh = wideMax(
      1, roundToInt64(((targetSize * static_cast<double>(sh)) / static_cast<double>(sw)) * scale));
  const int64_t cx = side / 2, cy = side / 2;
  const WideInt left = WideInt{cx} - dw / 2, top = WideInt{cy} - dh / 2;
  const WideInt xs = wideMax(0, -left), xe = wideMin(dw, side - left);
  const WideInt ys = wideMax(0, -top), ye = wideMin(dh, side - top);
  if (xs >= xe || ys >= ye) return;

  // The visible box lies inside the square, so it fits in 64 bits.
  m.x0 = static_cast<int64_t>(left + xs), m.x1 = static_cast<int64_t>(left + xe);
  m.y0 = static_cast<int64_t>(top + ys), m.y1 = static_cast<int64_t>(top + ye);
  const size_t width = static_cast<size_t>(m.x1 - m.x0);

  thread_local std::vector<int64_t> srcCol;
  srcCol.resize(width);
  for (WideInt x = xs; x < xe; ++x)
    srcCol[static_cast<size_t>(x - xs)] = static_cast<int64_t>((WideInt{sw} * x) / dw);

  bool seen[kImageClasses] = {};
  int64_t lastSy = -1;
  for (WideInt y = ys; y < ye; ++y) {
    const int64_t sy = static_cast<int64_t>((WideInt{sh} * y) / dh);
    const int64_t py = static_cast<int64_t>(top + y);
    uint16_t* row = m.classes.data() + py * side + m.x0;
    if (sy == lastSy) {
      // Nearest neighbour repeats the whole source row.
      std::copy(row - side, row - side + width, row);
      m.sameAsAbove.push_back(1);
      m.rowStart.push_back(static_cast<uint32_t>(m.runs.size()));
      continue;
    }
    lastSy = sy;
    const uint8_t* srcRow = src.data() + sy * src.stride();
    for (size_t i = 0; i < width; ++i)
      row[i] = imageClassOf(srcRow + srcCol[i] * 4);
    for (size_t i = 0; i < width;) {
      const uint16_t c = row[i];
      size_t j = i + 1;
      while (j < width && row[j] == c)
        ++j;
      if (c != 0) {
        m.runs.push_back({static_cast<uint16_t>(m.x0 + static_cast<int64_t>(i)),
                          static_cast<uint16_t>(j - i), c});
        seen[c] = true;
      }
      i = j;
    }
    m.sameAsAbove.push_back(0);
    m.rowStart.push_back(static_cast<uint32_t>(m.runs.size()));
  }
  for (int c = 1; c < kImageClasses; ++c) {
    if (seen[c]) m.present.push_back(static_cast<uint16_t>(c));
  }
}

}  // namespace pinmark
