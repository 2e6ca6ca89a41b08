// Where the settings dialog's Hotkeys page's parts sit: one card per action, the aiming card
// with its two buttons, and the hint line. A pure function of the page's area
// (settings_dialog_layout.h).
#pragma once

#include <array>
#include <cstdint>

#include "config/game_settings.h"
#include "render/pixels.h"

namespace pinmark {

struct HotkeysPageLayout {
  std::array<Rect, kHotkeyActionCount> actions;
  Rect aim;
  Rect aimButton, aimMode;  // the mouse button and "Hold"/"Toggle"
  int64_t aimTextW = 0;     // room for the aiming card's texts
  Point note;               // left edge and middle line
  int64_t noteW = 0;

  // A card's title and description lines (left edges and middle lines), and its key cap of
  // width w at its right edge.
  static Point titleAt(const Rect& card) { return Point{card.x + 12, card.y + 14}; }
  static Point descriptionAt(const Rect& card) { return Point{card.x + 12, card.y + 29}; }
  static Rect keyCap(const Rect& card, int64_t w) {
    return Rect{card.right() - 10 - w, card.y + 8, w, 26};
  }
};

HotkeysPageLayout hotkeysPageLayout(const Rect& page);

}  // namespace pinmark
