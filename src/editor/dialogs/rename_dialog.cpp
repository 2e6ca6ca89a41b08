// The rename dialog's content: the new name with its character counter, the error line, and the
// Cancel and "Save Name" buttons.
#include <cstdint>
#include <string>

#include "base/grapheme.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/rename_dialog_layout.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

// Draws the rename form from renameDialogLayout's rectangles and handles its buttons in the same
// pass. The field works on ed.renameInput, the string the counter measures, and a press either
// closes the dialog or goes on to submitRename.
void drawRenameDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH) {
  const RenameDialogLayout l = renameDialogLayout(winW, winH);
  ui.fm.drawTextMidY(ui.dst, "New Name", 12, false, l.label.x, l.label.y, ColorTextMuted);
  const std::string counter = std::to_string(countGraphemes(ed.renameInput)) + "/40";
  // Measured with the size and weight it is drawn in, so the counter's right end stays put as it
  // grows from "9/40" to "10/40".
  const int64_t cw = ui.fm.measureStyled(counter, 10, false).w;
  ui.fm.drawTextMidY(ui.dst, counter, 10, false, l.counterRight.x - cw, l.counterRight.y,
                     ColorTextDim);

  drawTextInput(ui, "rename_input", l.field, ed.renameInput,
                {.placeholder = "Enter crosshair name..."});

  if (!ed.modalError.empty()) {
    ui.fm.drawTextMidY(ui.dst, ed.modalError, 11, false, l.error.x, l.error.y, ColorDanger);
  }
  fillRectBlend(ui.dst, l.footerDivider, ColorBorderSubtle);

  if (drawPillButton(ui, l.cancel, "Cancel",
                     {.radius = 8, .active = false, .accent = ColorTextMuted})) {
    // The press is used up first, so nothing drawn later in this frame can act on the same click.
    ui.in.justPressed = false;
    ed.closeModal();
    return;
  }
  if (drawGradientButton(ui, l.save, 8, "Save Name", 12)) {
    ui.in.justPressed = false;
    submitRename(ed);
  }
}

}  // namespace pinmark
