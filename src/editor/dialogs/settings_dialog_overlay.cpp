// The settings dialog's Overlay page: the "Offset X" and "Offset Y" sliders that move the
// crosshair away from the screen's centre, "Reset to Center", the "Start with Windows" switch
// (where the system has one), the monitor the crosshair sits on, and a note on how the overlay
// is drawn and when games hide it. A change is saved and shown on the overlay at once; it is not
// part of any preset, so nothing is uploaded.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/dialogs/settings_dialog_games_layout.h"
#include "editor/dialogs/settings_dialog_overlay_layout.h"
#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/editor.h"
#include "editor/game_links.h"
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
void drawStartWithWindows(Editor& ed, const Ui& ui, const OverlayPageLayout& l) {
  const EditorCallbacks& cb = ed.callbacks;
  const LoginStart now = cb.LoginStartNow ? cb.LoginStartNow() : LoginStart::Unsupported;
  if (now == LoginStart::Unsupported || !cb.SwitchLoginStart) return;
  bool on = now == LoginStart::On;
  const std::string_view label =
      now == LoginStart::OtherProgram ? "Start with Windows (another copy)" : "Start with Windows";
  drawTextWithin(ui, label, 11, false, l.loginStartLabel.X, l.loginStartLabel.Y, l.loginStartLabelW,
                 ColorText);
  if (drawSwitch(ui, l.loginStartSwitch, on)) {
    ui.in.JustPressed = false;
    const Status st = cb.SwitchLoginStart(on);
    if (!st.ok()) ed.showToast("Start with Windows: " + st.error(), true);
  }
}

// The monitor the crosshair sits on, where the host can name the monitors: a press steps to the
// next one. A stored monitor that is not connected says so; the overlay uses the primary then.
void drawMonitorRow(Editor& ed, const Ui& ui, const Rect& page) {
  if (!ed.callbacks.MonitorNames) return;
  const std::vector<std::string> names = ed.callbacks.MonitorNames();
  const MonitorRowLayout l = monitorRowLayout(page);
  drawTextWithin(ui, "Monitor", 11, false, l.label.X, l.label.Y, l.labelW, ColorText);
  const Rect& b = l.button;
  const bool pressed = drawPillButton(ui, b, "", {.radius = 7, .active = false});
  const bool gone = !ed.State.Monitor.empty() &&
                    std::find(names.begin(), names.end(), ed.State.Monitor) == names.end();
  drawTextWithin(ui, monitorLabel(names, ed.State.Monitor), 11, false, b.X + 10, b.Y + b.H / 2,
                 b.W - 20, gone ? ColorDanger : ColorText);
  if (pressed) {
    ui.in.JustPressed = false;
    ed.State.Monitor = nextMonitor(names, ed.State.Monitor);
    ed.configChanged();
  }
}

}  // namespace

void drawSettingsOverlayPage(Editor& ed, const Ui& ui, const Rect& page) {
  const OverlayPageLayout l = overlayPageLayout(page);
  bool changed = false;
  size_t row = 0;
  for (const SliderField& f : kSliderFields) {
    if (f.home != SliderHome::OverlayDialog || row == l.sliders.size()) continue;
    changed |= drawSliderFieldRow(ed, ui, f, l.sliders[row++]);
  }

  if (drawPillButton(ui, l.reset, "Reset to Center",
                     {.radius = 7, .active = false, .accent = ColorTextSoft})) {
    ui.in.JustPressed = false;
    ed.State.Config.OffsetX = 0;
    ed.State.Config.OffsetY = 0;
    changed = true;
  }
  if (changed) placementEdited(ed);
  drawStartWithWindows(ed, ui, l);
  drawMonitorRow(ed, ui, page);

  fillRoundedRect(ui.dst, l.note, 8, ColorCardBg);
  strokeRoundedRect(ui.dst, l.note, 8, ColorBorderSubtle);
  const auto noteLine = [&](size_t k, std::string_view text) {
    drawTextWithin(ui, text, 10, false, l.noteLines[k].X, l.noteLines[k].Y, l.noteW, ColorTextDim);
  };
  noteLine(0, "Runs via transparent Win32 UpdateLayeredWindow (0% GPU).");
  const HotkeyCombo& toggle = ed.State.Hotkeys.ToggleOverlay;
  const std::string toggleLine =
      toggle.none()
          ? std::string("Give Toggle Overlay a key on the Hotkeys page to use it in games.")
          : "Use [" + FormatHotkeyCombo(toggle) +
                "] anytime to toggle overlay visibility during gameplay.";
  noteLine(1, toggleLine);
  noteLine(2, "Exclusive fullscreen hides all overlays; borderless shows them.");
}

}  // namespace pinmark
