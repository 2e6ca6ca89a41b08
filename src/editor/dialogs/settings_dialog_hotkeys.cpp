// The settings dialog's Hotkeys page: one card per action with what it does and its key
// combination (click the card, then press the new keys), the mouse button that hides the
// crosshair while aiming, and a line with the hint or why a combination was refused.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/hotkey_combo.h"
#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/editor.h"
#include "editor/hotkey_capture.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

constexpr std::array<std::string_view, kHotkeyActionCount> kDescriptions = {
    "Toggles the Pinmark editor window", "Shows or hides crosshair on screen",
    "Quickly steps to your next crosshair preset"};

constexpr int64_t kCardX = 164, kCardW = 396, kCardH = 42, kRowPitch = 48;

// The key cap at the card's right edge; returns its left edge.
int64_t drawKeyCap(const Ui& ui, std::string_view label, bool waiting, int64_t cardRight,
                   int64_t y) {
  const int64_t textW = ui.fm.MeasureStyled(label, 11, true).w;
  const int64_t w = std::clamp<int64_t>(textW + 20, 40, 200);
  const int64_t x = cardRight - 10 - w;
  fillRoundedRect(ui.dst, x, y + 8, w, 26, 6, ColorCapsuleBg);
  strokeRoundedRect(ui.dst, x, y + 8, w, 26, 6, waiting ? ColorAccent : ColorBorderStrong);
  ui.fm.DrawTextCentered(ui.dst, label, 11, true, x, y + 8, w, 26,
                         waiting ? ColorText : ColorAccent);
  return x;
}

std::string_view aimButtonLabel(AimButton b) {
  switch (b) {
    case AimButton::Right:
      return "Right Button";
    case AimButton::Middle:
      return "Middle Button";
    case AimButton::X1:
      return "Side Button 1";
    case AimButton::X2:
      return "Side Button 2";
    case AimButton::None:
      break;
  }
  return "Off";
}

AimButton nextAimButton(AimButton b) {
  switch (b) {
    case AimButton::None:
      return AimButton::Right;
    case AimButton::Right:
      return AimButton::Middle;
    case AimButton::Middle:
      return AimButton::X1;
    case AimButton::X1:
      return AimButton::X2;
    case AimButton::X2:
      break;
  }
  return AimButton::None;
}

void drawAimRow(Editor& ed, const Ui& ui, int64_t mx, int64_t y) {
  fillRoundedRect(ui.dst, mx + kCardX, y, kCardW, kCardH, 8, ColorCardBg);
  strokeRoundedRect(ui.dst, mx + kCardX, y, kCardW, kCardH, 8, ColorBorderSubtle);
  drawTextWithin(ui, "Hide While Aiming", 12, true, mx + 176, y + 14, 170, ColorText);
  drawTextWithin(ui, "Hides it while you aim", 10, false, mx + 176, y + 29, 170, ColorTextDim);
  AimHiding& aim = ed.State.HideWhileAiming;
  const bool on = aim.Button != AimButton::None;
  if (drawPillButton(ui, Rect{mx + 354, y + 8, 112, 26}, aimButtonLabel(aim.Button),
                     {.radius = 7, .active = on, .accent = ColorAccent})) {
    ui.in.JustPressed = false;
    aim.Button = nextAimButton(aim.Button);
    ed.configChanged();
  }
  if (on && drawPillButton(ui, Rect{mx + 474, y + 8, 76, 26},
                           aim.Mode == AimMode::Hold ? "Hold" : "Toggle",
                           {.radius = 7, .active = false, .accent = ColorTextSoft})) {
    ui.in.JustPressed = false;
    aim.Mode = aim.Mode == AimMode::Hold ? AimMode::Toggle : AimMode::Hold;
    ed.configChanged();
  }
}

}  // namespace

void drawSettingsHotkeysPage(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  int64_t y = my + 106;
  const int64_t cardRight = mx + kCardX + kCardW;
  for (int j = 0; j < kHotkeyActionCount; ++j) {
    const Rect card{mx + kCardX, y, kCardW, kCardH};
    const bool waiting = ed.hotkeyCapture == j;
    const bool hover = isHover(ui.in, card);
    fillRoundedRect(ui.dst, card.X, card.Y, card.W, card.H, 8, ColorCardBg);
    if (hover && !waiting) fillRoundedRect(ui.dst, card.X, card.Y, card.W, card.H, 8, ColorHoverBg);
    strokeRoundedRect(ui.dst, card.X, card.Y, card.W, card.H, 8,
                      waiting ? ColorAccent : ColorBorderSubtle);
    const HotkeyCombo& combo = ComboOf(ed.State.Hotkeys, static_cast<HotkeyAction>(j));
    const std::string label = waiting        ? std::string("Press keys...")
                              : combo.none() ? std::string("None")
                                             : FormatHotkeyCombo(combo);
    const int64_t capX = drawKeyCap(ui, label, waiting, cardRight, y);
    const int64_t textW = capX - 10 - (mx + 176);
    drawTextWithin(ui, kHotkeyActionTitles[static_cast<size_t>(j)], 12, true, mx + 176, y + 14,
                   textW, ColorText);
    drawTextWithin(ui, kDescriptions[static_cast<size_t>(j)], 10, false, mx + 176, y + 29, textW,
                   ColorTextDim);
    if (hover && ui.in.JustPressed) {
      ui.in.JustPressed = false;
      startHotkeyCapture(ed, j);
    }
    y += kRowPitch;
  }
  drawAimRow(ed, ui, mx, y);

  const bool refused = !ed.hotkeyNote.empty();
  const std::string_view note =
      refused                 ? std::string_view(ed.hotkeyNote)
      : ed.hotkeyCapture >= 0 ? "Press the new keys: Esc cancels, Backspace leaves none."
                              : "Click a row to change its keys; Ctrl, Alt and Shift combine.";
  drawTextWithin(ui, note, 10, false, mx + kCardX, my + 302, 300,
                 refused ? ColorDanger : ColorTextDim);
}

}  // namespace pinmark
