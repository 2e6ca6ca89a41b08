// The share dialog's rectangles inside its frame: one content column 24 pixels in from the
// panel's left edge and ending 24 from its right.
#include "editor/dialogs/share_dialog_layout.h"

namespace pinmark {

ShareDialogLayout shareDialogLayout(int64_t winW, int64_t winH) {
  ShareDialogLayout l;
  l.frame = modalFrameLayout(kShareFrame, winW, winH);
  const Rect& p = l.frame.panel;
  const int64_t x = p.X + 24, w = p.W - 48, right = x + w;

  l.card = Rect{x, p.Y + 66, w, 76};
  l.thumbnail = Rect{x + 8, p.Y + 74, 60, 60};
  l.badgeTopRight = Point{right - 12, p.Y + 78};
  l.badgeH = 18;
  l.title = Point{x + 82, p.Y + 92};
  l.titleGap = 8;
  l.author = Point{x + 82, p.Y + 114};
  l.authorW = right - 12 - l.author.X;

  l.nameLabel = Point{x, p.Y + 164};
  l.nameCounterRight = Point{right, l.nameLabel.Y};
  l.nameField = Rect{x, p.Y + 176, w, 36};
  l.descLabel = Point{x, p.Y + 230};
  l.descCounterRight = Point{right, l.descLabel.Y};
  l.descBox = Rect{x, p.Y + 242, w, 66};
  // Lines of 17 pixels from 9 below the box's top: the third ends 6 above its bottom border.
  l.descText = Point{x + 10, l.descBox.Y + 9};
  l.descW = w - 20;
  l.descLineH = 17;
  l.descLines = 3;
  l.descPlaceholder = Point{l.descText.X, l.descText.Y + 1};

  l.gameLabel = Point{x, p.Y + 330};
  for (size_t k = 0; k < l.games.size(); ++k) {
    l.games[k] = Rect{x + 106 * static_cast<int64_t>(k), p.Y + 342, 98, 32};
  }
  l.error = Point{x, p.Y + 382};
  l.errorW = w;
  l.footerDivider = Rect{p.X + 1, p.Y + 378, p.W - 2, 1};
  l.cancel = Rect{x, p.Y + 393, 104, 36};
  l.publish = Rect{right - 184, p.Y + 393, 184, 36};
  return l;
}

}  // namespace pinmark
