// The crosshair settings record, the application state record, the built-in presets and the
// colour parser shared by every module.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/color.h"
#include "config/game_settings.h"

namespace pinmark {

// One crosshair, fields in their file order. The record enforces no ranges: the renderer
// clamps values when it draws.
struct CrosshairConfig {
  int64_t Size = 0;
  bool CustomLines = false;
  int64_t Thickness = 0;
  bool InnerShow = false;
  double InnerOpacity = 0;
  int64_t InnerThickness = 0;
  int64_t InnerOffset = 0;
  int64_t InnerHorizLength = 0;
  int64_t InnerVertLength = 0;
  bool InnerLengthLinked = false;
  bool OuterShow = false;
  double OuterOpacity = 0;
  int64_t OuterThickness = 0;
  int64_t OuterOffset = 0;
  int64_t OuterHorizLength = 0;
  int64_t OuterVertLength = 0;
  bool OuterLengthLinked = false;
  bool CenterDot = false;
  int64_t DotSize = 0;
  bool Outline = false;
  int64_t OutlineThickness = 0;
  double OutlineOpacity = 0;
  bool EnableHue = false;
  int64_t Hue = 0;
  std::string Color;
  double Opacity = 0;
  double Rotation = 0;
  std::string Crosshair;
  int64_t OffsetX = 0;
  int64_t OffsetY = 0;

  bool operator==(const CrosshairConfig&) const = default;
};

// A value-initialised CrosshairConfig holds the zero values (0, 0.0, false, empty text);
// DefaultConfig() holds the defaults of a new crosshair.
CrosshairConfig DefaultConfig();

using PresetMap = std::map<std::string, CrosshairConfig>;
using CloudIdMap = std::map<std::string, int64_t>;

// Everything the program keeps between runs.
struct AppState {
  std::string ActivePreset;
  CrosshairConfig Config;
  PresetMap Presets;
  PresetMap CustomPresets;
  CloudIdMap CloudIDs;
  std::string ServerURL;
  std::string AuthToken;  // always the plain token in memory
  std::string AuthUser;
  // Own presets with changes their cloud copy has not received yet (sent once signed in).
  std::set<std::string> UnsentPresets;
  HotkeySettings Hotkeys;
  AimHiding HideWhileAiming;
  std::string Monitor;  // a display device name ("\\.\DISPLAY2"); empty: the primary monitor
  std::vector<GamePreset> GamePresets;
  bool OnlyWithLinkedGames = false;  // the crosshair shows only while a linked game is in front

  bool operator==(const AppState&) const = default;
};

inline constexpr std::string_view kDefaultPresetName = "Default Cyan";

// The state of a first start: "Default Cyan" active, default crosshair, the built-in presets,
// no own presets, signed out.
AppState DefaultAppState();

// A fresh dictionary of the five built-in presets on every call.
PresetMap DefaultPresets();

// The built-in preset names in the order the preset menu shows them.
inline constexpr std::array<std::string_view, 5> DefaultPresetOrder = {
    "Default Cyan", "Classic Green", "Precision Dot (Red)", "Valorant Pro", "Tactical Dual"};

// Reads "#rrggbb", "rrggbb", "#rgb" or "rgb" (surrounding white space allowed); anything else
// gives the default colour 0, 180, 255. Alpha is 255 * alpha truncated, clamped to 0..255.
Color ParseHexColor(std::string_view hex, double alpha);

}  // namespace pinmark
