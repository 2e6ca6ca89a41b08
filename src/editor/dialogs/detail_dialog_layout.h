// Where the crosshair detail dialog's parts sit: the large preview, the column beside it with
// the game badge, author, share code and counts, the description card, the footer's line and
// the Like and Import buttons. A pure function of the window size.
#pragma once

#include <cstdint>

#include "editor/dialogs/modal_frame_layout.h"
#include "render/pixels.h"

namespace pinmark {

struct DetailDialogLayout {
  ModalFrameLayout frame;
  Rect preview;
  // The column beside the preview: its width, the badge's top-left corner and height, and the
  // author, share code and counts lines (left edges and middle lines).
  int64_t infoW = 0;
  Point badge;
  int64_t badgeH = 0;
  Point author, shareCode, counts;
  Rect shareCodeClip;  // the share code is never shortened, only cut at the panel's edge
  Rect descCard;
  Point descHeading;          // "DESCRIPTION": left edge and middle line
  Point descText, descEmpty;  // the first line's (or "No description" line's) left and middle
  int64_t descW = 0, descLineH = 0, descLines = 0;
  Rect footerDivider;
  Rect like, import;
};

DetailDialogLayout detailDialogLayout(int64_t winW, int64_t winH);

}  // namespace pinmark
