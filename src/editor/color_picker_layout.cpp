// The colour picker popover's rectangles for an opener and a window size.
#include "editor/color_picker_layout.h"

#include <algorithm>

#include "base/checked_math.h"

namespace pinmark {

ColorPickerLayout colorPickerLayout(int64_t anchorX, int64_t anchorY, int64_t winW, int64_t winH) {
  constexpr int64_t kPanelW = 252, kPanelH = 278;
  const int64_t ax = anchorX, ay = anchorY;
  int64_t px = std::max<int64_t>(saturatingSub(ax, 86), 20);
  if (saturatingAdd(px, kPanelW) > saturatingSub(winW, 20)) px = saturatingSub(winW, 272);
  int64_t py = saturatingAdd(ay, 4);  // below the opener, or above it when there is no room
  if (saturatingAdd(ay, 282) > saturatingSub(winH, 16)) py = saturatingSub(ay, 312);

  ColorPickerLayout l;
  l.panel = Rect{px, py, kPanelW, kPanelH};
  l.shadow = Rect{px + 3, py + 3, kPanelW, kPanelH};
  l.title = Point{px + 14, py + 16};
  l.close = Rect{px + 226, py + 8, 18, 18};
  l.square = Rect{px + 14, py + 28, kPickerSquareW, kPickerSquareH};
  l.squareFrame = l.square.inset(-1);
  l.hueBar = Rect{px + 14, py + 132, kPickerSquareW, 12};
  l.hueFrame = l.hueBar.inset(-1);
  l.hueHit = l.hueBar.inset(-4);
  l.swatchesLabel = Point{px + 14, py + 156};
  for (size_t k = 0; k < l.swatches.size(); ++k) {
    const auto kk = static_cast<int64_t>(k);
    l.swatches[k] = Point{px + 24 + (kk % 8) * 28, py + 170 + (kk / 8) * 20};
  }
  l.footerDivider = Rect{px + 1, py + 208, kPanelW - 2, 1};
  l.chosenColor = Rect{px + 14, py + 214, 24, 24};
  l.chosenText = Point{px + 44, py + 226};
  l.done = Rect{px + 178, py + 214, 60, 24};
  l.openerArea = Rect{saturatingSub(ax, 10), saturatingSub(ay, 36), 120, 36};
  return l;
}

}  // namespace pinmark
