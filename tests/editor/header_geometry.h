// Where the header's controls and the preset menu's rows are for a window width, measured with
// the editor's own fonts, so header and menu tests can press them by position.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "render/pixels.h"
#include "ui/font_manager.h"

namespace pinmark::testing {

struct HeaderGeometry {
  int64_t w = 0;
  int64_t eW = 0, cW = 0, b = 0;  // page label widths and their sum
  int64_t A = 0;                  // the account control's left edge
  int64_t barX = 0, barW = 0, E = 0;

  // Page tabs (centres).
  Point editorTab() const { return {21 + (eW + 47) / 2, 27}; }
  Point communityTab() const { return {eW + 70 + (cW + 47) / 2, 27}; }
  // The account control (Sign In or the profile button).
  Point account() const { return {(A + w - 18) / 2, 27}; }
  Point overlaySwitch() const { return {A - 76 + 20, 34}; }
  // Editor page bar.
  Point presetSelector() const { return {b + 140, 27}; }
  Point newButton() const { return {E + 52, 27}; }
  Point shareButton() const { return {E + 82, 27}; }
  Point renameButton() const { return {E + 112, 27}; }
  // Community page bar.
  Point communityShareButton() const { return {E + 114, 27}; }

  // The preset menu (drawn at barX, 49 under a trigger of barW).
  int64_t menuX() const { return barX; }
  int64_t menuW() const { return std::max<int64_t>(barW, 260); }
  static constexpr int64_t kMenuY = 49;
  // Row tops, unscrolled: built-in row i, own row i (sorted by name).
  static int64_t builtInRowTop(int64_t i) { return kMenuY + 30 + i * 34; }
  static int64_t ownRowTop(int64_t i) { return kMenuY + 30 + 5 * 34 + 26 + i * 34; }
  Point rowPoint(int64_t top) const { return {menuX() + 40, top + 16}; }
  Point renameRowButton(int64_t top) const { return {menuX() + menuW() - 47, top + 16}; }
  Point deleteRowButton(int64_t top) const { return {menuX() + menuW() - 21, top + 16}; }
};

// Script lines that press at a point.
inline std::string clickAt(Point p) {
  return "click " + std::to_string(p.X) + " " + std::to_string(p.Y) + "\n";
}
inline std::string pressAt(Point p) {  // the button stays down
  return "move " + std::to_string(p.X) + " " + std::to_string(p.Y) + "\ndown\n";
}

inline HeaderGeometry headerGeometry(FontManager& fm, int64_t w, bool signedIn) {
  HeaderGeometry g;
  g.w = w;
  g.eW = fm.MeasureStyled("Editor", 12, true).w;
  g.cW = fm.MeasureStyled("Community", 12, false).w;
  g.b = g.eW + g.cW;
  g.A = signedIn ? w - 52 : w - fm.MeasureStyled("Sign In", 12, false).w - 65;
  g.barX = g.b + 132;
  g.barW = std::clamp<int64_t>(g.A - g.b - 232, 220, 420);
  g.E = g.b + g.barW;
  return g;
}

}  // namespace pinmark::testing
