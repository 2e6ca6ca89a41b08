// Where the settings dialog's Games page and the Overlay page's monitor row put their parts: the
// "only with linked games" card and its switch, the row that makes a link (program field, pick
// button, preset button, "Link"), the links shown a page at a time with their remove buttons,
// and, on the footer's line left of "Close", the note and the paging button or the monitor row.
// Pure functions of the page's area (settings_dialog_layout.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

// The links shown at once; "More" shows the next ones.
inline constexpr size_t kGameRowsShown = 3;

struct GamesPageLayout {
  Rect onlyCard;
  Point onlyTitle, onlySub;  // left edge and middle line
  int64_t onlyTextW = 0;
  Point onlySwitch;  // the switch's top-left corner
  Rect programField, pickButton, presetButton, linkButton;
  std::array<Rect, kGameRowsShown> rows;
  Rect moreButton;
  Point note;  // the hint or refusal: left edge and middle line
  int64_t noteW = 0;
  // Inside a link row: the program's and the preset's text and the remove button.
  static Point programAt(const Rect& row) { return Point{row.x + 12, row.y + row.h / 2}; }
  static Point presetAt(const Rect& row) { return Point{row.x + 176, row.y + row.h / 2}; }
  static int64_t programW() { return 156; }
  static int64_t presetW(const Rect& row) { return row.w - 176 - 40; }
  static Rect removeAt(const Rect& row) {
    return Rect{row.x + row.w - 32, row.y + 4, 24, row.h - 8};
  }
};

GamesPageLayout gamesPageLayout(const Rect& page);

// The Overlay page's monitor row: its label and the button that steps through the monitors.
struct MonitorRowLayout {
  Point label;  // left edge and middle line
  int64_t labelW = 0;
  Rect button;
};

MonitorRowLayout monitorRowLayout(const Rect& page);

}  // namespace pinmark
