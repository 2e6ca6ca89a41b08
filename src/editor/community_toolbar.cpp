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

// Only draws; the press is handled by drawCommunityToolbar. The active label is bold, and
// editorToolbarLayout measures it with the same condition, so both must change together.
void drawModeSegment(const Ui& ui, const Rect& seg, std::string_view label, bool active) {
  const bool hover = !active && isHover(ui.in, seg);
  if (active) fillRoundedRect(ui.dst, seg.x, seg.y, seg.w, seg.h, 6, ColorActiveTabBg);
  if (hover) fillRoundedRect(ui.dst, seg.x, seg.y, seg.w, seg.h, 6, ColorHoverBg);
  const Color c = active ? ColorText : hover ? ColorTextSoft : ColorTextDim;
  ui.fm.drawTextCentered(ui.dst, label, 11, active, seg.x, seg.y, seg.w, seg.h, c);
}

// Closes the menus even when the mode stays the same, but only a real change resets the scroll and
// fetches. Choosing the current row in a menu, by contrast, does fetch again.
void setMode(Editor& ed, CommunityMode mode) {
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
  fillRoundedRect(ui.dst, box.x, box.y, box.w, box.h, 8, ColorCapsuleBg);
  strokeRoundedRect(ui.dst, box.x, box.y, box.w, box.h, 8,
                    open || hover ? ColorBorderStrong : ColorBorderMed);
  const int64_t midY = box.y + 14;
  ui.fm.drawTextMidY(ui.dst, label, 11, false, box.x + 12, midY, ColorTextSoft);
  drawChevronIcon(ui.dst, chevronX, midY, open, ColorTextDim);
  // The press is reported but not used up; the caller must clear justPressed.
  return hover && ui.in.justPressed;
}

}  // namespace

void communityGridToTop(Editor& ed) {
  // The target is reset along with the animated offset, or the grid would glide back to its old
  // place. commScrollY is otherwise refreshed only when scrollGrid runs, so it is set here as
  // well.
  ed.pageAnim.commScrollY = ed.pageAnim.commTargetScrollY = 0;
  ed.commScrollY = 0;
}

// Must run before the toolbar is drawn, since presses are tested against these boxes. A label
// changed by a press takes its new width in the next frame.
ToolbarLayout editorToolbarLayout(const Editor& ed, FontManager& fm, const Rect& area) {
  ToolbarText text;
  text.exploreW = fm.measureStyled("Explore", 11, ed.commMode == CommunityMode::Explore).w;
  text.uploadsW = fm.measureStyled("My Uploads", 11, ed.commMode == CommunityMode::MyUploads).w;
  text.gameW = fm.measureStyled(labelOf(kGames, ed.commGame), 11, false).w;
  text.sortW = fm.measureStyled(labelOf(kSorts, ed.commSort), 11, false).w;
  text.countW = fm.measureStyled(std::to_string(ed.commItems.size()), 11, false).w;
  return toolbarLayout(text, area);
}

// Tests the game menu first, as drawCommunityMenus does, so the panel that hides the mouse is the
// one drawn.
std::optional<Rect> openMenuPanel(const Editor& ed, const ToolbarLayout& t) {
  if (ed.commGameMenuOpen) return t.gameMenu;
  if (ed.commSortMenuOpen) return t.sortMenu;
  return std::nullopt;
}

void drawCommunityToolbar(Editor& ed, const Ui& ui, const ToolbarLayout& t) {
  const RgbaView& dst = ui.dst;
  fillRectBlend(dst, t.bar.x, t.bar.y, t.bar.w, t.bar.h, ColorHeaderBg);
  fillRectBlend(dst, t.barLine.x, t.barLine.y, t.barLine.w, t.barLine.h, ColorBorderSubtle);

  // Mode switch.
  const Rect& sw = t.modeSwitch;
  fillRoundedRect(dst, sw.x, sw.y, sw.w, sw.h, 8, ColorNavBg);
  strokeRoundedRect(dst, sw.x, sw.y, sw.w, sw.h, 8, ColorBorderMed);
  drawModeSegment(ui, t.explore, "Explore", ed.commMode == CommunityMode::Explore);
  drawModeSegment(ui, t.uploads, "My Uploads", ed.commMode == CommunityMode::MyUploads);
  if (isPressOn(ui.in, t.explore)) {
    // The press is used up before the switch, so that no control or card drawn later in the frame
    // acts on it too. The segments above were already drawn in the old mode.
    ui.in.justPressed = false;
    setMode(ed, CommunityMode::Explore);
  } else if (isPressOn(ui.in, t.uploads)) {
    ui.in.justPressed = false;
    setMode(ed, CommunityMode::MyUploads);
  }

  // Game and sort buttons.
  const Rect& gb = t.gameButton;
  if (drawFilterButton(ui, gb, labelOf(kGames, ed.commGame), t.gameChevronX, ed.commGameMenuOpen)) {
    // Without this, drawCommunityMenus, later in the same frame, would see a press outside the
    // panel and close the menu just opened.
    ui.in.justPressed = false;
    ed.commGameMenuOpen = !ed.commGameMenuOpen;
    ed.commSortMenuOpen = false;
  }
  if (drawFilterButton(ui, t.sortButton, labelOf(kSorts, ed.commSort), t.sortChevronX,
                       ed.commSortMenuOpen)) {
    ui.in.justPressed = false;
    ed.commSortMenuOpen = !ed.commSortMenuOpen;
    // At most one menu stays open. Going from the open game menu to this button works because
    // drawCommunityView afterwards closes only the menu that was open when the frame began.
    ed.commGameMenuOpen = false;
  }

  // Count badge.
  const std::string count = std::to_string(ed.commItems.size());
  const Rect& badge = t.countBadge;
  // The radius is half the badge's height of 26, which rounds its ends fully.
  fillRoundedRect(dst, badge.x, badge.y, badge.w, badge.h, 13, ColorCapsuleBg);
  strokeRoundedRect(dst, badge.x, badge.y, badge.w, badge.h, 13, ColorBorderMed);
  ui.fm.drawTextCentered(dst, count, 11, false, badge.x, badge.y, badge.w, badge.h, ColorTextDim);
}

}  // namespace pinmark
