// The Community page's toolbar: the Explore / My Uploads switch, the game filter and sort
// buttons that open their menus, and the badge counting the crosshairs listed.
#include <algorithm>
#include <string>

#include "editor/community_layout.h"
#include "editor/community_parts.h"
#include "editor/editor.h"
#include "editor/ops/community_ops.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

// Draws the toolbar and handles its presses in the same pass: each control is painted from the
// current state, then a press on it changes that state and is consumed by clearing JustPressed, so
// nothing drawn later acts on it too. The layout is measured before drawing, from the labels of
// that moment, so a changed label gets its new width when the layout is next built. A change of
// mode also resets the scroll and fetches the list again.
void drawModeSegment(const Ui& ui, const Rect& seg, std::string_view label, bool active) {
  const bool hover = !active && isHover(ui.in, seg);
  if (active) fillRoundedRect(ui.dst, seg.X, seg.Y, seg.W, seg.H, 6, ColorActiveTabBg);
  if (hover) fillRoundedRect(ui.dst, seg.X, seg.Y, seg.W, seg.H, 6, ColorHoverBg);
  const Color c = active ? ColorText : hover ? ColorTextSoft : ColorTextDim;
  ui.fm.DrawTextCentered(ui.dst, label, 11, active, seg.X, seg.Y, seg.W, seg.H, c);
}

// Menus close even when the pressed segment is already active; only a real change of mode goes on
// to reset the scroll and fetch.
void setMode(Editor& ed, int mode) {
  ed.commGameMenuOpen = ed.commSortMenuOpen = false;
  if (ed.commMode == mode) return;
  ed.commMode = mode;
  communityGridToTop(ed);
  startCommunityFetch(ed);
}

// A filter button: capsule, label and chevron; true on a press on it.
bool drawFilterButton(const Ui& ui, const Rect& box, std::string_view label, int64_t chevronX,
                      bool open) {
  const bool hover = isHover(ui.in, box);
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 8, ColorCapsuleBg);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 8,
                    open || hover ? ColorBorderStrong : ColorBorderMed);
  const int64_t midY = box.Y + 14;
  ui.fm.DrawTextMidY(ui.dst, label, 11, false, box.X + 12, midY, ColorTextSoft);
  drawChevronIcon(ui.dst, chevronX, midY, open, ColorTextDim);
  // The press is reported but not consumed; the caller must clear JustPressed.
  return hover && ui.in.JustPressed;
}

}  // namespace

void communityGridToTop(Editor& ed) {
  // Position and target are zeroed together, so no distance is left to scroll. scrollGrid later
  // derives commScrollY from CommScrollY, so resetting commScrollY alone would not last.
  ed.pageAnim.CommScrollY = ed.pageAnim.CommTargetScrollY = 0;
  ed.commScrollY = 0;
}

ToolbarLayout editorToolbarLayout(const Editor& ed, FontManager& fm, const Rect& area) {
  ToolbarText text;
  // Sizes and weights must match those used for drawing: the active segment is bold, and any mode
  // other than 1 counts as Explore.
  text.exploreW = fm.MeasureStyled("Explore", 11, ed.commMode != 1).w;
  text.uploadsW = fm.MeasureStyled("My Uploads", 11, ed.commMode == 1).w;
  text.gameW = fm.MeasureStyled(labelOf(kGames, ed.commGame), 11, false).w;
  text.sortW = fm.MeasureStyled(labelOf(kSorts, ed.commSort), 11, false).w;
  text.countW = fm.MeasureStyled(std::to_string(ed.commItems.size()), 11, false).w;
  return toolbarLayout(text, area);
}

std::optional<Rect> openMenuPanel(const Editor& ed, const ToolbarLayout& t) {
  // The game menu is tested first, as in drawCommunityMenus, so the panel returned belongs to the
  // menu that gets drawn.
  if (ed.commGameMenuOpen) return t.gameMenu;
  if (ed.commSortMenuOpen) return t.sortMenu;
  return std::nullopt;
}

void drawCommunityToolbar(Editor& ed, const Ui& ui, const ToolbarLayout& t) {
  const RgbaView& dst = ui.dst;
  FillRectBlend(dst, t.bar.X, t.bar.Y, t.bar.W, t.bar.H, ColorHeaderBg);
  FillRectBlend(dst, t.barLine.X, t.barLine.Y, t.barLine.W, t.barLine.H, ColorBorderSubtle);

  // Mode switch.
  const Rect& sw = t.modeSwitch;
  fillRoundedRect(dst, sw.X, sw.Y, sw.W, sw.H, 8, ColorNavBg);
  strokeRoundedRect(dst, sw.X, sw.Y, sw.W, sw.H, 8, ColorBorderMed);
  drawModeSegment(ui, t.explore, "Explore", ed.commMode != 1);
  drawModeSegment(ui, t.uploads, "My Uploads", ed.commMode == 1);
  if (isPressOn(ui.in, t.explore)) {
    ui.in.JustPressed = false;
    setMode(ed, 0);
  } else if (isPressOn(ui.in, t.uploads)) {
    ui.in.JustPressed = false;
    setMode(ed, 1);
  }

  // Game and sort buttons.
  const Rect& gb = t.gameButton;
  if (drawFilterButton(ui, gb, labelOf(kGames, ed.commGame), t.gameChevronX, ed.commGameMenuOpen)) {
    // Without this, drawCommunityMenus would see the same press in this frame and, as it lies
    // outside the new panel, close the menu just opened.
    ui.in.JustPressed = false;
    ed.commGameMenuOpen = !ed.commGameMenuOpen;
    // Opening one menu closes the other, so at most one is open.
    ed.commSortMenuOpen = false;
  }
  if (drawFilterButton(ui, t.sortButton, labelOf(kSorts, ed.commSort), t.sortChevronX,
                       ed.commSortMenuOpen)) {
    ui.in.JustPressed = false;
    ed.commSortMenuOpen = !ed.commSortMenuOpen;
    ed.commGameMenuOpen = false;
  }

  // Count badge.
  const std::string count = std::to_string(ed.commItems.size());
  const Rect& badge = t.countBadge;
  fillRoundedRect(dst, badge.X, badge.Y, badge.W, badge.H, 13, ColorCapsuleBg);
  strokeRoundedRect(dst, badge.X, badge.Y, badge.W, badge.H, 13, ColorBorderMed);
  ui.fm.DrawTextCentered(dst, count, 11, false, badge.X, badge.Y, badge.W, badge.H, ColorTextDim);
}

}  // namespace pinmark
