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
  m.pixelsFilled = false;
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

  // The source column of every visible column, and the columns where it changes: segment k
  // covers columns cuts[k] <= i < cuts[k + 1], all showing one source pixel.
  thread_local std::vector<int64_t> srcCol;
  thread_local std::vector<size_t> cuts;
  srcCol.resize(width);
  cuts.clear();
  for (WideInt x = xs; x < xe; ++x) {
    const size_t i = static_cast<size_t>(x - xs);
    srcCol[i] = static_cast<int64_t>((WideInt{sw} * x) / dw);
    if (i == 0 || srcCol[i] != srcCol[i - 1]) cuts.push_back(i);
  }
  cuts.push_back(width);

  bool seen[kImageClasses] = {};
  int64_t lastSy = -1;
  for (WideInt y = ys; y < ye; ++y) {
    const int64_t sy = static_cast<int64_t>((WideInt{sh} * y) / dh);
    if (sy == lastSy) {
      // Nearest neighbour repeats the whole source row.
      m.sameAsAbove.push_back(1);
      m.rowStart.push_back(static_cast<uint32_t>(m.runs.size()));
      continue;
    }
    lastSy = sy;
    const uint8_t* srcRow = src.data() + sy * src.stride();
    uint16_t runClass = 0;
    size_t runStart = 0;
    const auto endRun = [&](size_t end) {
      if (runClass == 0) return;
      m.runs.push_back({static_cast<uint16_t>(m.x0 + static_cast<int64_t>(runStart)),
                        static_cast<uint16_t>(end - runStart), runClass});
      seen[runClass] = true;
    };
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const uint16_t c = imageClassOf(srcRow + srcCol[cuts[k]] * 4);
      if (c == runClass) continue;
      endRun(cuts[k]);
      runClass = c;
      runStart = cuts[k];
    }
    endRun(width);
    m.sameAsAbove.push_back(0);
    m.rowStart.push_back(static_cast<uint32_t>(m.runs.size()));
  }
  for (int c = 1; c < kImageClasses; ++c) {
    if (seen[c]) m.present.push_back(static_cast<uint16_t>(c));
  }
}

void fillImageClassPixels(ImageClassMap& m) {
  if (m.pixelsFilled) return;
  const int64_t side = m.side;
  const size_t n = static_cast<size_t>(side * side);
  if (m.classes.size() != n) {
    m.classes.assign(n, 0);
  } else {
    // Only the box filled last can hold a class that is not 0.
    for (int64_t y = m.filledY0; y < m.filledY1; ++y)
      std::fill_n(m.classes.begin() + y * side + m.filledX0, m.filledX1 - m.filledX0, 0);
  }
  for (int64_t y = m.y0; y < m.y1; ++y) {
    const size_t i = static_cast<size_t>(y - m.y0);
    uint16_t* row = m.classes.data() + y * side;
    if (m.sameAsAbove[i] != 0) {
      std::copy(row - side + m.x0, row - side + m.x1, row + m.x0);
      continue;
    }
    for (uint32_t k = m.rowStart[i]; k < m.rowStart[i + 1]; ++k)
      std::fill_n(row + m.runs[k].x, m.runs[k].n, m.runs[k].cls);
  }
  m.filledX0 = m.x0, m.filledY0 = m.y0, m.filledX1 = m.x1, m.filledY1 = m.y1;
  m.pixelsFilled = true;
}

}  // namespace pinmark
