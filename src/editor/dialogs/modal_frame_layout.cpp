// The modal frame's rectangles for a dialog's frame and the window size.
#include "editor/dialogs/modal_frame_layout.h"

#include "base/checked_math.h"

namespace pinmark {

ModalFrameLayout modalFrameLayout(const DialogFrameShape& shape, int64_t winW, int64_t winH) {
  const int64_t x = saturatingSub(winW, shape.w) / 2, y = saturatingSub(winH, shape.h) / 2;
  ModalFrameLayout l;
  l.panel = Rect{x, y, shape.w, shape.h};
  l.shadow = Rect{x + 2, y + 8, shape.w, shape.h};
  l.icon = Point{x + shape.iconX, y + 26};
  l.title = Point{x + shape.titleX, y + 26};
  l.titleW = shape.titleW;
  l.titleDivider = Rect{x + 1, y + shape.dividerY, shape.w - 2, 1};
  l.close = Rect{x + shape.w - 38, y + 12, 28, 28};
  return l;
}

}  // namespace pinmark
