// The Hotkeys page's rectangles in the page's area: cards 48 pixels apart.
#include "editor/dialogs/settings_dialog_hotkeys_layout.h"

namespace pinmark {

HotkeysPageLayout hotkeysPageLayout(const Rect& page) {
  constexpr int64_t kCardH = 42, kPitch = 48;
  HotkeysPageLayout l;
  int64_t y = page.y;
  for (Rect& card : l.actions) {
    card = Rect{page.x, y, page.w, kCardH};
    y += kPitch;
  }
  l.aim = Rect{page.x, y, page.w, kCardH};
  l.aimButton = Rect{page.x + 190, y + 8, 112, 26};
  l.aimMode = Rect{l.aimButton.right() + 8, y + 8, 76, 26};
  l.aimTextW = 170;
  l.note = Point{page.x, page.y + 196};
  l.noteW = 300;
  return l;
}

}  // namespace pinmark
