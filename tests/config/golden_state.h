// The representative state stored in fixtures/config/golden_state.json.
#pragma once

#include "config/crosshair_config.h"

namespace pinmark::testing_support {

// Starts from the default state and overlays values that are hard to write as JSON: characters
// that need escaping, reals at the edges of plain notation, integers at their limits and names
// outside ASCII.
inline AppState GoldenState() {
  AppState s = DefaultAppState();
  s.ActivePreset = "Mine <&> \"quoted\" \\ back";
  s.Config.Color = "#ff8800";
  s.Config.Rotation = 1e-7;          // needs an exponent
  s.Config.Opacity = 0.35;           // shortest form
  s.Config.InnerOpacity = 1e21;      // exponent from 1e21 up
  s.Config.OuterOpacity = 123456.5;  // plain
  // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal,
  // even with a minus in front.
  s.Config.OffsetX = -9223372036854775807 - 1;
  s.Config.OffsetY = 9223372036854775807;
  // Mixes control characters with and without a short JSON escape, the two Unicode line
  // separators, DEL and a slash.
  s.Config.Crosshair = "tab\there\nnew\x01line\u2028sep\u2029\b\f\r\x7f/";

  s.CustomPresets["Zed"] = CrosshairConfig{};  // all zero values
  s.CustomPresets["&amp"] = DefaultConfig();
  s.CustomPresets["\xc3\xa9t\xc3\xa9 <b>"] = DefaultPresets()["Tactical Dual"];
  s.CustomPresets["Alpha"] = DefaultPresets()["Precision Dot (Red)"];

  // Covers the largest id and a negative one; Alpha has no id.
  s.CloudIDs = {{"Zed", 9223372036854775807}, {"&amp", 12}, {"\xc3\xa9t\xc3\xa9 <b>", -3}};
  s.ServerURL = "https://pinmark.example:8443/<path>?a=1&b=2";
  s.AuthUser = "\xc3\x9cser \"name\"";
  return s;
}

}  // namespace pinmark::testing_support
