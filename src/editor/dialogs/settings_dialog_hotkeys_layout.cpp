// The Hotkeys page's rectangles in the page's area: cards 48 pixels apart.
#include "editor/dialogs/settings_dialog_hotkeys_layout.h"

namespace pinmark {

HotkeysPageLayout hotkeysPageLayout(const Rect& page) {
  constexpr int64_t kCardH = 42, kPitch = 48;
  HotkeysPageLayout l;
  int64_t y = page.Y;
  for (Rect& card : l.actions) {
    card = Rect{page.X, y, page.W, kCardH};
    y += kPitch;
  }
  l.aim = Rect{page.X, y, page.W, kCardH};
  l.aimButton = Rect{page.X + 190, y + 8, 112, 26};
  l.aimMode = Rect{l.aimButton.right() + 8, y + 8, 76, 26};
  l.aimTextW = 170;
  l.note = Point{page.X, page.Y + 196};
  l.noteW = 300;
  return l;
}

}  // namespace pinmark
