// The rename dialog's rectangles inside its frame.
#include "editor/dialogs/rename_dialog_layout.h"

namespace pinmark {

// Places the rename dialog's parts at fixed offsets from the centred panel's corner.
RenameDialogLayout renameDialogLayout(int64_t winW, int64_t winH) {
  RenameDialogLayout l;
  l.frame = modalFrameLayout(kRenameFrame, winW, winH);
  const Rect& p = l.frame.panel;
  l.label = Point{p.X + 24, p.Y + 72};
  l.field = Rect{p.X + 24, p.Y + 84, 348, 36};
  // Reads field and label, so both must be set first; the right end, 24 + 348 = 372, is also where
  // Save ends.
  l.counterRight = Point{l.field.right(), l.label.Y};
  l.error = Point{p.X + 24, p.Y + 134};
  l.footerDivider = Rect{p.X + 1, p.Y + 160, p.W - 2, 1};
  l.cancel = Rect{p.X + 24, p.Y + 174, 96, 34};
  l.save = Rect{p.X + 248, p.Y + 174, 124, 34};
  return l;
}

}  // namespace pinmark
