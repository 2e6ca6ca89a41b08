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

void drawModeSegment(const Ui& ui, const Rect& seg, std::string_view label, bool active) {
  const bool hover = !active && isHover(ui.in, seg);
  if (active) fillRoundedRect(ui.dst, seg.X, seg.Y, seg.W, seg.H, 6, ColorActiveTabBg);
  if (hover) fillRoundedRect(ui.dst, seg.X, seg.Y, seg.W, seg.H, 6, ColorHoverBg);
  const Color c = active ? ColorText : hover ? ColorTextSoft : ColorTextDim;
  ui.fm.DrawTextCentered(ui.dst, label, 11, active, seg.X, seg.Y, seg.W, seg.H, c);
}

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
  return hover && ui.in.JustPressed;
}

}  // namespace

void communityGridToTop(Editor& ed) {
  ed.pageAnim.CommScrollY = ed.pageAnim.CommTargetScrollY = 0;
  ed.commScrollY = 0;
}

ToolbarLayout toolbarLayout(Editor& ed, FontManager& fm, const Rect& area) {
  const int64_t x = area.X, y = area.Y, w = area.W;
  const int64_t e = fm.MeasureStyled("Explore", 11, ed.commMode != 1).w;
  const int64_t m = fm.MeasureStyled("My Uploads", 11, ed.commMode == 1).w;
  const int64_t g = fm.MeasureStyled(labelOf(kGames, ed.commGame), 11, false).w;
  const int64_t s = fm.MeasureStyled(labelOf(kSorts, ed.commSort), 11, false).w;
  ToolbarLayout t;
  t.area = area;
  t.explore = Rect{x + 21, y + 11, e + 20, 22};
  t.uploads = Rect{x + e + 43, y + 11, m + 20, 22};
  t.gameButton = Rect{x + e + m + 78, y + 8, g + 36, 28};
  t.sortButton = Rect{x + w - s - 56, y + 8, s + 38, 28};
  t.gameLabelW = g;
  return t;
}

std::optional<Rect> openMenuPanel(const Editor& ed, const ToolbarLayout& t) {
  const Rect& a = t.area;
  if (ed.commGameMenuOpen) return Rect{t.gameButton.X, a.Y + 42, 148, 162};
  if (ed.commSortMenuOpen) return Rect{a.X + a.W - 170, a.Y + 42, 152, 102};
  return std::nullopt;
}

void drawCommunityToolbar(Editor& ed, const Ui& ui, const ToolbarLayout& t) {
  const RgbaView& dst = ui.dst;
  const int64_t x = t.area.X, y = t.area.Y, w = t.area.W;
  FillRectBlend(dst, x, y, w, kToolbarHeight, ColorHeaderBg);
  FillRectBlend(dst, x, y + kToolbarHeight - 1, w, 1, ColorBorderSubtle);

  // Mode switch.
  const int64_t switchW = t.uploads.right() + 3 - (x + 18);
  fillRoundedRect(dst, x + 18, y + 8, switchW, 28, 8, ColorNavBg);
  strokeRoundedRect(dst, x + 18, y + 8, switchW, 28, 8, ColorBorderMed);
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
  if (drawFilterButton(ui, gb, labelOf(kGames, ed.commGame), gb.X + t.gameLabelW + 24,
                       ed.commGameMenuOpen)) {
    ui.in.JustPressed = false;
    ed.commGameMenuOpen = !ed.commGameMenuOpen;
    ed.commSortMenuOpen = false;
  }
  if (drawFilterButton(ui, t.sortButton, labelOf(kSorts, ed.commSort), x + w - 30,
                       ed.commSortMenuOpen)) {
    ui.in.JustPressed = false;
    ed.commSortMenuOpen = !ed.commSortMenuOpen;
    ed.commGameMenuOpen = false;
  }

  // Count badge, 10 pixels left of the sort button.
  const std::string count = std::to_string(ed.commItems.size());
  const int64_t c = std::max<int64_t>(26, ui.fm.MeasureStyled(count, 11, false).w + 16);
  const Rect badge{t.sortButton.X - 10 - c, y + 9, c, 26};
  fillRoundedRect(dst, badge.X, badge.Y, badge.W, badge.H, 13, ColorCapsuleBg);
  strokeRoundedRect(dst, badge.X, badge.Y, badge.W, badge.H, 13, ColorBorderMed);
  ui.fm.DrawTextCentered(dst, count, 11, false, badge.X, badge.Y, badge.W, badge.H, ColorTextDim);
}

}  // namespace pinmark
