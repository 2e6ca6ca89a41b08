// The modal frame's rectangles for a dialog's frame and the window size.
#include "editor/dialogs/modal_frame_layout.h"

#include "base/checked_math.h"

namespace pinmark {

ModalFrameLayout modalFrameLayout(const DialogFrameSpec& spec, int64_t winW, int64_t winH) {
  const int64_t x = SaturatingSub(winW, spec.w) / 2, y = SaturatingSub(winH, spec.h) / 2;
  ModalFrameLayout l;
  l.panel = Rect{x, y, spec.w, spec.h};
  l.shadow = Rect{x + 2, y + 8, spec.w, spec.h};
  l.icon = Point{x + spec.iconX, y + 26};
  l.title = Point{x + spec.titleX, y + 26};
  l.titleW = spec.titleW;
  l.titleDivider = Rect{x + 1, y + spec.dividerY, spec.w - 2, 1};
  l.close = Rect{x + spec.w - 38, y + 12, 28, 28};
  return l;
}

}  // namespace pinmark
