// The Games page's and the monitor row's rectangles: the page's column is 396 wide; the footer's
// line lies 8 pixels under the page, 30 high, and "Close" takes its last 88 pixels.
#include "editor/dialogs/settings_dialog_games_layout.h"

namespace pinmark {

namespace {

constexpr int64_t kGamesCloseRoom = 88;  // "Close" and the gap before it
constexpr int64_t kGamesFooterGap = 8, kGamesFooterH = 30;
constexpr int64_t kGamesRowTop = 90, kGamesRowH = 34, kGamesRowPitch = 38;

Rect footerLine(const Rect& page) {
  return Rect{page.x, page.bottom() + kGamesFooterGap, page.w - kGamesCloseRoom, kGamesFooterH};
}

}  // namespace

GamesPageLayout gamesPageLayout(const Rect& page) {
  const int64_t x = page.x, y = page.y, w = page.w;
  GamesPageLayout l;
  l.onlyCard = Rect{x, y, w, 42};
  l.onlyTitle = Point{x + 12, y + 14};
  l.onlySub = Point{x + 12, y + 29};
  l.onlyTextW = w - 24 - 60;  // the switch and its margin at the right
  l.onlySwitch = Point{x + w - 52, y + 10};
  l.programField = Rect{x, y + 50, 150, 32};
  l.pickButton = Rect{x + 156, y + 50, 60, 32};
  l.presetButton = Rect{x + 222, y + 50, w - 222 - 56, 32};
  l.linkButton = Rect{x + w - 50, y + 50, 50, 32};
  for (size_t i = 0; i < kGameRowsShown; ++i)
    l.rows[i] = Rect{x, y + kGamesRowTop + kGamesRowPitch * static_cast<int64_t>(i), w, kGamesRowH};
  const Rect footer = footerLine(page);
  l.moreButton = Rect{footer.right() - 72, footer.y, 72, footer.h};
  l.note = Point{x, footer.y + footer.h / 2};
  l.noteW = l.moreButton.x - 8 - x;
  return l;
}

MonitorRowLayout monitorRowLayout(const Rect& page) {
  const Rect footer = footerLine(page);
  MonitorRowLayout l;
  l.label = Point{footer.x, footer.y + footer.h / 2};
  l.labelW = 60;
  l.button = Rect{footer.x + 64, footer.y, footer.w - 64, footer.h};
  return l;
}

}  // namespace pinmark
