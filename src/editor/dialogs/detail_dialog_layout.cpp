// The detail dialog's rectangles inside its frame.
#include "editor/dialogs/detail_dialog_layout.h"

namespace pinmark {

// Parts sit at fixed offsets from the panel that modalFrameLayout places, so they move with it;
// infoW and the description card take the width left inside 24-pixel side margins.
DetailDialogLayout detailDialogLayout(int64_t winW, int64_t winH) {
  DetailDialogLayout l;
  l.frame = modalFrameLayout(kDetailFrame, winW, winH);
  const Rect& p = l.frame.panel;
  const int64_t x = p.x + 24, right = p.right() - 24;

  l.preview = Rect{x, p.y + 68, 132, 132};
  const int64_t infoX = l.preview.right() + 18;
  l.infoW = right - infoX;
  l.badge = Point{infoX, p.y + 70};
  l.badgeH = 20;
  l.author = Point{infoX, p.y + 110};
  l.shareCode = Point{infoX, p.y + 134};
  l.shareCodeClip = p.inset(1);
  l.counts = Point{infoX, p.y + 160};

  l.descCard = Rect{x, p.y + 216, right - x, 86};
  l.descHeading = Point{x + 12, p.y + 232};
  l.descText = Point{x + 12, p.y + 254};
  l.descEmpty = Point{x + 12, p.y + 256};
  l.descW = l.descCard.w - 24;
  l.descLineH = 17;
  // Line middles fall 254, 271 and 288 below the panel's top and the card ends at 302, so a
  // fourth, at 305, would land outside it.
  l.descLines = 3;

  l.footerDivider = Rect{p.x + 1, p.y + 328, p.w - 2, 1};
  l.like = Rect{x, p.y + 342, 118, 34};
  l.import = Rect{right - 172, p.y + 342, 172, 34};
  return l;
}

}  // namespace pinmark
