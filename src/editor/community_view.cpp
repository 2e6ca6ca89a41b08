// The Community page below the header: the toolbar, then the body (loading, error, the card
// grid or the empty state), then the open menu. The grid scrolls no further than its last row,
// and scrolling near the end of the list asks the service for the next page.
#include <algorithm>
#include <string>

#include "base/checked_math.h"
#include "editor/community_layout.h"
#include "editor/community_parts.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "editor/ops/community_ops.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_fit.h"

namespace pinmark {

namespace {

void drawCentered(const Ui& ui, std::string_view text, double size, bool bold, const Rect& box,
                  Color c) {
  // Texts that come from elsewhere are shortened to the page, with a margin on each side.
  const std::string fitted = truncateText(ui.fm, text, size, bold, box.w - 36);
  ui.fm.drawTextCentered(ui.dst, fitted, size, bold, box.x, box.y, box.w, box.h, c);
}

void drawError(Editor& ed, const Ui& ui, const Rect& a) {
  drawCentered(ui, "Cannot connect to server: " + displayText(ed.commError, 400), 13, true,
               Rect{a.x, a.y + 100, a.w, 24}, ColorDanger);
  const std::string address = ed.api ? ed.api->baseUrl() : std::string();
  drawCentered(ui, "Make sure pinmark-server is running at " + displayText(address, 200) + ".", 12,
               false, Rect{a.x, a.y + 128, a.w, 20}, ColorTextDim);
}

void drawEmpty(Editor& ed, const Ui& ui, const Rect& a) {
  const int64_t mid = a.x + a.w / 2;
  strokeCircleAA(ui.dst, static_cast<double>(mid), static_cast<double>(a.y + 116), 15, 1.5,
                 ColorTextDim);
  fillRectBlend(ui.dst, mid - 6, a.y + 116, 13, 1, ColorTextDim);
  const bool signedOutUploads =
      ed.commMode == CommunityMode::MyUploads && ed.state.authToken.empty();
  ui.fm.drawTextCentered(ui.dst,
                         signedOutUploads ? "Sign in to view your uploads" : "No crosshairs found",
                         14, true, a.x, a.y + 142, a.w, 22, ColorTextMuted);
  ui.fm.drawTextCentered(ui.dst,
                         signedOutUploads
                             ? "Click Sign In in the top right to manage your shared crosshairs."
                             : "Try adjusting your search terms or filter tags.",
                         12, false, a.x, a.y + 166, a.w, 20, ColorTextDim);
}

// Keeps the scroll within the grid, takes this frame's offset, and asks for the next page
// when the end of the list is within a row of the view.
void scrollGrid(Editor& ed, const Rect& a) {
  const double most =
      static_cast<double>(maxGridScroll(cardGridFor(a.w), ed.commItems.size(), a.h));
  EditorAnim& anim = ed.pageAnim;
  anim.commTargetScrollY = std::min(anim.commTargetScrollY, most);
  anim.commScrollY = std::min(anim.commScrollY, most);
  ed.commScrollY = roundToInt64(anim.commScrollY);
  if (anim.commTargetScrollY >= most - static_cast<double>(kRowPitch)) {
    startCommunityMorePage(ed);
  }
}

}  // namespace

void drawCommunityView(Editor& ed, const Ui& ui, Rect area) {
  const ToolbarLayout toolbar = editorToolbarLayout(ed, ui.fm, area);
  const std::optional<Rect> menu = openMenuPanel(ed, toolbar);
  const bool pressBesideMenu = menu && ui.in.justPressed && !isHover(ui.in, *menu);
  const bool gameMenuWasOpen = ed.commGameMenuOpen, sortMenuWasOpen = ed.commSortMenuOpen;
  {
    // An open menu takes the presses over it alone.
    MouseHidden hidden(ui.in, menu && isHover(ui.in, *menu));
    drawCommunityToolbar(ed, ui, toolbar);
    if (ed.commLoading) {
      ui.fm.drawTextCentered(ui.dst, "Loading crosshairs...", 13, false, area.x, area.y + kGridTop,
                             area.w, (area.h - 68) / 2, ColorTextMuted);
    } else if (!ed.commError.empty()) {
      drawError(ed, ui, area);
    } else if (!ed.commItems.empty()) {
      scrollGrid(ed, area);
      drawCommunityCards(ed, ui, area);
    } else {
      drawEmpty(ed, ui, area);
    }
  }
  drawCommunityMenus(ed, ui, toolbar);
  // A press beside the menu that was open closes it, whatever else took the press.
  if (pressBesideMenu) {
    if (gameMenuWasOpen) ed.commGameMenuOpen = false;
    if (sortMenuWasOpen) ed.commSortMenuOpen = false;
  }
}

}  // namespace pinmark
