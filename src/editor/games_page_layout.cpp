// The Games page's and the monitor row's rectangles within the 580 x 360 settings dialog: the
// content column starts 164 pixels right of its left edge and is 396 wide; "Close" takes the
// bottom right from 480.
#include "editor/games_page_layout.h"

namespace pinmark {

namespace {

constexpr int64_t kGamesColumnX = 164, kGamesColumnW = 396;
constexpr int64_t kGamesFooterY = 316, kGamesFooterH = 30;  // the line of "Close"
constexpr int64_t kGamesRowTop = 196, kGamesRowH = 34, kGamesRowPitch = 38;

}  // namespace

GamesPageLayout gamesPageLayout(int64_t mx, int64_t my) {
  const int64_t x = mx + kGamesColumnX;
  GamesPageLayout l;
  l.onlyCard = Rect{x, my + 106, kGamesColumnW, 42};
  l.onlyTitle = Point{x + 12, my + 120};
  l.onlySub = Point{x + 12, my + 135};
  l.onlyTextW = kGamesColumnW - 24 - 60;  // the switch and its margin at the right
  l.onlySwitch = Point{x + kGamesColumnW - 52, my + 116};
  l.programField = Rect{x, my + 156, 150, 32};
  l.pickButton = Rect{x + 156, my + 156, 60, 32};
  l.presetButton = Rect{x + 222, my + 156, 118, 32};
  l.linkButton = Rect{x + 346, my + 156, 50, 32};
  for (size_t i = 0; i < kGameRowsShown; ++i)
    l.rows[i] = Rect{x, my + kGamesRowTop + kGamesRowPitch * static_cast<int64_t>(i), kGamesColumnW,
                     kGamesRowH};
  l.moreButton = Rect{mx + 400, my + kGamesFooterY, 72, kGamesFooterH};
  l.note = Point{x, my + kGamesFooterY + kGamesFooterH / 2};
  l.noteW = l.moreButton.X - 8 - x;
  return l;
}

MonitorRowLayout monitorRowLayout(int64_t mx, int64_t my) {
  const int64_t x = mx + kGamesColumnX;
  MonitorRowLayout l;
  l.label = Point{x, my + kGamesFooterY + kGamesFooterH / 2};
  l.labelW = 60;
  l.button = Rect{x + 64, my + kGamesFooterY, 472 - kGamesColumnX - 64, kGamesFooterH};
  return l;
}

}  // namespace pinmark
