// The thirteen interface icons. Offsets are relative to the anchor; bars are fillRectBlend
// rectangles, lines drawLineAA, rings strokeCircleAA, discs fillCircleAA.
#include "ui/icons.h"

#include <cmath>
#include <numbers>

#include "base/checked_math.h"
#include "ui/color_math.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

// Draws small icons by blending simple shapes around a centre pixel. Apart from drawLinkIcon, each
// icon function wraps its target and centre in an Anchor, whose helpers turn offsets into picture
// coordinates; y grows downwards, so negative offsets go up. Whole-pixel helpers add with
// saturation and the others convert to double first, so extreme centres don't overflow. The user
// icon and the logo also shade pixels one by one, with coverage from the distance to a circle and
// angleDegrees choosing which to keep or how to colour them. Shapes blend in call order, later
// ones on top.
struct Anchor {
  const RgbaView& dst;
  int64_t cx, cy;

  void bar(int64_t dx, int64_t dy, int64_t w, int64_t h, Color c) const {
    fillRectBlend(dst, saturatingAdd(cx, dx), saturatingAdd(cy, dy), w, h, c);
  }
  double x(double dx) const { return static_cast<double>(cx) + dx; }
  double y(double dy) const { return static_cast<double>(cy) + dy; }
  void line(double x0, double y0, double x1, double y1, Color c) const {
    drawLineAA(dst, x(x0), y(y0), x(x1), y(y1), c);
  }
  void ring(double dx, double dy, double r, double width, Color c) const {
    strokeCircleAA(dst, x(dx), y(dy), r, width, c);
  }
  void disc(double dx, double dy, double r, Color c) const {
    fillCircleAA(dst, x(dx), y(dy), r, c);
  }
  void blend(int64_t dx, int64_t dy, Color c) const {
    blendPixel(dst, saturatingAdd(cx, dx), saturatingAdd(cy, dy), c);
  }
};

// atan2(dy, dx) in degrees, -180..180. Directions along the axes and the diagonals are given
// exactly, so pixels on a boundary angle fall on the same side on every platform.
double angleDegrees(double dy, double dx) {
  // The centre itself, (0, 0), also gives 0. With y growing downwards, 90 points down and angles
  // increase clockwise.
  if (dy == 0 && dx >= 0) return 0;
  if (dy == 0) return 180;
  if (dx == 0) return dy > 0 ? 90 : -90;
  if (std::fabs(dx) == std::fabs(dy)) {
    if (dx > 0) return dy > 0 ? 45 : -45;
    return dy > 0 ? 135 : -135;
  }
  return std::atan2(dy, dx) * 180 / std::numbers::pi;
}

}  // namespace

void drawPaletteIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  const Anchor a{dst, cx, cy};
  a.disc(0, 0, 5.5, c);
  // The dots have fixed opaque colours, so c affects only the disc beneath them.
  a.disc(-2, -2, 1.2, Color{255, 100, 100, 255});
  a.disc(2, -2, 1.2, Color{100, 255, 100, 255});
  a.disc(0, 2, 1.2, Color{100, 200, 255, 255});
}

void drawCrosshairIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  const Anchor a{dst, cx, cy};
  a.ring(0, 0, 5, 1.3, c);
  // Three-pixel ticks cover offsets -7 to -5 and 5 to 7, symmetric about the centre pixel.
  a.bar(0, -7, 1, 3, c);
  a.bar(0, 5, 1, 3, c);
  a.bar(-7, 0, 3, 1, c);
  a.bar(5, 0, 3, 1, c);
}

void drawGlobeIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  const Anchor a{dst, cx, cy};
  a.ring(0, 0, 5.2, 1.2, c);
  a.bar(-5, 0, 11, 1, c);
  a.bar(0, -5, 1, 11, c);
}

void drawSearchIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  const Anchor a{dst, cx, cy};
  a.ring(-1.5, -1.5, 4, 1.3, c);
  // The handle starts where the ring ends on the diagonal: -1.5 + 4 * 0.707 is about 1.3.
  a.line(1.5, 1.5, 5, 5, c);
}

void drawPlusIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  const Anchor a{dst, cx, cy};
  a.bar(-4, 0, 9, 1, c);
  a.bar(0, -4, 1, 9, c);
}

void drawShareIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  const Anchor a{dst, cx, cy};
  a.bar(0, -5, 1, 7, c);
  a.line(0, -5, -3, -2, c);
  a.line(0, -5, 3, -2, c);
  a.bar(-4, 1, 1, 4, c);
  a.bar(4, 1, 1, 4, c);
  // The sides cover rows 1 to 4 and this bar row 5, so no tray pixel is blended twice when c is
  // translucent.
  a.bar(-4, 5, 9, 1, c);
}

void drawUserIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  const Anchor a{dst, cx, cy};
  a.ring(0, -3, 2.8, 1.4, c);
  // Shoulders: the upper part of a circle of radius 5.6 about (0, 7.2).
  for (int64_t oy = 1; oy <= 7; ++oy) {
    for (int64_t ox = -7; ox <= 7; ++ox) {
      const double dx = static_cast<double>(ox), dy = static_cast<double>(oy) - 7.2;
      const double angle = angleDegrees(dy, dx);
      // dy is always negative here, so angles lie between -180 and 0; this trims 15 degrees off
      // each end of the arc.
      if (angle < -165 || angle > -15) continue;
      // Straight above the centre, row 1 is 6.2 away and gets 1.25 - 0.6 = 0.65, row 2 gets 0.85,
      // and row 3 falls below 0 and is skipped.
      const double coverage = 1.25 - std::fabs(std::sqrt(dx * dx + dy * dy) - 5.6);
      if (coverage > 0) a.blend(ox, oy, scaleAlpha(c, coverage));
    }
  }
}

void drawGearIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  const Anchor a{dst, cx, cy};
  a.ring(0, 0, 2.3, 1.3, c);
  a.ring(0, 0, 5, 1.2, c);
  a.bar(0, -7, 1, 2, c);
  a.bar(0, 6, 1, 2, c);
  a.bar(-7, 0, 2, 1, c);
  a.bar(6, 0, 2, 1, c);
}

void drawLogoutIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  const Anchor a{dst, cx, cy};
  a.bar(-5, -5, 1, 11, c);
  a.bar(-5, -5, 4, 1, c);
  a.bar(-5, 5, 4, 1, c);
  a.bar(-1, 0, 7, 1, c);
  a.line(6, 0, 3, -3, c);
  a.line(6, 0, 3, 3, c);
}

void drawPencilIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  const Anchor a{dst, cx, cy};
  a.line(3, -5, -4, 2, c);
  a.line(5, -3, -2, 4, c);
  a.line(3, -5, 5, -3, c);
  a.line(-4, 2, -5, 5, c);
  a.line(-2, 4, -5, 5, c);
}

void drawChevronIcon(const RgbaView& dst, int64_t cx, int64_t cy, bool up, Color c) {
  const Anchor a{dst, cx, cy};
  // Only the sign changes: up runs from (-3, 1.5) to (0, -1.5) to (3, 1.5).
  const double tip = up ? -1.5 : 1.5;
  a.line(-3, -tip, 0, tip, c);
  a.line(0, tip, 3, -tip, c);
}

void drawLinkIcon(const RgbaView& dst, int64_t cx, int64_t cy, Color c) {
  // The outlines cover columns -6 to 0 and -1 to 5, so they interlock over two columns.
  strokeRoundedRect(dst, saturatingSub(cx, 6), saturatingSub(cy, 3), 7, 6, 3, c);
  strokeRoundedRect(dst, saturatingSub(cx, 1), saturatingSub(cy, 3), 7, 6, 3, c);
}

void drawGoogleLogo(const RgbaView& dst, int64_t cx, int64_t cy) {
  const Anchor a{dst, cx, cy};
  constexpr Color kBlue{66, 133, 244, 255}, kGreen{52, 168, 83, 255}, kYellow{251, 188, 5, 255},
      kRed{234, 67, 53, 255};
  for (int64_t oy = -10; oy <= 10; ++oy) {
    for (int64_t ox = -10; ox <= 10; ++ox) {
      const double dx = static_cast<double>(ox), dy = static_cast<double>(oy);
      // Pixels between 5.2 and 8.8 from the centre get some colour, so offsets up to 10 cover the
      // whole ring.
      const double coverage = 1.8 - std::fabs(std::sqrt(dx * dx + dy * dy) - 7);
      if (coverage <= 0) continue;
      double angle = angleDegrees(dy, dx);
      if (angle < 0) angle += 360;
      // Exactly 315 is kept and turns red: pixel (5, -5) gives -45, then 315. This relies on
      // angleDegrees being exact on diagonals.
      if (angle > 315 && angle < 355) continue;  // the opening at the upper right
      Color col;
      if (angle >= 355 || angle < 45) {
        col = kBlue;
      } else if (angle < 140) {
        col = kGreen;
      } else if (angle < 215) {
        col = kYellow;
      } else {
        col = kRed;
      }
      a.blend(ox, oy, scaleAlpha(col, coverage));
    }
  }
  // Covers columns 0 to 7 and rows -1 to 1. It comes last, to lie over the ring and fill row -1,
  // which the opening left blank.
  a.bar(0, -1, 8, 3, kBlue);
}

}  // namespace pinmark
