// An image crosshair's shape on a square, apart from its colour and opacity: for every pixel,
// the class of the picture pixel that nearest-neighbour scaling puts there, and the same as
// runs along the rows, so that a new colour or opacity only looks each class up again.
#pragma once

#include <cstdint>
#include <vector>

#include "config/crosshair_config.h"
#include "render/pixels.h"

namespace pinmark {

// A pixel's class: 0 where nothing is drawn, otherwise the picture's alpha (1..255) times two,
// plus one when the picture pixel is dark (drawn black unless the crosshair colour is dark).
inline constexpr int kImageClasses = 512;

inline uint16_t imageClassOf(const uint8_t* premultipliedRgba) {
  const uint8_t* p = premultipliedRgba;
  // Without branches: most pictures mix transparent and drawn pixels unpredictably.
  const int dark = int{p[0] <= 35} & int{p[1] <= 35} & int{p[2] <= 35};
  const int cls = p[3] * 2 + dark;
  return static_cast<uint16_t>(p[3] != 0 ? cls : 0);
}

struct ImageClassMap {
  struct Run {
    uint16_t x = 0, n = 0, cls = 0;
  };

  int64_t side = 0;
  // side * side classes, row by row, once fillImageClassPixels has written them.
  std::vector<uint16_t> classes;
  bool pixelsFilled = false;
  int64_t filledX0 = 0, filledY0 = 0, filledX1 = 0, filledY1 = 0;  // the box written last
  // Every non-zero class lies in columns x0 <= x < x1 of rows y0 <= y < y1.
  int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::vector<uint16_t> present;  // the non-zero classes that occur
  // The non-zero pixels of row y0 + i are runs[rowStart[i]] .. runs[rowStart[i + 1]] (one
  // class each); a row equal to the one above has no runs and sameAsAbove[i] set.
  std::vector<Run> runs;
  std::vector<uint32_t> rowStart;
  std::vector<uint8_t> sameAsAbove;
};

// Fills m with the shape drawTintedImage gives src (colour samples premultiplied) for cfg,
// centred at (side / 2, side / 2) of a side x side square, at the given scale: the box, the
// runs and the classes present. Reuses m's storage.
void buildImageClassMap(ImageClassMap& m, const RgbaImage& src, const CrosshairConfig& cfg,
                        int64_t side, double scale);

// Writes m.classes from m's runs (what a turn samples), unless they are written already.
void fillImageClassPixels(ImageClassMap& m);

}  // namespace pinmark
