// The rename dialog's content: the new name with its character counter, the error line, and the
// Cancel and "Save Name" buttons.
#include <cstdint>
#include <string>

#include "base/grapheme.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

void drawRenameDialog(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  ui.fm.DrawTextMidY(ui.dst, "New Name", 12, false, mx + 24, my + 72, ColorTextMuted);
  const std::string counter = std::to_string(CountGraphemes(ed.renameInput)) + "/40";
  const int64_t cw = ui.fm.MeasureStyled(counter, 10, false).w;
  ui.fm.DrawTextMidY(ui.dst, counter, 10, false, mx + 372 - cw, my + 72, ColorTextDim);

  drawTextInput(ui, "rename_input", Rect{mx + 24, my + 84, 348, 36}, ed.renameInput,
                {.placeholder = "Enter crosshair name..."});

  if (!ed.modalErr.empty()) {
    ui.fm.DrawTextMidY(ui.dst, ed.modalErr, 11, false, mx + 24, my + 134, ColorDanger);
  }
  FillRectBlend(ui.dst, mx + 1, my + 160, 394, 1, ColorBorderSubtle);

  if (drawPillButton(ui, Rect{mx + 24, my + 174, 96, 34}, "Cancel",
                     {.radius = 8, .active = false, .accent = ColorTextMuted})) {
    ui.in.JustPressed = false;
    ed.closeModal();
    return;
  }
  if (drawGradientButton(ui, Rect{mx + 248, my + 174, 124, 34}, 8, "Save Name", 12)) {
    ui.in.JustPressed = false;
    submitRename(ed);
  }
}

}  // namespace pinmark
