// Defaults, built-in presets and the colour parser.
#include "config/crosshair_config.h"

#include <cmath>

#include "base/text.h"

namespace pinmark {

// Supplies the data of a first start and turns colour text into bytes. DefaultAppState combines
// DefaultConfig with DefaultPresets, which builds each preset from DefaultConfig and changes some
// fields, so a new default also reaches the presets that do not set that field. ParseHexColor
// works apart from these and falls back to a fixed colour instead of failing.
CrosshairConfig DefaultConfig() {
  CrosshairConfig c;
  c.Size = 40;
  c.CustomLines = true;
  c.Thickness = 2;
  c.InnerShow = true;
  c.InnerOpacity = 1.0;
  c.InnerThickness = 2;
  c.InnerOffset = 4;
  c.InnerHorizLength = 10;
  c.InnerVertLength = 10;
  c.InnerLengthLinked = true;
  c.OuterShow = false;
  c.OuterOpacity = 0.35;
  c.OuterThickness = 2;
  c.OuterOffset = 10;
  c.OuterHorizLength = 2;
  c.OuterVertLength = 2;
  c.OuterLengthLinked = true;
  c.CenterDot = false;
  c.DotSize = 2;
  c.Outline = true;
  c.OutlineThickness = 1;
  c.OutlineOpacity = 1.0;
  c.EnableHue = false;
  c.Hue = 0;
  c.Color = "#00b4ff";
  c.Opacity = 1.0;
  c.Rotation = 0.0;
  c.Crosshair = "Simple.png";
  c.OffsetX = 0;
  c.OffsetY = 0;
  return c;
}

// The names must match DefaultPresetOrder letter for letter. The map sorts by name, so it cannot
// give the menu order itself.
PresetMap DefaultPresets() {
  PresetMap presets;
  presets.emplace("Default Cyan", DefaultConfig());

  CrosshairConfig green = DefaultConfig();
  green.Color = "#00ff00";
  green.InnerOffset = 3;
  green.InnerHorizLength = 8;
  green.InnerVertLength = 8;
  green.InnerThickness = 2;
  presets.emplace("Classic Green", green);

  CrosshairConfig dot = DefaultConfig();
  dot.Color = "#ff0000";
  dot.InnerShow = false;
  dot.OuterShow = false;
  dot.CenterDot = true;
  dot.DotSize = 4;
  dot.Outline = true;
  dot.OutlineThickness = 1;
  presets.emplace("Precision Dot (Red)", dot);

  CrosshairConfig valorant = DefaultConfig();
  valorant.Color = "#00ffff";
  valorant.InnerOffset = 3;
  valorant.InnerHorizLength = 5;
  valorant.InnerVertLength = 5;
  valorant.InnerThickness = 2;
  presets.emplace("Valorant Pro", valorant);

  CrosshairConfig dual = DefaultConfig();
  dual.Color = "#ffff00";
  dual.InnerOffset = 3;
  dual.InnerHorizLength = 6;
  dual.InnerVertLength = 6;
  dual.OuterShow = true;
  dual.OuterOffset = 12;
  dual.OuterHorizLength = 3;
  dual.OuterVertLength = 3;
  dual.OuterThickness = 2;
  dual.OuterOpacity = 0.5;
  presets.emplace("Tactical Dual", dual);
  return presets;
}

AppState DefaultAppState() {
  AppState s;
  // This name has to be a key of Presets, and Config equals the preset stored under it.
  s.ActivePreset = std::string(kDefaultPresetName);
  s.Config = DefaultConfig();
  s.Presets = DefaultPresets();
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
  // Written as a negated comparison so that NaN, which fails every ordering test, gives 0 as
  // negative values do. An alpha of 0.5 gives 127.5 and so 127.
  if (!(alpha >= 0)) return 0;
  if (alpha > 1) return 255;
  return static_cast<uint8_t>(std::floor(255.0 * alpha));
}

}  // namespace

Color ParseHexColor(std::string_view hex, double alpha) {
  std::string_view s = TrimUnicodeSpace(hex);
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  std::string digits(s);
  // Each short digit is doubled: "0bf" becomes "00bbff". Other lengths, such as eight digits with
  // alpha or empty text, end at the default colour.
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
      // Six digits fill 24 bits, so n cannot overflow. The casts below keep the low byte of each
      // shift: 00b4ff gives 0, 180, 255.
      n = n * 16 + static_cast<uint32_t>(d);
    }
    if (valid) {
      return Color{static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                   static_cast<uint8_t>(n), alphaByte(alpha)};
    }
  }
  // The fallback replaces only the colour; the caller's alpha still applies.
  return Color{0, 180, 255, alphaByte(alpha)};
}

}  // namespace pinmark
