// The Overlay page's rectangles in the page's area.
#include "editor/dialogs/settings_dialog_overlay_layout.h"

namespace pinmark {

OverlayPageLayout overlayPageLayout(const Rect& page) {
  const int64_t x = page.x, y = page.y;
  OverlayPageLayout l;
  for (size_t k = 0; k < l.sliders.size(); ++k) {
    l.sliders[k] = Rect{x, y + 44 * static_cast<int64_t>(k), page.w, 42};
  }
  l.reset = Rect{x, y + 94, 130, 28};
  // Level with the middle of the reset button: 94 + 28 / 2 = 108.
  l.loginStartLabel = Point{x + 146, y + 108};
  l.loginStartLabelW = 196;
  l.loginStartSwitch = Point{x + 352, y + 97};
  l.note = Rect{x, y + 130, page.w, 62};
  for (size_t k = 0; k < l.noteLines.size(); ++k) {
    // The lines' middles fall at 15, 31 and 47 in a card 62 high, so the first and last keep 15
    // pixels from its edges.
    l.noteLines[k] = Point{x + 12, l.note.y + 15 + 16 * static_cast<int64_t>(k)};
  }
  l.noteW = page.w - 24;
  return l;
}

}  // namespace pinmark
