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
  int64_t size = 0;
  bool customLines = false;
  int64_t thickness = 0;
  bool innerShow = false;
  double innerOpacity = 0;
  int64_t innerThickness = 0;
  int64_t innerOffset = 0;
  int64_t innerHorizLength = 0;
  int64_t innerVertLength = 0;
  bool innerLengthLinked = false;
  bool outerShow = false;
  double outerOpacity = 0;
  int64_t outerThickness = 0;
  int64_t outerOffset = 0;
  int64_t outerHorizLength = 0;
  int64_t outerVertLength = 0;
  bool outerLengthLinked = false;
  bool centerDot = false;
  int64_t dotSize = 0;
  bool outline = false;
  int64_t outlineThickness = 0;
  double outlineOpacity = 0;
  bool enableHue = false;
  int64_t hue = 0;
  std::string color;
  double opacity = 0;
  double rotation = 0;
  std::string crosshair;
  int64_t offsetX = 0;
  int64_t offsetY = 0;

  bool operator==(const CrosshairConfig&) const = default;
};

// A value-initialised CrosshairConfig holds the zero values (0, 0.0, false, empty text);
// defaultConfig() holds the defaults of a new crosshair.
CrosshairConfig defaultConfig();

using PresetMap = std::map<std::string, CrosshairConfig>;
using CloudIdMap = std::map<std::string, int64_t>;

// Everything the program keeps between runs.
struct AppState {
  std::string activePreset;
  CrosshairConfig config;
  PresetMap presets;
  PresetMap customPresets;
  CloudIdMap cloudIds;
  std::string serverUrl;
  std::string authToken;  // always the plain token in memory
  std::string authUser;
  // Own presets with changes their cloud copy has not received yet (sent once signed in).
  std::set<std::string> unsentPresets;
  HotkeySettings hotkeys;
  AimHiding hideWhileAiming;
  std::string monitor;  // a display device name ("\\.\DISPLAY2"); empty: the primary monitor
  std::vector<GamePreset> gamePresets;
  bool onlyWithLinkedGames = false;  // the crosshair shows only while a linked game is in front

  bool operator==(const AppState&) const = default;
};

inline constexpr std::string_view kDefaultPresetName = "Default Cyan";

// The state of a first start: "Default Cyan" active, default crosshair, the built-in presets,
// no own presets, signed out.
AppState defaultAppState();

// A fresh dictionary of the five built-in presets on every call.
PresetMap defaultPresets();

// The built-in preset names in the order the preset menu shows them.
inline constexpr std::array<std::string_view, 5> DefaultPresetOrder = {
    "Default Cyan", "Classic Green", "Precision Dot (Red)", "Valorant Pro", "Tactical Dual"};

// Reads "#rrggbb", "rrggbb", "#rgb" or "rgb" (surrounding white space allowed); anything else
// gives the default colour 0, 180, 255. Alpha is 255 * alpha truncated, clamped to 0..255.
Color parseHexColor(std::string_view hex, double alpha);

}  // namespace pinmark
