// The rename dialog's rectangles inside its frame.
#include "editor/dialogs/rename_dialog_layout.h"

namespace pinmark {

// Sets the form's parts at fixed offsets inside the centred panel, from the label row down to the
// footer's buttons.
RenameDialogLayout renameDialogLayout(int64_t winW, int64_t winH) {
  RenameDialogLayout l;
  l.frame = modalFrameLayout(kRenameFrame, winW, winH);
  const Rect& p = l.frame.panel;
  l.label = Point{p.x + 24, p.y + 72};
  l.field = Rect{p.x + 24, p.y + 84, 348, 36};
  l.counterRight = Point{l.field.right(), l.label.y};
  l.error = Point{p.x + 24, p.y + 134};
  l.footerDivider = Rect{p.x + 1, p.y + 160, p.w - 2, 1};
  l.cancel = Rect{p.x + 24, p.y + 174, 96, 34};
  // Ends at 248 + 124 = 372, level with the field's right edge (24 + 348).
  l.save = Rect{p.x + 248, p.y + 174, 124, 34};
  return l;
}

}  // namespace pinmark
