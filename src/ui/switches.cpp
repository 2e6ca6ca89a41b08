// The plain and the animated 40 x 22 switch: the same hit area and knob travel, different
// colours; the animated one follows its eased progress.
#include <cmath>

#include "base/checked_math.h"
#include "ui/color_math.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

constexpr int64_t kSwitchRadius = 11;

// Flips on after a press on the hit area; true when it did.
bool flipOnPress(const InputState& in, Point at, bool& on) {
  if (!isPressOn(in, switchHitRect(at))) return false;
  on = !on;
  return true;
}

// Knob centre at progress p (0 off, 1 on).
double knobX(Point at, double p) {
  return static_cast<double>(at.x) + 11 + 18 * p;
}
double knobY(Point at) {
  return static_cast<double>(at.y) + 11;
}

void drawTrack(const RgbaView& dst, Point at, Color fill, Color outline) {
  const Rect r = switchRect(at);
  fillRoundedRect(dst, r.x, r.y, r.w, r.h, kSwitchRadius, fill);
  strokeRoundedRect(dst, r.x, r.y, r.w, r.h, kSwitchRadius, outline);
}

}  // namespace

bool drawSwitch(const Ui& ui, Point at, bool& on) {
  const bool flipped = flipOnPress(ui.in, at, on);
  if (on) {
    drawTrack(ui.dst, at, ColorAccent, ColorAccent);
  } else {
    drawTrack(ui.dst, at, Color{34, 42, 58, 255}, ColorBorderMed);
  }
  fillCircleAA(ui.dst, static_cast<double>(at.x) + (on ? 29 : 11), knobY(at), 7.5, ColorText);
  return flipped;
}

bool drawAnimatedSwitch(const Ui& ui, std::string_view id, Point at, bool& on) {
  const bool flipped = flipOnPress(ui.in, at, on);
  const double p = ui.anim.getSwitchProgress(id, on);
  drawTrack(ui.dst, at, lerpColor(Color{28, 36, 50, 255}, ColorAccent, p),
            lerpColor(ColorBorderMed, ColorAccent, p));
  const double kx = knobX(at, p), ky = knobY(at);
  if (p > 0.15) {
    fillCircleAA(ui.dst, kx, ky, 9.5,
                 withAlpha(ColorAccent, static_cast<uint8_t>(truncToInt64(35 * p))));
  }
  fillCircleAA(ui.dst, kx, ky, 7.5, ColorText);
  return flipped;
}

}  // namespace pinmark
