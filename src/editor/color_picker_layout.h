// Where the colour picker popover's parts sit: the panel placed under its opener (or above it
// when the window has no room below, and kept inside the window), the saturation/value square,
// the hue bar, the sixteen swatches and the footer. A pure function of the opener's place and
// the window size.
#pragma once

#include <array>
#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

inline constexpr int64_t kPickerSquareW = 224, kPickerSquareH = 96;

struct ColorPickerLayout {
  Rect panel, shadow;
  Point title;  // left edge and middle line
  Rect close;
  Rect square, squareFrame;
  Rect hueBar, hueFrame, hueHit;  // hueHit: where a press starts a hue drag
  Point swatchesLabel;
  std::array<Point, 16> swatches;  // centres, two rows of eight
  Rect footerDivider, chosenColor;
  Point chosenText;
  Rect done;
  // Around the opener: a press here neither closes the popover nor is taken by it.
  Rect openerArea;

  // The area in which a press chooses a swatch.
  static Rect swatchHit(Point centre) { return Rect{centre.x - 9, centre.y - 9, 18, 18}; }
};

// The popover for an opener whose left edge is anchorX and whose bottom is anchorY.
ColorPickerLayout colorPickerLayout(int64_t anchorX, int64_t anchorY, int64_t winW, int64_t winH);

}  // namespace pinmark
