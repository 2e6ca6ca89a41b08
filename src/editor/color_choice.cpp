// The crosshair colour as the swatches and the picker set it, with the texts that mirror it.
#include "editor/color_choice.h"

#include <cstdio>

#include "config/crosshair_config.h"
#include "editor/editor.h"
#include "ui/color_math.h"

namespace pinmark {

namespace {

// Compares and formats colour texts, and applies a chosen colour to the editor. Case folding
// touches ASCII letters only and does not depend on the locale. chooseColor writes the
// configuration text, the hex field and the picker's three values together, so that they describe
// the same colour.
char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool sameColorText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

std::string upperColorText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = upperAscii(c);
  return out;
}

std::string colorHexText(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

void chooseColor(Editor& ed, std::string_view text) {
  ed.state.config.color.assign(text);
  ed.colorHexInput = upperColorText(text);
  const Hsv hsv = rgbToHSV(parseHexColor(text, 1.0));
  ed.colorPickerHue = hsv.h;
  ed.colorPickerSat = hsv.s;
  ed.colorPickerVal = hsv.v;
}

}  // namespace pinmark
