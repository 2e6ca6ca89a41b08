// Defaults, built-in presets and the colour parser.
#include "config/crosshair_config.h"

#include <cmath>

#include "base/text.h"

namespace pinmark {

// Builds the values a fresh state starts from and turns colour text into a Color. defaultConfig
// sets each field of the record, and the presets copy that result and change what differs, so a
// new default reaches every preset that does not override it. defaultAppState joins the default
// crosshair, the preset map and the name of the active preset. parseHexColor works on its own: it
// trims, expands short forms, checks the digits and falls back to a fixed colour instead of
// failing.
CrosshairConfig defaultConfig() {
  CrosshairConfig c;
  c.size = 40;
  c.customLines = true;
  c.thickness = 2;
  c.innerShow = true;
  c.innerOpacity = 1.0;
  c.innerThickness = 2;
  c.innerOffset = 4;
  c.innerHorizLength = 10;
  c.innerVertLength = 10;
  c.innerLengthLinked = true;
  c.outerShow = false;
  c.outerOpacity = 0.35;
  c.outerThickness = 2;
  c.outerOffset = 10;
  c.outerHorizLength = 2;
  c.outerVertLength = 2;
  c.outerLengthLinked = true;
  c.centerDot = false;
  c.dotSize = 2;
  c.outline = true;
  c.outlineThickness = 1;
  c.outlineOpacity = 1.0;
  c.enableHue = false;
  c.hue = 0;
  c.color = "#00b4ff";
  c.opacity = 1.0;
  c.rotation = 0.0;
  c.crosshair = "Simple.png";
  c.offsetX = 0;
  c.offsetY = 0;
  return c;
}

PresetMap defaultPresets() {
  PresetMap presets;
  // This key has to equal kDefaultPresetName, because defaultAppState makes that name the active
  // preset.
  presets.emplace("Default Cyan", defaultConfig());

  CrosshairConfig green = defaultConfig();
  green.color = "#00ff00";
  green.innerOffset = 3;
  green.innerHorizLength = 8;
  green.innerVertLength = 8;
  green.innerThickness = 2;
  presets.emplace("Classic Green", green);

  CrosshairConfig dot = defaultConfig();
  dot.color = "#ff0000";
  dot.innerShow = false;
  dot.outerShow = false;
  dot.centerDot = true;
  dot.dotSize = 4;
  dot.outline = true;
  dot.outlineThickness = 1;
  presets.emplace("Precision Dot (Red)", dot);

  CrosshairConfig valorant = defaultConfig();
  valorant.color = "#00ffff";
  valorant.innerOffset = 3;
  valorant.innerHorizLength = 5;
  valorant.innerVertLength = 5;
  valorant.innerThickness = 2;
  presets.emplace("Valorant Pro", valorant);

  CrosshairConfig dual = defaultConfig();
  dual.color = "#ffff00";
  dual.innerOffset = 3;
  dual.innerHorizLength = 6;
  dual.innerVertLength = 6;
  dual.outerShow = true;
  dual.outerOffset = 12;
  dual.outerHorizLength = 3;
  dual.outerVertLength = 3;
  dual.outerThickness = 2;
  dual.outerOpacity = 0.5;
  presets.emplace("Tactical Dual", dual);
  return presets;
}

AppState defaultAppState() {
  AppState s;
  s.activePreset = std::string(kDefaultPresetName);
  s.config = defaultConfig();
  s.presets = defaultPresets();
  return s;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 255 * alpha truncated; NaN and out-of-range values never reach the integer conversion.
uint8_t alphaByte(double alpha) {
  // The test is negated because every comparison with NaN is false; writing alpha < 0 would let
  // NaN through.
  if (!(alpha >= 0)) return 0;
  if (alpha > 1) return 255;
  // An alpha of 0.35 gives 89.25 and so 89; only an alpha of 1 reaches 255 here.
  return static_cast<uint8_t>(std::floor(255.0 * alpha));
}

}  // namespace

Color parseHexColor(std::string_view hex, double alpha) {
  std::string_view s = trimUnicodeSpace(hex);
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  std::string digits(s);
  // Doubles each digit, so "0af" becomes "00aaff". The characters are read through s, which does
  // not view digits, so replacing digits is harmless to them.
  if (digits.size() == 3) digits = {s[0], s[0], s[1], s[1], s[2], s[2]};
  if (digits.size() == 6) {
    uint32_t n = 0;
    bool valid = true;
    for (char c : digits) {
      const int d = hexDigit(c);
      if (d < 0) {
        valid = false;
        break;
      }
      n = n * 16 + static_cast<uint32_t>(d);
    }
    if (valid) {
      // Each cast keeps the low 8 bits: 0x00b4ff gives 0, then 0xb4 = 180, then 255.
      return Color{static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                   static_cast<uint8_t>(n), alphaByte(alpha)};
    }
  }
  // The same colour as "#00b4ff" in defaultConfig; the caller's alpha still applies to it.
  return Color{0, 180, 255, alphaByte(alpha)};
}

}  // namespace pinmark
