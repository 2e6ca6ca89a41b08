// The settings card's tab bodies and the colour row of the General tab. Each draws into the
// card body's clipped view (buffer coordinates) from the tab's top y, already shifted by the
// scroll offset, across the card's width, and returns true when it edited a setting.
#pragma once

#include <cstdint>

#include "ui/ui_context.h"

namespace pinmark {

class Editor;

inline constexpr int64_t kColorRowHeight = 76;
inline constexpr int64_t kGeneralRowHeight = 46;
inline constexpr int64_t kLinesRowHeight = 48;
// Space left under the last row of every tab.
inline constexpr int64_t kTabBottomPadding = 8;

bool drawGeneralTab(Editor& ed, const Ui& ui, int64_t x, int64_t y, int64_t w);
bool drawInnerLinesTab(Editor& ed, const Ui& ui, int64_t x, int64_t y, int64_t w);
bool drawOuterLinesTab(Editor& ed, const Ui& ui, int64_t x, int64_t y, int64_t w);

// The colour row (kColorRowHeight high): swatches, hex field, colour box and Palette button.
bool drawColorRow(Editor& ed, const Ui& ui, int64_t x, int64_t y, int64_t w);

// The General tab's content height with the rows its switches show now.
int64_t generalTabHeight(const Editor& ed);
// The content height of a line tab (all its rows always show).
int64_t linesTabHeight();

}  // namespace pinmark
