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
  const LoginStart now = cb.loginStartNow ? cb.loginStartNow() : LoginStart::Unsupported;
  if (now == LoginStart::Unsupported || !cb.switchLoginStart) return;
  bool on = now == LoginStart::On;
  const std::string_view label =
      now == LoginStart::OtherProgram ? "Start with Windows (another copy)" : "Start with Windows";
  drawTextWithin(ui, label, 11, false, l.loginStartLabel.x, l.loginStartLabel.y, l.loginStartLabelW,
                 ColorText);
  if (drawSwitch(ui, l.loginStartSwitch, on)) {
    ui.in.justPressed = false;
    const Status st = cb.switchLoginStart(on);
    if (!st.ok()) ed.showToast("Start with Windows: " + st.error(), true);
  }
}

// The monitor the crosshair sits on, where the host can name the monitors: a press steps to the
// next one. A stored monitor that is not connected says so; the overlay uses the primary then.
void drawMonitorRow(Editor& ed, const Ui& ui, const Rect& page) {
  if (!ed.callbacks.monitorNames) return;
  const std::vector<std::string> names = ed.callbacks.monitorNames();
  const MonitorRowLayout l = monitorRowLayout(page);
  drawTextWithin(ui, "Monitor", 11, false, l.label.x, l.label.y, l.labelW, ColorText);
  const Rect& b = l.button;
  const bool pressed = drawPillButton(ui, b, "", {.radius = 7, .active = false});
  const bool gone = !ed.state.monitor.empty() &&
                    std::find(names.begin(), names.end(), ed.state.monitor) == names.end();
  drawTextWithin(ui, monitorLabel(names, ed.state.monitor), 11, false, b.x + 10, b.y + b.h / 2,
                 b.w - 20, gone ? ColorDanger : ColorText);
  if (pressed) {
    ui.in.justPressed = false;
    ed.state.monitor = nextMonitor(names, ed.state.monitor);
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
    ui.in.justPressed = false;
    ed.state.config.offsetX = 0;
    ed.state.config.offsetY = 0;
    changed = true;
  }
  if (changed) placementEdited(ed);
  drawStartWithWindows(ed, ui, l);
  drawMonitorRow(ed, ui, page);

  fillRoundedRect(ui.dst, l.note, 8, ColorCardBg);
  strokeRoundedRect(ui.dst, l.note, 8, ColorBorderSubtle);
  const auto noteLine = [&](size_t k, std::string_view text) {
    drawTextWithin(ui, text, 10, false, l.noteLines[k].x, l.noteLines[k].y, l.noteW, ColorTextDim);
  };
  noteLine(0, "Runs via transparent Win32 UpdateLayeredWindow (0% GPU).");
  const HotkeyCombo& toggle = ed.state.hotkeys.toggleOverlay;
  const std::string toggleLine =
      toggle.none()
          ? std::string("Give Toggle Overlay a key on the Hotkeys page to use it in games.")
          : "Use [" + formatHotkeyCombo(toggle) +
                "] anytime to toggle overlay visibility during gameplay.";
  noteLine(1, toggleLine);
  noteLine(2, "Exclusive fullscreen hides all overlays; borderless shows them.");
}

}  // namespace pinmark
