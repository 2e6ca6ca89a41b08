// The settings dialog's rectangles inside its frame: a navigation column of items 42 pixels
// apart, the page's column right of it.
#include "editor/dialogs/settings_dialog_layout.h"

#include <algorithm>

namespace pinmark {

SettingsDialogLayout settingsDialogLayout(int64_t winW, int64_t winH, int64_t pageCount) {
  constexpr int64_t kColumnW = 144, kNavTop = 60, kNavPitch = 42, kCorner = 16;
  SettingsDialogLayout l;
  l.frame = modalFrameLayout(kSettingsFrame, winW, winH);
  const Rect& p = l.frame.panel;
  const int64_t top = p.y + 51, bottom = p.bottom() - 1;
  // The body stops 16 pixels above the bottom and the foot starts 16 in from the left. The square
  // they leave open at the panel's corner belongs to columnCorner, which is 32 wide and overlaps
  // both.
  l.column = Rect{p.x + 1, top, kColumnW, bottom - top - kCorner};
  l.columnFoot = Rect{p.x + 1 + kCorner, bottom - kCorner, kColumnW - kCorner, kCorner};
  l.columnCorner = Rect{p.x + 1, bottom - 2 * kCorner, 2 * kCorner, 2 * kCorner};
  l.columnEdge = Rect{p.x + kColumnW, top, 1, bottom - top};
  // A negative pageCount counts as zero and gives no items.
  for (int64_t k = 0; k < std::max<int64_t>(pageCount, 0); ++k) {
    l.navItems.push_back(Rect{p.x + 10, p.y + kNavTop + kNavPitch * k, 124, 34});
  }
  const int64_t x = p.x + 164, right = p.right() - 20;
  l.headline = Point{x, p.y + 70};
  l.subLine = Point{x, p.y + 88};
  l.close = Rect{p.right() - 100, p.bottom() - 44, 84, 30};
  // Ends 8 pixels above "Close", which makes the height p.h - 158: a panel 400 high leaves 242.
  l.page = Rect{x, p.y + 106, right - x, l.close.y - 8 - (p.y + 106)};
  return l;
}

}  // namespace pinmark
