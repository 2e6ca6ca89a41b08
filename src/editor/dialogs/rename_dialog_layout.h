// Where the rename dialog's parts sit: the label and counter over the name field, the error
// line, the footer's line and the Cancel and "Save Name" buttons. A pure function of the window
// size.
#pragma once

#include <cstdint>

#include "editor/dialogs/modal_frame_layout.h"
#include "render/pixels.h"

namespace pinmark {

struct RenameDialogLayout {
  ModalFrameLayout frame;
  Point label;         // "New Name": left edge and middle line
  Point counterRight;  // the character counter ends here, on the label's line
  Rect field;
  Point error;  // left edge and middle line
  Rect footerDivider;
  Rect cancel, save;
};

RenameDialogLayout renameDialogLayout(int64_t winW, int64_t winH);

}  // namespace pinmark
