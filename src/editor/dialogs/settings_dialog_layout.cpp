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
  const int64_t top = p.Y + 51, bottom = p.bottom() - 1;
  // The body stops 16 pixels short of the bottom and the foot starts 16 in from the left; the
  // 32-pixel corner piece covers the square both leave out.
  l.column = Rect{p.X + 1, top, kColumnW, bottom - top - kCorner};
  l.columnFoot = Rect{p.X + 1 + kCorner, bottom - kCorner, kColumnW - kCorner, kCorner};
  l.columnCorner = Rect{p.X + 1, bottom - 2 * kCorner, 2 * kCorner, 2 * kCorner};
  l.columnEdge = Rect{p.X + kColumnW, top, 1, bottom - top};
  for (int64_t k = 0; k < std::max<int64_t>(pageCount, 0); ++k) {
    l.navItems.push_back(Rect{p.X + 10, p.Y + kNavTop + kNavPitch * k, 124, 34});
  }
  const int64_t x = p.X + 164, right = p.right() - 20;
  l.headline = Point{x, p.Y + 70};
  l.subLine = Point{x, p.Y + 88};
  l.close = Rect{p.right() - 100, p.bottom() - 44, 84, 30};
  // The page ends 8 pixels above "Close", whose left edge lies 80 pixels inside the page's right
  // edge. The footer rows in settings_dialog_games_layout.cpp rely on this: leaving 88 free keeps
  // them 8 clear of the button.
  l.page = Rect{x, p.Y + 106, right - x, l.close.Y - 8 - (p.Y + 106)};
  return l;
}

}  // namespace pinmark
