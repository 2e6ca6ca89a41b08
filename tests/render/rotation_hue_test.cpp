// Rotation of a finished crosshair and hue rotation of its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "ink_extent.h"
#include "render/blit_rotated.h"
#include "render/crosshair_renderer.h"
#include "render/hue.h"

namespace pinmark {
namespace {

using testing_support::inkBox;

// Positive angles turn clockwise on screen, where y grows downwards. The arm covers x 140 to 169
// and y 126 to 129, that is 12 to 41 pixels right of the centre at 128,128; a turn of 90 degrees
// puts it the same distance below.
TEST(BlitRotated, QuarterTurnsMoveARightArmDownOrUp) {
  RgbaImage src(256, 256);
  fillRectBlend(src.view(), 140, 126, 30, 4, {255, 255, 255, 255});  // right arm only
  struct Case {
    double deg;
    Rect want;
  };
  // Each arm pixel lands within a pixel of the quarter-turned position; bilinear sampling may
  // add one faint row or column at the edges.
  const Case cases[] = {
      {90, {124, 138, 8, 34}},  // down
      {-90, {124, 84, 8, 34}},  // up
      {270, {124, 84, 8, 34}},  // up
      {180, {84, 124, 34, 8}},  // left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deg);
    RgbaImage dst(256, 256);
    blitRotated(dst.view(), src, 128, 128, c.deg);
    const Rect ink = inkBox(dst);
    // Checked first because the four comparisons below only say that the ink stays inside the
    // wanted box, not that there is any.
    ASSERT_GT(ink.w, 0);
    EXPECT_GE(ink.x, c.want.x);
    EXPECT_LE(ink.right(), c.want.right());
    EXPECT_GE(ink.y, c.want.y);
    EXPECT_LE(ink.bottom(), c.want.bottom());
    // The middle of the arm is solid white.
    const int64_t mx = (c.want.x + c.want.right() - 1) / 2;
    // For the downward arm the middle is (124 + 132 - 1) / 2 = 127 across and (138 + 172 - 1) / 2
    // = 154 down, well away from the softened edges.
    const int64_t my = (c.want.y + c.want.bottom() - 1) / 2;
    EXPECT_EQ(dst.pixel(mx, my), (Color{255, 255, 255, 255}));
  }
}

// The turning written out plainly, pixel by pixel over the whole target square.
void plainBlitRotated(const RgbaView& dst, const RgbaImage& src, int64_t cx, int64_t cy,
                      double deg) {
  const int64_t sw = src.width(), sh = src.height();
  const double scx = sw * 0.5, scy = sh * 0.5;
  // The angle is negated because the loop goes from target to source: each target pixel looks up
  // where it came from, which leaves no holes. At 90 degrees the pixel 20 below the centre reads
  // the source 20 to the right of its centre.
  const double rad = ((-deg) * 3.141592653589793) / 180;
  const double cosA = std::cos(rad), sinA = std::sin(rad);
  // Half the source width bounds both axes, so corners turned beyond this square are cut off.
  const int64_t half = sw / 2;
  for (int64_t py = std::max(dst.bounds.min.y, cy - half);
       py < std::min(dst.bounds.max.y, cy + half); ++py) {
    for (int64_t px = std::max(dst.bounds.min.x, cx - half);
         px < std::min(dst.bounds.max.x, cx + half); ++px) {
      const double dx = static_cast<double>(px - cx), dy = static_cast<double>(py - cy);
      // The grouping of these sums, and of those below, is part of the definition: the test
      // compares bytes exactly, and floating-point results can change with the order of
      // operations.
      const double sx = (scx + dx * cosA) - dy * sinA, sy = (scy + dx * sinA) + dy * cosA;
      const double fx0 = std::floor(sx), fy0 = std::floor(sy);
      // Sampling reads the pixel and its right and lower neighbours, so the last source row and
      // column cannot be a starting point. Negative positions must be dropped too.
      if (fx0 < 0 || fy0 < 0 || fx0 >= sw - 1 || fy0 >= sh - 1) continue;
      const auto ix = static_cast<int64_t>(fx0), iy = static_cast<int64_t>(fy0);
      const double fx = sx - ix, fy = sy - iy;
      const Color c00 = src.pixel(ix, iy), c10 = src.pixel(ix + 1, iy), c01 = src.pixel(ix, iy + 1),
                  c11 = src.pixel(ix + 1, iy + 1);
      if (c00.a == 0 && c10.a == 0 && c01.a == 0 && c11.a == 0) continue;
      // The weights add up to 1: with fx 0.25 and fy 0.5 they are 0.375, 0.125, 0.375 and 0.125.
      const double w00 = (1 - fy) * (1 - fx), w10 = (1 - fy) * fx, w01 = (1 - fx) * fy,
                   w11 = fy * fx;
      const double a = ((c00.a * w00 + c10.a * w10) + c01.a * w01) + c11.a * w11;
      // An alpha below 1 would truncate to 0 and draw nothing; leaving here also keeps the
      // division below away from zero.
      if (a < 1) continue;
      auto ch = [&](uint8_t Color::*m) {
        // Colours are weighted by their alpha, so clear neighbours do not darken an edge. Halfway
        // between opaque white and clear black, a is 127.5 and each channel is 255 * 255 * 0.5 /
        // 127.5 = 255, giving white at alpha 127.
        const double v = ((((c00.*m * double(c00.a)) * w00 + (c10.*m * double(c10.a)) * w10) +
                           (c01.*m * double(c01.a)) * w01) +
                          (c11.*m * double(c11.a)) * w11) /
                         a;
        // Rounding can push the quotient slightly over 255, which would not fit the byte.
        return static_cast<uint8_t>(std::min(255.0, v));
      };
      blendPixel(
          dst, px, py,
          {ch(&Color::r), ch(&Color::g), ch(&Color::b), static_cast<uint8_t>(std::min(255.0, a))});
    }
  }
}

// blitRotated skips the area that cannot draw and reuses per-column terms; it must give
// exactly the plain result.
TEST(BlitRotated, MatchesThePlainPixelByPixelForm) {
  std::mt19937 rng(99);
  for (int round = 0; round < 200; ++round) {
    // Sizes run from 8 to 47, odd ones included, where the source centre falls on a half pixel.
    const int64_t size = 8 + static_cast<int64_t>(rng() % 40);
    RgbaImage src(size, size);
    // The limit is drawn anew at every check: k = 0 always passes and k = 6 never does, so there
    // are one to six patches.
    for (int k = 0; k < 1 + static_cast<int>(rng() % 6); ++k) {
      fillRectBlend(src.view(), rng() % size, rng() % size, 1 + rng() % 6, 1 + rng() % 6,
                    {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                     static_cast<uint8_t>(rng()), static_cast<uint8_t>(1 + rng() % 255)});
    }
    // Angles from -360.0 to 359.9 in tenths of a degree.
    const double deg = static_cast<double>(static_cast<int>(rng() % 7200) - 3600) / 10;
    // Centres range from -10 to 49 on a 48x40 target, so the turned square is often clipped and
    // its centre may lie outside.
    const int64_t cx = static_cast<int64_t>(rng() % 60) - 10,
                  cy = static_cast<int64_t>(rng() % 60) - 10;
    RgbaImage a(48, 40), b(48, 40);
    // Both targets start with the same translucent upper half and clear lower half, so blending
    // over each kind of pixel is compared.
    fillRectBlend(a.view(), 0, 0, 48, 20, {9, 99, 199, 120});
    fillRectBlend(b.view(), 0, 0, 48, 20, {9, 99, 199, 120});
    blitRotated(a.view(), src, cx, cy, deg);
    plainBlitRotated(b.view(), src, cx, cy, deg);
    ASSERT_EQ(a.bytes(), b.bytes()) << "round " << round << " deg " << deg;
  }
}

TEST(BlitRotated, ClipsToTheDestinationAndItsHalfSize) {
  RgbaImage src(256, 256);
  fillRectBlend(src.view(), 0, 0, 256, 256, {10, 20, 30, 255});
  RgbaImage dst(600, 600);
  // Turned by 45 degrees, the corners of the source would reach about 181 pixels from the centre;
  // the target square stops them at 128.
  blitRotated(dst.view(), src, 300, 300, 45);
  const Rect ink = inkBox(dst);
  EXPECT_EQ(ink.x, 300 - 128);
  EXPECT_EQ(ink.right(), 300 + 128);
  RgbaImage small(10, 10);
  // The target square ends at -120 + 128 = 8, so only columns 0 to 7 can receive ink.
  blitRotated(small.view(), src, -120, 5, 10);  // only a sliver overlaps
  EXPECT_GT(inkBox(small).w, 0);
  blitRotated(small.view(), src, -200, 5, 10);  // nothing overlaps
}

TEST(DrawCrosshair, WholeTurnsTakeTheStraightPath) {
  // Arms longer than the rotation buffer's half: the straight path draws them whole, the
  // rotation path would cut them 128 pixels from the centre.
  CrosshairConfig cfg = defaultConfig();
  cfg.innerHorizLength = 200;
  cfg.innerVertLength = 200;
  CrosshairRenderer r("");
  RgbaImage straight(600, 600);
  r.drawCrosshair(straight.view(), cfg, 300, 300, 1);
  // This point is 194 pixels below the centre, beyond the 128 where the rotation path cuts, so it
  // shows that the straight path was taken.
  EXPECT_EQ(straight.pixel(300, 300 + 4 + 190).a, 255);
  for (double rot : {360.0, 720.0, -360.0, -0.0}) {
    cfg.rotation = rot;
    RgbaImage img(600, 600);
    r.drawCrosshair(img.view(), cfg, 300, 300, 1);
    EXPECT_EQ(img.bytes(), straight.bytes()) << rot;
  }
  cfg.rotation = 45;
  RgbaImage turned(600, 600);
  r.drawCrosshair(turned.view(), cfg, 300, 300, 1);
  const Rect ink = inkBox(turned);
  EXPECT_GE(ink.x, 300 - 128);
  EXPECT_LE(ink.right(), 300 + 128);
  // A diagonal arm: the line's centre 60 pixels down the right arm now lies down-right.
  EXPECT_GT(turned.pixel(300 + 42, 300 + 42).a, 0);
  EXPECT_EQ(turned.pixel(300 + 60, 300).a, 0);
}

TEST(RotateHue, Table) {
  struct Case {
    Color in;
    double deg;
    Color want;
  };
  // A turn of 120 degrees passes each channel's value on to the next, and 180 degrees mirrors it
  // between the largest and smallest: 180 becomes 255 + 0 - 180 = 75. Greys keep their value at
  // any angle, and alpha is never touched. Green turned by -30 gives a red of 127.5, rounded up to
  // 128. The 1e300 row takes its expected colour from the function itself, so it only checks that
  // huge angles wrap like their remainder by 360.
  const Case cases[] = {
      {{255, 0, 0, 255}, 120, {0, 255, 0, 255}},
      {{0, 180, 255, 77}, 120, {255, 0, 180, 77}},
      {{0, 180, 255, 255}, 180, {255, 75, 0, 255}},
      {{0, 180, 255, 255}, 0, {0, 180, 255, 255}},
      {{0, 180, 255, 255}, 360, {0, 180, 255, 255}},
      {{128, 128, 128, 255}, 77, {128, 128, 128, 255}},
      {{0, 0, 0, 9}, 200, {0, 0, 0, 9}},
      {{0, 255, 0, 255}, -30, {128, 255, 0, 255}},
      {{0, 255, 0, 255}, -390, {128, 255, 0, 255}},
      {{255, 0, 0, 255}, 1e300, rotateHueRGBA({255, 0, 0, 255}, std::fmod(1e300, 360))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rotateHueRGBA(c.in, c.deg), c.want) << c.deg;
  }
  // NaN and infinite angles give some colour without undefined behaviour.
  rotateHueRGBA({1, 2, 3, 4}, std::nan(""));
  rotateHueRGBA({1, 2, 3, 4}, INFINITY);
}

TEST(ResolveColor, HueOnlyWhenEnabledAndNonZero) {
  CrosshairConfig cfg = defaultConfig();
  EXPECT_EQ(resolveColor(cfg, 1), (Color{0, 180, 255, 255}));
  cfg.hue = 120;
  EXPECT_EQ(resolveColor(cfg, 1), (Color{0, 180, 255, 255}));
  cfg.enableHue = true;
  EXPECT_EQ(resolveColor(cfg, 0.5), (Color{255, 0, 180, 127}));
  cfg.hue = 0;
  EXPECT_EQ(resolveColor(cfg, 0.35), (Color{0, 180, 255, 89}));
}

}  // namespace
}  // namespace pinmark
