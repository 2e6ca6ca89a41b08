// Taking a new combination for a hotkey.
#include "editor/hotkey_capture.h"

#include <string>

#include "config/hotkey_combo.h"
#include "editor/editor.h"

namespace pinmark {

namespace {

// Windows virtual-key codes: 0x10-0x12 are Shift, Ctrl and Alt, 0xA0-0xA5 their left and right
// variants, 0x5B and 0x5C the Windows keys.
bool isModifierKey(int vk) {
  return (vk >= 0x10 && vk <= 0x12) || (vk >= 0xA0 && vk <= 0xA5) || vk == 0x5B || vk == 0x5C;
}

// At -1 no row waits, so handleKeyDown stops sending keys here.
void endCapture(Editor& ed) {
  ed.hotkeyCapture = -1;
  ed.triggerRepaint();
}

}  // namespace

void startHotkeyCapture(Editor& ed, int action) {
  // A bad row leaves a wait already under way untouched.
  if (action < 0 || action >= kHotkeyActionCount) return;
  ed.hotkeyCapture = action;
  ed.hotkeyNote.clear();
}

bool captureHotkey(Editor& ed, int vk) {
  const int action = ed.hotkeyCapture;
  if (action < 0 || action >= kHotkeyActionCount) {
    ed.hotkeyCapture = -1;
    return false;
  }
  // A reference into the state: assigning to it rebinds the action, so configChanged has to
  // follow.
  HotkeyCombo& combo = comboOf(ed.state.hotkeys, static_cast<HotkeyAction>(action));
  // Escape and Backspace are handled before the bindable check, so neither can become a hotkey.
  if (vk == kVkEscape) {
    ed.hotkeyNote.clear();
    endCapture(ed);
    return true;
  }
  if (vk == kVkBack) {
    combo = {};
    ed.hotkeyNote.clear();
    endCapture(ed);
    ed.configChanged();
    return true;
  }
  if (isModifierKey(vk)) return true;  // the key itself is still to come
  if (!isBindableKey(vk)) {
    // Refusals leave hotkeyCapture set, so the row goes on waiting for another key.
    ed.hotkeyNote =
        "That key cannot be a hotkey: use F1-F24, A-Z, 0-9, Num0-Num9, Insert, Delete, Home, End, "
        "PageUp, PageDown, Pause or ScrollLock.";
    return true;
  }
  const HotkeyCombo wanted{vk, static_cast<uint8_t>((ed.input.ctrlHeld ? kComboCtrl : 0) |
                                                    (ed.input.altHeld ? kComboAlt : 0) |
                                                    (ed.input.shiftHeld ? kComboShift : 0))};
  for (int other = 0; other < kHotkeyActionCount; ++other) {
    // The action's own combination is no clash; pressing it again just ends the wait.
    if (other == action) continue;
    if (comboOf(ed.state.hotkeys, static_cast<HotkeyAction>(other)) == wanted) {
      ed.hotkeyNote = formatHotkeyCombo(wanted) + " is already used by \"" +
                      std::string(kHotkeyActionTitles[static_cast<size_t>(other)]) + "\".";
      return true;
    }
  }
  ed.hotkeyNote.clear();
  endCapture(ed);
  if (combo != wanted) {
    combo = wanted;
    ed.configChanged();
  }
  return true;
}

}  // namespace pinmark
