// The header and the preset menu as the editor lays them out for a window width, measured with
// the editor's own fonts, and script lines that press a point or the centre of a rectangle, so
// header and menu tests press their parts where the editor draws them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/header_layout.h"
#include "editor/preset_menu_layout.h"
#include "render/pixels.h"
#include "ui/font_manager.h"

namespace pinmark::testing {

inline HeaderLayout headerGeometry(FontManager& fm, int64_t w, bool signedIn,
                                   bool shareCode = false) {
  return headerLayout(measureHeaderText(fm), w, signedIn, shareCode);
}

// The preset menu under the header g in a window winH high, with own presets and unscrolled.
inline PresetMenuLayout presetMenuGeometry(const HeaderLayout& g, int64_t winH = 620,
                                           size_t ownCount = 0, double scroll = 0) {
  return presetMenuLayout(g.commandBar, winH, ownCount, scroll);
}

// Script lines that press at a point or at the centre of a rectangle.
inline std::string clickAt(Point p) {
  return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}
// (A template, so that a braced point such as clickAt({120, 300}) still means a point.)
template <std::same_as<Rect> R>
std::string clickAt(const R& r) {
  return clickAt(r.center());
}
inline std::string pressAt(Point p) {  // the button stays down
  return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\ndown\n";
}
template <std::same_as<Rect> R>
std::string pressAt(const R& r) {
  return pressAt(r.center());
}

}  // namespace pinmark::testing
