// Rotation of a finished crosshair and hue rotation of its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

struct Extent {
  int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;  // inclusive
  bool empty() const { return x0 > x1; }
};

Extent visible(const RgbaImage& img) {
  Extent e;
  for (int64_t y = 0; y < img.height(); ++y) {
    for (int64_t x = 0; x < img.width(); ++x) {
      if (img.pixel(x, y).A == 0) continue;
      e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x);
      e.y0 = std::min(e.y0, y), e.y1 = std::max(e.y1, y);
    }
  }
  return e;
}

TEST(BlitRotated, QuarterTurnsMoveARightArmDownOrUp) {
  RgbaImage src(256, 256);
  FillRectBlend(src.view(), 140, 126, 30, 4, {255, 255, 255, 255});  // right arm only
  struct Case {
    double deg;
    Extent want;
  };
  // Each arm pixel lands within a pixel of the quarter-turned position; bilinear sampling may
  // add one faint row or column at the edges.
  const Case cases[] = {
      {90, {124, 138, 131, 171}},  // down
      {-90, {124, 84, 131, 117}},  // up
      {270, {124, 84, 131, 117}},  // up
      {180, {84, 124, 117, 131}},  // left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deg);
    RgbaImage dst(256, 256);
    blitRotated(dst.view(), src, 128, 128, c.deg);
    const Extent e = visible(dst);
    ASSERT_FALSE(e.empty());
    EXPECT_GE(e.x0, c.want.x0);
    EXPECT_LE(e.x1, c.want.x1);
    EXPECT_GE(e.y0, c.want.y0);
    EXPECT_LE(e.y1, c.want.y1);
    // The middle of the arm is solid white.
    const int64_t mx = (c.want.x0 + c.want.x1) / 2, my = (c.want.y0 + c.want.y1) / 2;
    EXPECT_EQ(dst.pixel(mx, my), (Color{255, 255, 255, 255}));
  }
}

TEST(BlitRotated, ClipsToTheDestinationAndItsHalfSize) {
  RgbaImage src(256, 256);
  FillRectBlend(src.view(), 0, 0, 256, 256, {10, 20, 30, 255});
  RgbaImage dst(600, 600);
  blitRotated(dst.view(), src, 300, 300, 45);
  const Extent e = visible(dst);
  EXPECT_EQ(e.x0, 300 - 128);
  EXPECT_EQ(e.x1, 300 + 127);
  RgbaImage small(10, 10);
  blitRotated(small.view(), src, -120, 5, 10);  // only a sliver overlaps
  EXPECT_FALSE(visible(small).empty());
  blitRotated(small.view(), src, -200, 5, 10);  // nothing overlaps
}

TEST(DrawCrosshair, WholeTurnsTakeTheStraightPath) {
  // Arms longer than the rotation buffer's half: the straight path draws them whole, the
  // rotation path would cut them 128 pixels from the centre.
  CrosshairConfig cfg = DefaultConfig();
  cfg.InnerHorizLength = 200;
  cfg.InnerVertLength = 200;
  CrosshairRenderer r("");
  RgbaImage straight(600, 600);
  r.DrawCrosshair(straight.view(), cfg, 300, 300, 1);
  EXPECT_EQ(straight.pixel(300, 300 + 4 + 190).A, 255);
  for (double rot : {360.0, 720.0, -360.0, -0.0}) {
    cfg.Rotation = rot;
    RgbaImage img(600, 600);
    r.DrawCrosshair(img.view(), cfg, 300, 300, 1);
    EXPECT_EQ(img.bytes(), straight.bytes()) << rot;
  }
  cfg.Rotation = 45;
  RgbaImage turned(600, 600);
  r.DrawCrosshair(turned.view(), cfg, 300, 300, 1);
  const Extent e = visible(turned);
  EXPECT_GE(e.x0, 300 - 128);
  EXPECT_LE(e.x1, 300 + 127);
  // A diagonal arm: the line's centre 60 pixels down the right arm now lies down-right.
  EXPECT_GT(turned.pixel(300 + 42, 300 + 42).A, 0);
  EXPECT_EQ(turned.pixel(300 + 60, 300).A, 0);
}

TEST(RotateHue, Table) {
  struct Case {
    Color in;
    double deg;
    Color want;
  };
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
  CrosshairConfig cfg = DefaultConfig();
  EXPECT_EQ(resolveColor(cfg, 1), (Color{0, 180, 255, 255}));
  cfg.Hue = 120;
  EXPECT_EQ(resolveColor(cfg, 1), (Color{0, 180, 255, 255}));
  cfg.EnableHue = true;
  EXPECT_EQ(resolveColor(cfg, 0.5), (Color{255, 0, 180, 127}));
  cfg.Hue = 0;
  EXPECT_EQ(resolveColor(cfg, 0.35), (Color{0, 180, 255, 89}));
}

}  // namespace
}  // namespace pinmark
