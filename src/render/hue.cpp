// The crosshair colour and hue rotation of a colour in the HSV model.
#include "render/hue.h"

#include <algorithm>
#include <cmath>

namespace pinmark {

namespace {

// round((v) * 255) as a byte; values outside 0..1 (and NaN from a NaN angle) are clamped.
uint8_t unitToByte(double v) {
  const double x = std::round(v * 255);
  // Written as a negation so that NaN lands here too; casting NaN to an integer is undefined.
  if (!(x > 0)) return 0;
  if (x > 255) return 255;
  return static_cast<uint8_t>(x);
}

}  // namespace

Color resolveColor(const CrosshairConfig& cfg, double alpha) {
  const Color c = parseHexColor(cfg.color, alpha);
  if (cfg.enableHue && cfg.hue != 0) return rotateHueRGBA(c, static_cast<double>(cfg.hue));
  return c;
}

// Converts to hue, saturation and value, adds deg and converts back. For (200, 100, 50) turned by
// 180, h goes from 20 to 200, cVal is 150/255, xVal 100/255 and m 50/255, which gives (50, 150,
// 200).
Color rotateHueRGBA(Color c, double deg) {
  const double rf = c.r / 255.0, gf = c.g / 255.0, bf = c.b / 255.0;
  const double maxC = std::max(rf, std::max(gf, bf));
  const double minC = std::min(rf, std::min(gf, bf));
  const double delta = maxC - minC;
  const double s = maxC > 0 ? delta / maxC : 0;
  const double v = maxC;

  double h = 0;
  // Greys have no hue and would divide by zero here. Their s is 0, so cVal is 0 and a finite turn
  // leaves them unchanged.
  if (delta > 0) {
    if (maxC == rf) {
      h = 60 * std::fmod((gf - bf) / delta, 6);
    } else if (maxC == gf) {
      h = 60 * ((bf - rf) / delta + 2);
    } else {
      h = 60 * ((rf - gf) / delta + 4);
    }
    if (h < 0) h += 360;
  }
  h = std::fmod(h + deg, 360);
  // fmod keeps the sign of its first argument: 20 turned by -90 is -70, which becomes 290.
  if (h < 0) h += 360;

  const double cVal = v * s;
  const double xVal = cVal * (1 - std::fabs(std::fmod(h / 60, 2) - 1));
  const double m = v - cVal;
  double r1, g1, b1;
  if (h < 60) {
    r1 = cVal, g1 = xVal, b1 = 0;
  } else if (h < 120) {
    r1 = xVal, g1 = cVal, b1 = 0;
  } else if (h < 180) {
    r1 = 0, g1 = cVal, b1 = xVal;
  } else if (h < 240) {
    r1 = 0, g1 = xVal, b1 = cVal;
  } else if (h < 300) {
    r1 = xVal, g1 = 0, b1 = cVal;
  } else {
    r1 = cVal, g1 = 0, b1 = xVal;
  }
  return Color{unitToByte(r1 + m), unitToByte(g1 + m), unitToByte(b1 + m), c.a};
}

}  // namespace pinmark
