// Alpha scaling, colour interpolation and the HSV <-> RGB conversions of the colour picker.
#include "ui/color_math.h"

#include <algorithm>
#include <cmath>

#include "base/checked_math.h"

namespace pinmark {

namespace {

// Computes colours in floating point and turns the results into channels through byteOf(), which
// limits them to 0..255 so that none wraps. Alpha scaling and interpolation truncate, while
// hsvToRGB() rounds. rgbToHSV() goes the other way and gives greys hue 0 and saturation 0.
uint8_t byteOf(int64_t v) {
  return static_cast<uint8_t>(clampInt(v, 0, 255));
}

// From 10 to 20 at t = 0.25 the value 12.5 becomes 12; a t outside 0..1 extrapolates first and is
// then clamped.
uint8_t lerpChannel(uint8_t a, uint8_t b, double t) {
  const double av = a, bv = b;
  return byteOf(truncToInt64(av + (bv - av) * t));
}

double clampUnit(double v) {
  if (!(v > 0)) return 0;  // also NaN
  return v > 1 ? 1 : v;
}

}  // namespace

Color scaleAlpha(Color c, double coverage) {
  c.a = byteOf(truncToInt64(std::min(coverage, 1.0) * c.a));
  return c;
}

Color lerpColor(Color a, Color b, double t) {
  return Color{lerpChannel(a.r, b.r, t), lerpChannel(a.g, b.g, t), lerpChannel(a.b, b.b, t),
               lerpChannel(a.a, b.a, t)};
}

Color hsvToRGB(double h, double s, double v) {
  h = std::fmod(h, 360.0);
  if (h < 0) h += 360;
  s = clampUnit(s);
  v = clampUnit(v);
  const double c = v * s;
  // For h = 72 and s = v = 1, c is 1, x is 0.8 and m is 0, so the second sector yields 204, 255,
  // 0.
  const double x = c * (1 - std::fabs(std::fmod(h / 60, 2.0) - 1));
  const double m = v - c;
  double r, g, b;
  if (h >= 0 && h < 60) {
    r = c, g = x, b = 0;
  } else if (h >= 60 && h < 120) {
    r = x, g = c, b = 0;
  } else if (h >= 120 && h < 180) {
    r = 0, g = c, b = x;
  } else if (h >= 180 && h < 240) {
    r = 0, g = x, b = c;
  } else if (h >= 240 && h < 300) {
    r = x, g = 0, b = c;
  } else {
    r = c, g = 0, b = x;
  }
  return Color{byteOf(roundToInt64((r + m) * 255)), byteOf(roundToInt64((g + m) * 255)),
               byteOf(roundToInt64((b + m) * 255)), 255};
}

Hsv rgbToHSV(Color c) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double mx = std::fmax(r, std::fmax(g, b));
  const double mn = std::fmin(r, std::fmin(g, b));
  const double delta = mx - mn;
  Hsv out;
  if (delta == 0) {
    out.h = 0;
  } else if (mx == r) {
    // fmod keeps the sign: for 255, 0, 51 this gives -12, which the wrap below turns into 348.
    out.h = 60 * std::fmod((g - b) / delta, 6.0);
  } else if (mx == g) {
    out.h = 60 * ((b - r) / delta + 2);
  } else {
    out.h = 60 * ((r - g) / delta + 4);
  }
  if (out.h < 0) out.h += 360;
  out.s = mx > 0 ? delta / mx : 0;
  out.v = mx;
  return out;
}

}  // namespace pinmark
