// The Community page's drop-down menus of game filters and sort orders, drawn above the page:
// a press on a row chooses it and fetches the list again, a press elsewhere closes the menu.
#include <array>
#include <string>

#include "editor/community_layout.h"
#include "editor/community_parts.h"
#include "editor/editor.h"
#include "editor/ops/community_ops.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

template <size_t N>
void drawMenu(Editor& ed, const Ui& ui, const CommunityMenuLayout& m,
              const std::array<Choice, N>& choices, std::string& value, bool& open) {
  const RgbaView& dst = ui.dst;
  const Rect& p = m.panel;
  const Rect& sh = m.shadow;
  fillShadowUnder(dst, sh, 10, Color{0, 0, 0, 160}, p, 10);
  fillRoundedRect(dst, p.x, p.y, p.w, p.h, 10, ColorHeaderBg);
  strokeRoundedRect(dst, p.x, p.y, p.w, p.h, 10, ColorBorderStrong);
  for (size_t k = 0; k < N; ++k) {
    const auto kk = static_cast<int64_t>(k);
    const Rect row = m.row(kk);
    const Point label = m.label(kk);
    const bool current = choices[k].value == value;
    if (current) {
      fillRoundedRect(dst, row.x, row.y, row.w, row.h, 6, ColorActiveTabBg);
    } else if (isHover(ui.in, row)) {
      fillRoundedRect(dst, row.x, row.y, row.w, row.h, 6, ColorHoverBg);
    }
    ui.fm.drawTextMidY(dst, choices[k].label, 12, current, label.x, label.y,
                       current ? ColorAccent : ColorTextSoft);
    if (isPressOn(ui.in, row)) {
      ui.in.justPressed = false;
      value = std::string(choices[k].value);
      open = false;
      communityGridToTop(ed);
      startCommunityFetch(ed);  // also when the value did not change: a fresh list
    }
  }
  if (ui.in.justPressed) {
    if (!isHover(ui.in, p)) open = false;  // a press elsewhere closes the menu
    ui.in.justPressed = false;
  }
}

}  // namespace

void drawCommunityMenus(Editor& ed, const Ui& ui, const ToolbarLayout& t) {
  if (ed.commGameMenuOpen) {
    drawMenu(ed, ui, gameMenuLayout(t), kGames, ed.commGame, ed.commGameMenuOpen);
  } else if (ed.commSortMenuOpen) {
    drawMenu(ed, ui, sortMenuLayout(t), kSorts, ed.commSort, ed.commSortMenuOpen);
  }
}

}  // namespace pinmark
