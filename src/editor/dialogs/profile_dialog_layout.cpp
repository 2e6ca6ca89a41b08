// The profile dialog's rectangles inside its frame.
#include "editor/dialogs/profile_dialog_layout.h"

namespace pinmark {

// Takes the centred frame from modalFrameLayout and sets each part at a fixed offset from the
// panel's corner, so the content moves with it.
ProfileDialogLayout profileDialogLayout(int64_t winW, int64_t winH) {
  ProfileDialogLayout l;
  l.frame = modalFrameLayout(kProfileFrame, winW, winH);
  const Rect& p = l.frame.panel;
  const int64_t x = p.x + 24, right = p.right() - 24;

  l.avatar = Rect{x, p.y + 70, 44, 44};
  l.name = Point{x + 58, p.y + 84};
  l.nameW = right - l.name.x;
  l.accountLine = Point{l.name.x, p.y + 103};
  for (size_t k = 0; k < l.stats.size(); ++k) {
    // Cards 110 wide step by 120, leaving gaps of 10; the third ends at x + 350, inside right.
    const Rect card{x + 120 * static_cast<int64_t>(k), p.y + 136, 110, 64};
    l.stats[k] = {card, Rect{card.x, card.y + 8, card.w, 28},
                  Rect{card.x, card.y + 36, card.w, 20}};
  }
  l.viewUploads = Rect{x, p.y + 236, right - x, 34};
  return l;
}

}  // namespace pinmark
