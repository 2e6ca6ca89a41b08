// The settings dialog's Overlay page: the "Offset X" and "Offset Y" sliders that move the
// crosshair away from the screen's centre, "Reset to Center", the "Start with Windows" switch
// (where the system has one), and a note on how the overlay is drawn and when games hide it. A
// change is saved and shown on the overlay at once; it is not part of any preset, so nothing is
// uploaded.
#include <cstdint>
#include <string>

#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/editor.h"
#include "editor/preset_store.h"
#include "editor/slider_fields.h"
#include "editor/slider_number.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

// The switch shows what the system's entry says now: one removed by hand reads off, one naming
// another copy of the program reads off with a remark (switching on makes it name this one).
void drawStartWithWindows(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  const EditorCallbacks& cb = ed.callbacks;
  const LoginStart now = cb.LoginStartNow ? cb.LoginStartNow() : LoginStart::Unsupported;
  if (now == LoginStart::Unsupported || !cb.SwitchLoginStart) return;
  bool on = now == LoginStart::On;
  const std::string_view label =
      now == LoginStart::OtherProgram ? "Start with Windows (another copy)" : "Start with Windows";
  drawTextWithin(ui, label, 11, false, mx + 310, my + 214, 196, ColorText);
  if (drawSwitch(ui, Point{mx + 516, my + 203}, on)) {
    ui.in.JustPressed = false;
    const Status st = cb.SwitchLoginStart(on);
    if (!st.ok()) ed.showToast("Start with Windows: " + st.error(), true);
  }
}

}  // namespace

void drawSettingsOverlayPage(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  bool changed = false;
  int64_t y = my + 106;
  for (const SliderField& f : kSliderFields) {
    if (f.home != SliderHome::OverlayDialog) continue;
    changed |= drawSliderFieldRow(ed, ui, f, Rect{mx + 164, y, 396, 42});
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
  drawStartWithWindows(ed, ui, mx, my);

  fillRoundedRect(ui.dst, mx + 164, my + 236, 396, 62, 8, ColorCardBg);
  strokeRoundedRect(ui.dst, mx + 164, my + 236, 396, 62, 8, ColorBorderSubtle);
  constexpr int64_t kNoteWidth = 396 - 24;
  drawTextWithin(ui, "Runs via transparent Win32 UpdateLayeredWindow (0% GPU).", 10, false,
                 mx + 176, my + 251, kNoteWidth, ColorTextDim);
  const HotkeyCombo& toggle = ed.State.Hotkeys.ToggleOverlay;
  const std::string toggleLine =
      toggle.none()
          ? std::string("Give Toggle Overlay a key on the Hotkeys page to use it in games.")
          : "Use [" + FormatHotkeyCombo(toggle) +
                "] anytime to toggle overlay visibility during gameplay.";
  drawTextWithin(ui, toggleLine, 10, false, mx + 176, my + 267, kNoteWidth, ColorTextDim);
  drawTextWithin(ui, "Exclusive fullscreen hides all overlays; borderless shows them.", 10, false,
                 mx + 176, my + 283, kNoteWidth, ColorTextDim);
}

}  // namespace pinmark
