// The representative state stored in fixtures/config/golden_state.json.
#pragma once

#include "config/crosshair_config.h"

namespace pinmark::testing_support {

// Starts from the default state and overwrites chosen fields with values that are hard to write as
// JSON: quotes, control characters, multi-byte text, extreme integers and doubles of several
// forms. A test compares its encoding with the stored fixture byte for byte, so a change here
// needs the same change there.
inline AppState goldenState() {
  AppState s = defaultAppState();
  s.activePreset = "Mine <&> \"quoted\" \\ back";
  s.config.color = "#ff8800";
  s.config.rotation = 1e-7;          // needs an exponent
  s.config.opacity = 0.35;           // shortest form
  s.config.innerOpacity = 1e21;      // exponent from 1e21 up
  s.config.outerOpacity = 123456.5;  // plain
  // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal.
  s.config.offsetX = -9223372036854775807 - 1;
  s.config.offsetY = 9223372036854775807;
  s.config.crosshair = "tab\there\nnew\x01line\u2028sep\u2029\b\f\r\x7f/";

  s.customPresets["Zed"] = CrosshairConfig{};  // all zero values
  s.customPresets["&amp"] = defaultConfig();
  s.customPresets["\xc3\xa9t\xc3\xa9 <b>"] = defaultPresets()["Tactical Dual"];
  s.customPresets["Alpha"] = defaultPresets()["Precision Dot (Red)"];

  s.cloudIds = {{"Zed", 9223372036854775807}, {"&amp", 12}, {"\xc3\xa9t\xc3\xa9 <b>", -3}};
  s.serverUrl = "https://pinmark.example:8443/<path>?a=1&b=2";
  s.authUser = "\xc3\x9cser \"name\"";
  return s;
}

}  // namespace pinmark::testing_support
