// Where the settings dialog's Overlay page's parts sit: the offset sliders' rows, "Reset to
// Center", the "Start with Windows" label and switch, and the note card with its lines. A pure
// function of the page's area (settings_dialog_layout.h).
#pragma once

#include <array>
#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

struct OverlayPageLayout {
  std::array<Rect, 2> sliders;  // "Offset X", "Offset Y"
  Rect reset;
  Point loginStartLabel;  // left edge and middle line
  int64_t loginStartLabelW = 0;
  Point loginStartSwitch;  // the switch's top-left corner
  Rect note;
  std::array<Point, 3> noteLines;  // left edges and middle lines
  int64_t noteW = 0;
};

OverlayPageLayout overlayPageLayout(const Rect& page);

}  // namespace pinmark
