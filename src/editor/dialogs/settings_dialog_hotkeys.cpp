// The settings dialog's Hotkeys page: one card per action with what it does and its key
// combination (click the card, then press the new keys), the mouse button that hides the
// crosshair while aiming, and a line with the hint or why a combination was refused.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/hotkey_combo.h"
#include "editor/dialogs/settings_dialog_hotkeys_layout.h"
#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/editor.h"
#include "editor/hotkey_capture.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

// Indexed by the action's number, like kHotkeyActionTitles, so the order here must follow
// HotkeyAction. A missing entry would still compile and leave that card's description empty.
constexpr std::array<std::string_view, kHotkeyActionCount> kDescriptions = {
    "Toggles the Pinmark editor window", "Shows or hides crosshair on screen",
    "Quickly steps to your next crosshair preset"};

// The key cap at the card's right edge; returns its left edge.
int64_t drawKeyCap(const Ui& ui, std::string_view label, bool waiting, const Rect& card) {
  // The cap grows with its label, 10 pixels of padding on each side, but stays between 40 and 200:
  // a label 75 wide gets a cap of 95, one 10 wide gets 40 rather than 30.
  const int64_t textW = ui.fm.measureStyled(label, 11, true).w;
  const Rect cap = HotkeysPageLayout::keyCap(card, std::clamp<int64_t>(textW + 20, 40, 200));
  fillRoundedRect(ui.dst, cap, 6, ColorCapsuleBg);
  strokeRoundedRect(ui.dst, cap, 6, waiting ? ColorAccent : ColorBorderStrong);
  ui.fm.drawTextCentered(ui.dst, label, 11, true, cap.x, cap.y, cap.w, cap.h,
                         waiting ? ColorText : ColorAccent);
  return cap.x;
}

// A card's title over its description, both shrunk to fit in w.
void drawCardText(const Ui& ui, const Rect& card, std::string_view title,
                  std::string_view description, int64_t w) {
  // Both lines start 12 pixels in from the card's left edge, so the one width w serves for both.
  const Point t = HotkeysPageLayout::titleAt(card), d = HotkeysPageLayout::descriptionAt(card);
  drawTextWithin(ui, title, 12, true, t.x, t.y, w, ColorText);
  drawTextWithin(ui, description, 10, false, d.x, d.y, w, ColorTextDim);
}

// None, and a value outside the enum, leave the switch and read "Off". With no default case,
// compilers can warn when a new button is not handled here.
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

// One step of the cycle Off, Right, Middle, X1, X2 and back to Off. A new button must be linked in
// here, or clicking never reaches it.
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

void drawAimRow(Editor& ed, const Ui& ui, const HotkeysPageLayout& l) {
  fillRoundedRect(ui.dst, l.aim, 8, ColorCardBg);
  strokeRoundedRect(ui.dst, l.aim, 8, ColorBorderSubtle);
  drawCardText(ui, l.aim, "Hide While Aiming", "Hides it while you aim", l.aimTextW);
  AimHiding& aim = ed.state.hideWhileAiming;
  // Read before the press is handled, so "Hold"/"Toggle" follows the old button for the rest of
  // this draw: stepping from Off to Right shows it from the next draw on.
  const bool on = aim.button != AimButton::None;
  if (drawPillButton(ui, l.aimButton, aimButtonLabel(aim.button),
                     {.radius = 7, .active = on, .accent = ColorAccent})) {
    // The press is used up here, so the mode button drawn next does not act on the same click.
    ui.in.justPressed = false;
    aim.button = nextAimButton(aim.button);
    ed.configChanged();
  }
  if (on && drawPillButton(ui, l.aimMode, aim.mode == AimMode::Hold ? "Hold" : "Toggle",
                           {.radius = 7, .active = false, .accent = ColorTextSoft})) {
    ui.in.justPressed = false;
    // Only the mode flips; choosing "Off" above leaves it alone, so it is still there when a
    // button is chosen again.
    aim.mode = aim.mode == AimMode::Hold ? AimMode::Toggle : AimMode::Hold;
    ed.configChanged();
  }
}

}  // namespace

void drawSettingsHotkeysPage(Editor& ed, const Ui& ui, const Rect& page) {
  const HotkeysPageLayout l = hotkeysPageLayout(page);
  for (int j = 0; j < kHotkeyActionCount; ++j) {
    const Rect& card = l.actions[static_cast<size_t>(j)];
    // hotkeyCapture holds the index of the action waiting for keys and is negative when none is,
    // so at most one card waits.
    const bool waiting = ed.hotkeyCapture == j;
    const bool hover = isHover(ui.in, card);
    fillRoundedRect(ui.dst, card, 8, ColorCardBg);
    if (hover && !waiting) fillRoundedRect(ui.dst, card, 8, ColorHoverBg);
    strokeRoundedRect(ui.dst, card, 8, waiting ? ColorAccent : ColorBorderSubtle);
    // The same j picks the card, the combination, the title and the description, so all four must
    // keep one order.
    const HotkeyCombo& combo = comboOf(ed.state.hotkeys, static_cast<HotkeyAction>(j));
    const std::string label = waiting        ? std::string("Press keys...")
                              : combo.none() ? std::string("None")
                                             : formatHotkeyCombo(combo);
    // The cap is drawn first because its left edge limits the text. On a card at x 0 and 396 wide,
    // a cap of 95 starts at 291, which leaves 291 - 10 - 12 = 269 pixels for the title.
    const int64_t capX = drawKeyCap(ui, label, waiting, card);
    drawCardText(ui, card, kHotkeyActionTitles[static_cast<size_t>(j)],
                 kDescriptions[static_cast<size_t>(j)],
                 capX - 10 - HotkeysPageLayout::titleAt(card).x);
    // The label was chosen above, so "Press keys..." appears from the next draw on.
    if (hover && ui.in.justPressed) {
      ui.in.justPressed = false;
      startHotkeyCapture(ed, j);
    }
  }
  drawAimRow(ed, ui, l);

  // A refusal takes precedence over both hints, even while a card is waiting for keys.
  const bool refused = !ed.hotkeyNote.empty();
  const std::string_view note =
      refused                 ? std::string_view(ed.hotkeyNote)
      : ed.hotkeyCapture >= 0 ? "Press the new keys: Esc cancels, Backspace leaves none."
                              : "Click a row to change its keys; Ctrl, Alt and Shift combine.";
  drawTextWithin(ui, note, 10, false, l.note.x, l.note.y, l.noteW,
                 refused ? ColorDanger : ColorTextDim);
}

}  // namespace pinmark
