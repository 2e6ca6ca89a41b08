// The settings card's tab bodies and the colour row of the General tab. Each draws into the
// card body's clipped view (buffer coordinates) the rows settingsTabLayout places from the tab's
// top y, already shifted by the scroll offset, across the card's width, and returns true when
// it edited a setting.
#pragma once

#include <cstdint>

#include "render/pixels.h"
#include "ui/ui_context.h"

namespace pinmark {

class Editor;

// The rows of tab (kTabGeneral, kTabInner or kTabOuter).
bool drawSettingsTab(Editor& ed, const Ui& ui, int tab, int64_t x, int64_t y, int64_t w);

// The colour row: swatches, hex field, colour box and Palette button.
bool drawColorRow(Editor& ed, const Ui& ui, const Rect& row);

}  // namespace pinmark
