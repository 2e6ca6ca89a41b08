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
  HotkeyCombo ShowEditor{kVkDefaultShowEditor, 0};
  HotkeyCombo ToggleOverlay{kVkDefaultToggleOverlay, 0};
  HotkeyCombo NextPreset{kVkDefaultNextPreset, 0};

  bool operator==(const HotkeySettings&) const = default;
};

// The actions in their order on the Hotkeys page and in the state file.
enum class HotkeyAction { ShowEditor = 0, ToggleOverlay = 1, NextPreset = 2 };
inline constexpr int kHotkeyActionCount = 3;
HotkeyCombo& ComboOf(HotkeySettings& keys, HotkeyAction action);
const HotkeyCombo& ComboOf(const HotkeySettings& keys, HotkeyAction action);

// The mouse button that hides the crosshair while aiming, and how.
enum class AimButton { None, Right, Middle, X1, X2 };
enum class AimMode { Hold, Toggle };
struct AimHiding {
  AimButton Button = AimButton::None;
  AimMode Mode = AimMode::Hold;

  bool operator==(const AimHiding&) const = default;
};

// The state file's names of the buttons and modes ("none", "right", ...; "hold", "toggle").
std::string_view AimButtonName(AimButton button);
std::string_view AimModeName(AimMode mode);

// A preset shown while a program's window is in the foreground. Program is an executable's
// file name ("game.exe"), compared without regard to case.
struct GamePreset {
  std::string Program;
  std::string Preset;

  bool operator==(const GamePreset&) const = default;
};

// Whether two program file names are the same (ASCII letters compared without regard to case).
bool SameProgram(std::string_view a, std::string_view b);

}  // namespace pinmark
