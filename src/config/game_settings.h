// The settings players ask of an overlay beyond the crosshair: the hotkeys, hiding while aiming,
// the monitor, presets linked to games. Part of AppState.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/hotkey_combo.h"

namespace pinmark {

inline constexpr int kVkDefaultShowEditor = 0x71, kVkDefaultToggleOverlay = 0x72,
                     kVkDefaultNextPreset = 0x73;  // F2, F3, F4

// The global hotkeys of the three actions; a combination with no key leaves its action without one.
struct HotkeySettings {
  HotkeyCombo showEditor{kVkDefaultShowEditor, 0};
  HotkeyCombo toggleOverlay{kVkDefaultToggleOverlay, 0};
  HotkeyCombo nextPreset{kVkDefaultNextPreset, 0};

  bool operator==(const HotkeySettings&) const = default;
};

// The actions in their order on the Hotkeys page and in the state file.
enum class HotkeyAction { ShowEditor = 0, ToggleOverlay = 1, NextPreset = 2 };
inline constexpr int kHotkeyActionCount = 3;
HotkeyCombo& comboOf(HotkeySettings& keys, HotkeyAction action);
const HotkeyCombo& comboOf(const HotkeySettings& keys, HotkeyAction action);

// The mouse button that hides the crosshair while aiming, and how.
enum class AimButton { None, Right, Middle, X1, X2 };
enum class AimMode { Hold, Toggle };
struct AimHiding {
  AimButton button = AimButton::None;
  AimMode mode = AimMode::Hold;

  bool operator==(const AimHiding&) const = default;
};

// The state file's names of the buttons and modes ("none", "right", ...; "hold", "toggle").
std::string_view aimButtonName(AimButton button);
std::string_view aimModeName(AimMode mode);

// A preset shown while a program's window is in the foreground. Program is an executable's
// file name ("game.exe"), compared without regard to case.
struct GamePreset {
  std::string program;
  std::string preset;

  bool operator==(const GamePreset&) const = default;
};

// Whether two program file names are the same (ASCII letters compared without regard to case).
bool sameProgram(std::string_view a, std::string_view b);

}  // namespace pinmark
