// Colour arithmetic of the interface: alpha changes, interpolation and HSV conversions.
#pragma once

#include "base/color.h"

namespace pinmark {

// The same colour at alpha a.
constexpr Color withAlpha(Color c, uint8_t a) {
  c.a = a;
  return c;
}

// The colour with its alpha scaled by coverage (limited to 1): truncate(coverage * A), never
// below 0; NaN gives 0. Anti-aliased edges lay their pixels with this.
Color scaleAlpha(Color c, double coverage);

// Each channel truncate(a + (b - a) * t), in real numbers; results stay within 0..255.
Color lerpColor(Color a, Color b, double t);

// h in degrees (any value, wrapped into 0..360), s and v clamped to 0..1; A = 255.
Color hsvToRGB(double h, double s, double v);

struct Hsv {
  double h = 0, s = 0, v = 0;
};

// h in degrees 0..360, s and v in 0..1; the colour's alpha is ignored.
Hsv rgbToHSV(Color c);

}  // namespace pinmark
