// The settings dialog's Overlay page: the "Offset X" and "Offset Y" sliders that move the
// crosshair away from the screen's centre, "Reset to Center", and a note on how the overlay is
// drawn. A change is saved and shown on the overlay at once; it is not part of any preset, so
// nothing is uploaded.
#include <cstdint>

#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/editor.h"
#include "editor/preset_store.h"
#include "editor/slider_fields.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

void drawSettingsOverlayPage(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  bool changed = false;
  int64_t y = my + 106;
  for (const SliderField& f : kSliderFields) {
    if (f.home != SliderHome::OverlayDialog) continue;
    changed |= drawSliderFieldRow(ui, f, Rect{mx + 164, y, 396, 42}, ed.State.Config);
    y += 44;
  }

  if (drawPillButton(ui, Rect{mx + 164, my + 200, 130, 28}, "Reset to Center",
                     {.radius = 7, .active = false, .accent = ColorTextSoft})) {
    ui.in.JustPressed = false;
    ed.State.Config.OffsetX = 0;
    ed.State.Config.OffsetY = 0;
    changed = true;
  }
  if (changed) placementEdited(ed);

  fillRoundedRect(ui.dst, mx + 164, my + 236, 396, 46, 8, ColorCardBg);
  strokeRoundedRect(ui.dst, mx + 164, my + 236, 396, 46, 8, ColorBorderSubtle);
  constexpr int64_t kNoteWidth = 396 - 24;
  drawTextWithin(ui, "Runs via transparent Win32 UpdateLayeredWindow (0% GPU).", 10, false,
                 mx + 176, my + 251, kNoteWidth, ColorTextDim);
  drawTextWithin(ui, "Use [F3] anytime to toggle overlay visibility during gameplay.", 10, false,
                 mx + 176, my + 267, kNoteWidth, ColorTextDim);
}

}  // namespace pinmark
