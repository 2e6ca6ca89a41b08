// The hotkey actions, the aim button names and program name comparison.
#include "config/game_settings.h"

#include "base/text.h"

namespace pinmark {

// Maps each hotkey action to its field in HotkeySettings, gives the aim enums the names used in
// the state file, and compares program names; values outside an enum fall back to nextPreset,
// "none" or "hold".
HotkeyCombo& comboOf(HotkeySettings& keys, HotkeyAction action) {
  switch (action) {
    case HotkeyAction::ShowEditor:
      return keys.showEditor;
    case HotkeyAction::ToggleOverlay:
      return keys.toggleOverlay;
    case HotkeyAction::NextPreset:
      break;
  }
  return keys.nextPreset;
}

const HotkeyCombo& comboOf(const HotkeySettings& keys, HotkeyAction action) {
  // The cast is sound because the other overload only picks a field and writes nothing, and the
  // result is const again on return.
  return comboOf(const_cast<HotkeySettings&>(keys), action);
}

std::string_view aimButtonName(AimButton button) {
  switch (button) {
    case AimButton::None:
      return "none";
    case AimButton::Right:
      return "right";
    case AimButton::Middle:
      return "middle";
    case AimButton::X1:
      return "x1";
    case AimButton::X2:
      return "x2";
  }
  return "none";
}

std::string_view aimModeName(AimMode mode) {
  return mode == AimMode::Toggle ? "toggle" : "hold";
}

bool sameProgram(std::string_view a, std::string_view b) {
  return equalAsciiNoCase(a, b);
}

}  // namespace pinmark
