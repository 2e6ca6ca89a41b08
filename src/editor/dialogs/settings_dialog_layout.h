// Where the settings dialog's parts sit: the navigation column with its items, the page's
// headline and sub-line, the area the chosen page is drawn in and the footer's "Close". A pure
// function of the window size and the number of pages.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/dialogs/modal_frame_layout.h"
#include "render/pixels.h"

namespace pinmark {

struct SettingsDialogLayout {
  ModalFrameLayout frame;
  // The navigation column's background: its body, the strip and the rounded piece that follow
  // the panel's bottom-left corner, and the line along its right edge.
  Rect column, columnFoot, columnCorner, columnEdge;
  std::vector<Rect> navItems;  // one per page, top to bottom
  Point headline, subLine;     // left edges and middle lines
  Rect page;                   // the chosen page's area, from under the sub-line to the footer
  Rect close;

  // An item's label (left edge and middle line), and the highlight's accent bar for a
  // highlight whose top is at y.
  static Point navLabel(const Rect& item) { return Point{item.x + 14, item.y + 17}; }
  static Rect navHighlight(const Rect& item, int64_t y) { return Rect{item.x, y, item.w, item.h}; }
  static Rect navAccent(const Rect& highlight) {
    return Rect{highlight.x, highlight.y + 6, 3, highlight.h - 12};
  }
};

SettingsDialogLayout settingsDialogLayout(int64_t winW, int64_t winH, int64_t pageCount);

}  // namespace pinmark
