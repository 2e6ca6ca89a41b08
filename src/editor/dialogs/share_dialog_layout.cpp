// The share dialog's rectangles inside its frame: one content column 24 pixels in from the
// panel's left edge and ending 24 from its right.
#include "editor/dialogs/share_dialog_layout.h"

namespace pinmark {

ShareDialogLayout shareDialogLayout(int64_t winW, int64_t winH) {
  ShareDialogLayout l;
  l.frame = modalFrameLayout(kShareFrame, winW, winH);
  const Rect& p = l.frame.panel;
  const int64_t x = p.x + 24, w = p.w - 48, right = x + w;

  l.card = Rect{x, p.y + 66, w, 76};
  l.thumbnail = Rect{x + 8, p.y + 74, 60, 60};
  l.badgeTopRight = Point{right - 12, p.y + 78};
  l.badgeH = 18;
  l.title = Point{x + 82, p.y + 92};
  l.titleGap = 8;
  l.author = Point{x + 82, p.y + 114};
  l.authorW = right - 12 - l.author.x;

  l.nameLabel = Point{x, p.y + 164};
  l.nameCounterRight = Point{right, l.nameLabel.y};
  l.nameField = Rect{x, p.y + 176, w, 36};
  l.descLabel = Point{x, p.y + 230};
  l.descCounterRight = Point{right, l.descLabel.y};
  l.descBox = Rect{x, p.y + 242, w, 66};
  // Lines of 17 pixels from 9 below the box's top: the third ends 6 above its bottom border.
  l.descText = Point{x + 10, l.descBox.y + 9};
  l.descW = w - 20;
  l.descLineH = 17;
  l.descLines = 3;
  l.descPlaceholder = Point{l.descText.x, l.descText.y + 1};

  l.gameLabel = Point{x, p.y + 330};
  for (size_t k = 0; k < l.games.size(); ++k) {
    l.games[k] = Rect{x + 106 * static_cast<int64_t>(k), p.y + 342, 98, 32};
  }
  l.error = Point{x, p.y + 382};
  l.errorW = w;
  l.footerDivider = Rect{p.x + 1, p.y + 378, p.w - 2, 1};
  l.cancel = Rect{x, p.y + 393, 104, 36};
  l.publish = Rect{right - 184, p.y + 393, 184, 36};
  return l;
}

}  // namespace pinmark
