// The hotkey actions, the aim button names and program name comparison.
#include "config/game_settings.h"

#include "base/text.h"

namespace pinmark {

// Finds the combination that belongs to a hotkey action, gives the state file's names for aim
// buttons and modes, and compares program names. ComboOf returns a reference into the settings
// passed in, so it lives only as long as they do.
HotkeyCombo& ComboOf(HotkeySettings& keys, HotkeyAction action) {
  switch (action) {
    case HotkeyAction::ShowEditor:
      return keys.ShowEditor;
    case HotkeyAction::ToggleOverlay:
      return keys.ToggleOverlay;
    case HotkeyAction::NextPreset:
      break;
  }
  return keys.NextPreset;
}

const HotkeyCombo& ComboOf(const HotkeySettings& keys, HotkeyAction action) {
  // The mutable overload writes nothing, and its result becomes const again on return.
  return ComboOf(const_cast<HotkeySettings&>(keys), action);
}

std::string_view AimButtonName(AimButton button) {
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

std::string_view AimModeName(AimMode mode) {
  return mode == AimMode::Toggle ? "toggle" : "hold";
}

bool SameProgram(std::string_view a, std::string_view b) {
  return EqualAsciiNoCase(a, b);
}

}  // namespace pinmark
