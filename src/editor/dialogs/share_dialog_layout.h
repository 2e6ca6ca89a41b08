// Where the share dialog's parts sit: the preview card with its thumbnail, title, author and
// badge, the name field and the description box with their labels and counters, the game tag
// buttons, the error line, the footer's line and the Cancel and Publish buttons. A pure
// function of the window size.
#pragma once

#include <array>
#include <cstdint>

#include "api/catalog.h"
#include "editor/dialogs/modal_frame_layout.h"
#include "render/pixels.h"

namespace pinmark {

struct ShareDialogLayout {
  ModalFrameLayout frame;
  Rect card, thumbnail;  // the preview card and the live crosshair's square in it
  Point badgeTopRight;   // the game badge grows left from here
  int64_t badgeH = 0;
  Point title, author;   // left edges and middle lines
  int64_t titleGap = 0;  // the title ends this far left of the badge
  int64_t authorW = 0;
  // A label (left edge and middle line) with its character counter ending at counterRight.
  Point nameLabel, nameCounterRight;
  Rect nameField;
  Point descLabel, descCounterRight;
  Rect descBox;
  Point descText;  // the first line's left edge and top
  int64_t descW = 0, descLineH = 0, descLines = 0;
  Point descPlaceholder;  // the placeholder's (or an empty text's caret's) left edge and top
  Point gameLabel;
  std::array<Rect, kGameCatalog.size()> games;
  Point error;  // left edge and middle line
  int64_t errorW = 0;
  Rect footerDivider;
  Rect cancel, publish;
};

ShareDialogLayout shareDialogLayout(int64_t winW, int64_t winH);

}  // namespace pinmark
