// Where the preset menu's parts sit: the panel hanging from the command bar, cut by the
// window's bottom and scrolled; the built-in rows, the own rows with their rename and delete
// buttons, the section labels, the scroll bar's track, and the footer row below the list. A pure
// function of the selector, the window height, the number of own presets and the scroll offset.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "config/crosshair_config.h"
#include "render/pixels.h"

namespace pinmark {

inline constexpr int64_t kPresetMenuBuiltInRows = static_cast<int64_t>(DefaultPresetOrder.size());

struct PresetMenuLayout {
  Rect menu;    // the panel on screen
  Rect shadow;  // its shadow, below and to the right
  Rect view;    // the part of the list shown: the panel, or inside its edges while it scrolls
  int64_t fullHeight = 0;         // the whole list's height, shown or not
  int64_t maxScroll = 0;          // 0 when the list fits
  double scroll = 0;              // the offset asked for, within 0 .. maxScroll
  int64_t scrollY = 0;            // and rounded: what the rows are moved up by
  Point defaultsLabel, ownLabel;  // the section labels: left edge and middle line
  std::array<Rect, kPresetMenuBuiltInRows> builtInRows;
  int64_t builtInTextW = 0, ownTextW = 0;  // room for a row's name
  int64_t ownCount = 0;
  int64_t ownTop = 0;  // the first own row's top
  // The scroll bar's track and thumb; both empty when the list fits.
  Rect scrollTrack, scrollThumb;
  // Below the list, always shown: a divider and the "Copy as game code" row.
  Rect footerLine, footerRow;

  // Own row i (sorted by name), its rename and delete buttons; a row's name starts 16 pixels
  // into the panel on its middle line.
  Rect ownRow(int64_t i) const;
  static Rect renameButton(const Rect& row);
  static Rect deleteButton(const Rect& row);
  Point nameAt(const Rect& row) const { return Point{menu.x + 16, row.y + 16}; }
};

// The height of the whole menu (list and footer) for ownCount own presets.
int64_t presetMenuFullHeight(int64_t ownCount);

// The menu under the header's command bar (it hangs from the header's menu line at the bar's
// left edge and is at least as wide as the bar), in a window winH high.
PresetMenuLayout presetMenuLayout(const Rect& commandBar, int64_t winH, size_t ownCount,
                                  double scroll);

}  // namespace pinmark
