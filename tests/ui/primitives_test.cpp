// Raster primitives, colour arithmetic and icons: the exact coverage rules at their edges, and
// clipping of absurd geometry to the destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "ink_extent.h"
#include "render/pixels.h"
#include "ui/color_math.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/rounded_box_cache.h"
#include "ui_test_support.h"

namespace pinmark {
namespace {

using testing_support::countInked;
using testing_support::inkBox;

// Draws shapes, colours and icons into small in-memory pictures and checks the resulting pixels,
// mostly exact alpha values or whole byte arrays. The early tests pin single pixels worked out by
// hand from the coverage rules; later ones feed extreme geometry through a sub-view and check that
// no ink lands outside it. The shortcut tests run a drawing function and a plain per-pixel
// reference on equal backdrops and compare the bytes, so the ref helpers state the rule that a
// faster path has to reproduce. Where bytes are compared, a change of rounding, of blend order or
// of how often a pixel is blended counts as a failure.
constexpr Color kRed{255, 0, 0, 255};

// ---------------------------------------------------------------------------------------------
// Rounded rectangles

TEST(RoundedRect, RadiusZeroIsThePlainRectangle) {
  RgbaImage rounded(40, 30), plain(40, 30);
  fillRoundedRect(rounded.view(), 5, 4, 20, 12, 0, Color{10, 200, 30, 150});
  fillRectBlend(plain.view(), 5, 4, 20, 12, Color{10, 200, 30, 150});
  EXPECT_EQ(rounded.bytes(), plain.bytes());
}

TEST(RoundedRect, RadiusClampedToHalfTheBox) {
  // r 100 on 40 x 22: first half the width (20), then half the height (11): a pill.
  using RoundedOp = void (*)(const RgbaView&, int64_t, int64_t, int64_t, int64_t, int64_t, Color);
  for (const RoundedOp op : {RoundedOp{fillRoundedRect}, RoundedOp{strokeRoundedRect}}) {
    RgbaImage big(60, 40), eleven(60, 40);
    op(big.view(), 5, 6, 40, 22, 100, ColorAccent);
    op(eleven.view(), 5, 6, 40, 22, 11, ColorAccent);
    EXPECT_EQ(big.bytes(), eleven.bytes());
  }
  RgbaImage pill(60, 40);
  fillRoundedRect(pill.view(), 5, 6, 40, 22, 100, ColorAccent);
  EXPECT_EQ(pill.pixel(5, 6).a, 0);           // corner cut away
  EXPECT_EQ(pill.pixel(16, 6), ColorAccent);  // straight top edge from x + r
  // The left end: rows 16 and 17 are measured from the top centre (16, 17) and the bottom
  // centre (16, 16), both 11.05 away: alpha trunc(255 * 0.455) = 115, mirrored.
  EXPECT_EQ(pill.pixel(5, 16).a, 115);
  EXPECT_EQ(pill.pixel(5, 17).a, 115);
}

TEST(RoundedRect, CornerCoverageAndMirroredCentres) {
  RgbaImage img(40, 40);
  const Color c{0, 0, 0, 200};
  fillRoundedRect(img.view(), 0, 0, 20, 16, 4, c);
  // Top-left centre (4, 4): pixel (0, 0) is 5.66 away, coverage 4.5 - 5.66 < 0; pixel (1, 1)
  // is 4.24 away, coverage 0.26 -> alpha trunc(200 * 0.257) = 51.
  EXPECT_EQ(img.pixel(0, 0).a, 0);
  EXPECT_EQ(img.pixel(1, 1).a, 51);
  // The right corner's centre is (w - r - 1) = 15: pixel (18, 1) mirrors (1, 1).
  EXPECT_EQ(img.pixel(18, 1).a, 51);
  EXPECT_EQ(img.pixel(1, 14).a, 51);
  EXPECT_EQ(img.pixel(18, 14).a, 51);
  EXPECT_EQ(img.pixel(19, 15).a, 0);
  EXPECT_EQ(img.pixel(10, 8).a, 200);
}

TEST(RoundedRect, OutlineRadiusZeroIsASharpFrame) {
  RgbaImage img(20, 20);
  strokeRoundedRect(img.view(), 2, 3, 10, 8, 0, kRed);
  for (int64_t y = 0; y < 20; ++y) {
    for (int64_t x = 0; x < 20; ++x) {
      const bool inBox = x >= 2 && x < 12 && y >= 3 && y < 11;
      const bool edge = inBox && (x == 2 || x == 11 || y == 3 || y == 10);
      EXPECT_EQ(img.pixel(x, y).a, edge ? 255 : 0) << x << "," << y;
    }
  }
}

TEST(RoundedRect, OutlineCornerCoverage) {
  RgbaImage img(40, 40);
  strokeRoundedRect(img.view(), 0, 0, 20, 20, 4, Color{255, 255, 255, 255});
  // Centre (4, 4), ring at 3.5: pixel (0, 3) lies 4.12 away -> e 0.62 -> alpha 96; pixel
  // (1, 1) 4.24 away -> e 0.74 -> alpha 65; pixel (4, 4) at 0 -> nothing.
  EXPECT_EQ(img.pixel(0, 4).a, 255);  // the straight left edge starts at y + r
  EXPECT_EQ(img.pixel(0, 3).a, 96);
  EXPECT_EQ(img.pixel(1, 1).a, 65);
  EXPECT_EQ(img.pixel(4, 4).a, 0);
}

TEST(Primitives, AlphaZeroAndEmptyBoxesDrawNothing) {
  const Color clear{255, 255, 255, 0};
  const std::function<void(const RgbaView&)> ops[] = {
      [&](const RgbaView& v) { fillRoundedRect(v, 2, 2, 20, 20, 5, clear); },
      [&](const RgbaView& v) { strokeRoundedRect(v, 2, 2, 20, 20, 5, clear); },
      [&](const RgbaView& v) { fillCircleAA(v, 10, 10, 5, clear); },
      [&](const RgbaView& v) { strokeCircleAA(v, 10, 10, 5, 2, clear); },
      [&](const RgbaView& v) { strokeDashedCircle(v, 10, 10, 5, clear); },
      [&](const RgbaView& v) { fillRoundedRect(v, 2, 2, 0, 20, 5, kRed); },
      [&](const RgbaView& v) { strokeRoundedRect(v, 2, 2, 20, -3, 5, kRed); },
      [&](const RgbaView& v) { fillCircleAA(v, 10, 10, 0, kRed); },
      [&](const RgbaView& v) { strokeCircleAA(v, 10, 10, -2, 1, kRed); },
      [&](const RgbaView& v) { fillHGradientRect(v, 2, 2, 1, 10, kRed, kRed); },
      [&](const RgbaView& v) { fillVGradientRect(v, 2, 2, 10, 1, kRed, kRed); },
      [&](const RgbaView& v) { fillHGradientRoundedRect(v, 2, 2, 1, 10, 3, true, kRed, kRed); },
      [&](const RgbaView& v) { fillVGradientRoundedRect(v, 2, 2, 10, 1, 3, true, kRed, kRed); },
  };
  for (size_t i = 0; i < std::size(ops); ++i) {
    RgbaImage img(30, 30);
    ops[i](img.view());
    EXPECT_EQ(countInked(img), 0) << "operation " << i;
  }
}

// A panel's shadow left out where the opaque panel covers it gives the same picture as the whole
// shadow under the panel, over a background whose every pixel differs and at the view's edges.
TEST(RoundedRect, ShadowUnderAnOpaquePanelMatchesTheWholeShadow) {
  struct Case {
    Rect shadow, cover;
    int64_t r, coverR;
  };
  const Case cases[] = {
      {{13, 16, 50, 40}, {10, 10, 50, 40}, 12, 12},      // the menus' offset
      {{12, 14, 50, 40}, {10, 10, 50, 40}, 10, 10},      // a smaller one
      {{7, 4, 50, 40}, {10, 10, 50, 40}, 12, 12},        // a shadow up and to the left
      {{10, 10, 50, 40}, {10, 10, 50, 40}, 12, 0},       // a square panel
      {{10, 10, 50, 40}, {14, 14, 20, 5}, 8, 40},        // a pill smaller than its shadow
      {{-20, -30, 60, 50}, {-23, -36, 60, 50}, 12, 12},  // cut by the view's top-left
      {{40, 45, 40, 30}, {37, 39, 40, 30}, 12, 12},      // cut by the bottom-right
      {{10, 10, 50, 40}, {10, 10, 0, 40}, 12, 12},       // nothing to cover
  };
  const Color shade{0, 0, 0, 165}, panel{8, 11, 17, 255};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& k = cases[i];
    RgbaImage whole(70, 60);
    for (size_t b = 0; b < whole.bytes().size(); ++b)
      whole.bytes()[b] = static_cast<uint8_t>((b * 37 + b / 280 * 11) % 251);
    RgbaImage cut = whole;
    const RgbaView inner = whole.view().sub(Bounds{{2, 3}, {66, 57}});
    const RgbaView innerCut = cut.view().sub(Bounds{{2, 3}, {66, 57}});
    fillRoundedRect(inner, k.shadow.x, k.shadow.y, k.shadow.w, k.shadow.h, k.r, shade);
    fillShadowUnder(innerCut, k.shadow, k.r, shade, k.cover, k.coverR);
    for (const RgbaView& v : {inner, innerCut})
      fillRoundedRect(v, k.cover.x, k.cover.y, k.cover.w, k.cover.h, k.coverR, panel);
    EXPECT_EQ(whole.bytes(), cut.bytes()) << "case " << i;
  }
}

// ---------------------------------------------------------------------------------------------
// Circles and lines

TEST(Circles, DiscOnAnIntegerCentreIsSymmetric) {
  RgbaImage img(41, 41);
  fillCircleAA(img.view(), 20, 20, 7.3, Color{200, 100, 0, 255});
  for (int64_t y = 0; y < 41; ++y) {
    for (int64_t x = 0; x < 41; ++x) {
      ASSERT_EQ(img.pixel(x, y), img.pixel(40 - x, y)) << x << "," << y;
      ASSERT_EQ(img.pixel(x, y), img.pixel(y, x)) << x << "," << y;
    }
  }
  EXPECT_EQ(inkBox(img), (Rect{13, 13, 15, 15}));  // coverage > 0 up to 7.8 from the centre
}

TEST(Circles, TinyDiscCoversItsCentreAtNinetyPercent) {
  RgbaImage img(9, 9);
  fillCircleAA(img.view(), 4, 4, 0.4, Color{255, 255, 255, 255});
  EXPECT_EQ(img.pixel(4, 4), (Color{255, 255, 255, 229}));  // trunc(255 * 0.9)
  EXPECT_EQ(countInked(img), 1);
}

TEST(Circles, RingCoverageAcrossItsWidth) {
  RgbaImage img(40, 40);
  strokeCircleAA(img.view(), 20, 20, 10, 2, Color{255, 255, 255, 255});
  // half 1: coverage 1.5 - |d - 10|: full at d 10, half at d 9 and 11, none at 8 and 12.
  EXPECT_EQ(img.pixel(30, 20).a, 255);
  EXPECT_EQ(img.pixel(31, 20).a, 127);
  EXPECT_EQ(img.pixel(29, 20).a, 127);
  EXPECT_EQ(img.pixel(28, 20).a, 0);
  EXPECT_EQ(img.pixel(32, 20).a, 0);
  EXPECT_EQ(img.pixel(20, 20).a, 0);
}

TEST(Circles, DashedCircleWalksOnePixelOfArcPerStep) {
  // r 20: 125 steps; steps 0-5, 12-17, ... 120-124 are drawn.
  const double r = 20;
  RgbaImage img(60, 60);
  strokeDashedCircle(img.view(), 30, 30, r, kRed);
  auto at = [&](int i) {
    const double t = i / r;
    return img.pixel(30 + std::lround(r * std::cos(t)), 30 + std::lround(r * std::sin(t)));
  };
  for (int i : {0, 5, 12, 17, 60, 120, 124})
    EXPECT_EQ(at(i), kRed) << "step " << i;
  for (int i : {8, 9, 20, 33, 116})
    EXPECT_EQ(at(i).a, 0) << "step " << i;
  EXPECT_EQ(img.pixel(50, 30), kRed);  // step 0 at the rightmost point
  EXPECT_EQ(img.pixel(48, 39).a, 0);   // step 9 (clockwise, below the start) is a gap
  EXPECT_EQ(img.pixel(50, 29).a, 0);   // step 125 would land here: the walk ends first
}

TEST(Lines, PointToItselfBlendsOnePixelOnce) {
  RgbaImage img(10, 10);
  drawLineAA(img.view(), 4.4, 5.5, 4.4, 5.5, Color{255, 0, 0, 128});
  EXPECT_EQ(img.pixel(4, 6), (Color{255, 0, 0, 128}));  // 5.5 rounds away from zero
  EXPECT_EQ(countInked(img), 1);
}

TEST(Lines, DenseSamplesCoverEveryPixelBetweenTheEnds) {
  RgbaImage img(30, 30);
  drawLineAA(img.view(), 2, 3, 22, 13, kRed);
  for (int64_t x = 2; x <= 22; ++x) {
    bool hit = false;
    for (int64_t y = 0; y < 30; ++y)
      hit |= img.pixel(x, y) == kRed;
    EXPECT_TRUE(hit) << "column " << x;
  }
  EXPECT_EQ(inkBox(img), (Rect{2, 3, 21, 11}));
}

// ---------------------------------------------------------------------------------------------
// Gradients

TEST(Gradients, EndsAreExactlyTheGivenColours) {
  const Color a{10, 20, 30, 255}, b{250, 240, 230, 255};
  RgbaImage h(10, 10), v(10, 10);
  fillHGradientRect(h.view(), 3, 2, 2, 4, a, b);
  EXPECT_EQ(h.pixel(3, 2), a);
  EXPECT_EQ(h.pixel(4, 5), b);
  EXPECT_EQ(countInked(h), 8);
  fillVGradientRect(v.view(), 3, 2, 4, 2, a, b);
  EXPECT_EQ(v.pixel(3, 2), a);
  EXPECT_EQ(v.pixel(6, 3), b);
  EXPECT_EQ(countInked(v), 8);

  RgbaImage wide(120, 8);
  fillHGradientRect(wide.view(), 0, 0, 101, 8, a, b);
  EXPECT_EQ(wide.pixel(50, 4), lerpColor(a, b, 0.5));
  EXPECT_EQ(wide.pixel(100, 0), b);
}

TEST(Gradients, RoundedGradientsRoundTopAlwaysAndBottomOnRequest) {
  const Color a{255, 255, 255, 255};
  for (bool bottomRounded : {false, true}) {
    RgbaImage h(40, 40), v(40, 40);
    fillHGradientRoundedRect(h.view(), 0, 0, 30, 20, 6, bottomRounded, a, a);
    fillVGradientRoundedRect(v.view(), 0, 0, 30, 20, 6, bottomRounded, a, a);
    for (const RgbaImage* img : {&h, &v}) {
      EXPECT_EQ(img->pixel(0, 0).a, 0);
      EXPECT_EQ(img->pixel(29, 0).a, 0);
      EXPECT_EQ(img->pixel(0, 19).a, bottomRounded ? 0 : 255);
      EXPECT_EQ(img->pixel(29, 19).a, bottomRounded ? 0 : 255);
      EXPECT_EQ(img->pixel(15, 10).a, 255);
    }
    // Same coverage rule as the filled rounded rectangle.
    RgbaImage plain(40, 40);
    fillRoundedRect(plain.view(), 0, 0, 30, 20, 6, a);
    if (bottomRounded) {
      EXPECT_EQ(h.bytes(), plain.bytes());
      EXPECT_EQ(v.bytes(), plain.bytes());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Clipping and absurd input

TEST(Primitives, AbsurdGeometryStaysInsideTheView) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const std::function<void(const RgbaView&)> ops[] = {
      [](const RgbaView& v) { fillRoundedRect(v, kMin, kMin, kMax, kMax, kMax, kRed); },
      [](const RgbaView& v) { fillRoundedRect(v, -1000000, -5, 2000000, 40, 1000000000, kRed); },
      [](const RgbaView& v) { strokeRoundedRect(v, kMin / 2, 3, kMax, 20, -7, kRed); },
      [](const RgbaView& v) { strokeRoundedRect(v, 10, 10, kMax, kMax, kMax / 3, kRed); },
      [](const RgbaView& v) { fillCircleAA(v, 30, 20, 1e15, kRed); },
      [=](const RgbaView& v) { fillCircleAA(v, nan, 20, 5, kRed); },
      [=](const RgbaView& v) { fillCircleAA(v, 30, 20, inf, kRed); },
      [](const RgbaView& v) { strokeCircleAA(v, 30, 20, 1e12, 1e12, kRed); },
      [](const RgbaView& v) { strokeDashedCircle(v, 30, 20, 1e13, kRed); },
      [](const RgbaView& v) { strokeDashedCircle(v, -1e12, 20, 1e12 + 40, kRed); },
      [](const RgbaView& v) { drawLineAA(v, -1e15, -1e15, 1e15, 1e15, kRed); },
      [=](const RgbaView& v) { drawLineAA(v, 0, 0, inf, 5, kRed); },
      [](const RgbaView& v) { fillHGradientRect(v, kMin, 0, kMax, 50, kRed, ColorAccent); },
      [](const RgbaView& v) { fillVGradientRect(v, 0, kMin, 50, kMax, kRed, ColorAccent); },
      [](const RgbaView& v) {
        fillHGradientRoundedRect(v, -kMax, -kMax, kMax, kMax, kMax, true, kRed, kRed);
      },
      [](const RgbaView& v) {
        fillVGradientRoundedRect(v, kMax - 10, kMax - 10, kMax, kMax, 99, true, kRed, kRed);
      },
  };
  for (size_t i = 0; i < std::size(ops); ++i) {
    RgbaImage img(100, 60);
    const RgbaView inner = img.view().sub(Bounds{{20, 10}, {80, 50}});
    ops[i](inner);
    const Rect box = inkBox(img);
    if (box.w == 0) continue;
    EXPECT_GE(box.x, 20) << "operation " << i;
    EXPECT_GE(box.y, 10) << "operation " << i;
    EXPECT_LE(box.x + box.w, 80) << "operation " << i;
    EXPECT_LE(box.y + box.h, 50) << "operation " << i;
  }
}

TEST(Primitives, HugeDashedCircleCrossingTheViewMatchesTheFullWalk) {
  // A circle whose centre lies far outside: only the arc through the view is walked, and it
  // must draw the same pixels as walking every step.
  const double cx = -3000.25, cy = 27.5, r = 3040.6;
  RgbaImage clipped(64, 64), full(64, 64);
  strokeDashedCircle(clipped.view(), cx, cy, r, kRed);
  const int64_t n = static_cast<int64_t>(2 * std::numbers::pi * r);
  for (int64_t i = 0; i < n; ++i) {
    if ((i / 6) % 2 == 1) continue;
    const double t = static_cast<double>(i) / r;
    blendPixel(full.view(), std::llround(cx + r * std::cos(t)), std::llround(cy + r * std::sin(t)),
               kRed);
  }
  EXPECT_GT(countInked(full), 0);
  EXPECT_EQ(clipped.bytes(), full.bytes());
}

// ---------------------------------------------------------------------------------------------
// Shortcuts against the definitions: the corner and circle shortcuts (looked-up distances,
// skipped pixels, runs filled at once) must give the bytes of evaluating every pixel.

double refDist(double dx, double dy) {
  // The reference tests compare bytes, so the form of this expression matters: std::hypot may
  // differ in the last bit, and truncation can turn that into a different alpha.
  return std::sqrt(dx * dx + dy * dy);
}

// Limits the radius to half of each side with integer division: 100 on 40 x 22 becomes 20, then
// 11. A negative radius passes through unchanged, so callers that can receive one deal with it
// themselves.
int64_t refRadius(int64_t w, int64_t h, int64_t r) {
  if (r > w / 2) r = w / 2;
  if (r > h / 2) r = h / 2;
  return r;
}

void blendCovered(const RgbaView& v, int64_t px, int64_t py, Color c, double coverage) {
  if (coverage > 0) blendPixel(v, px, py, scaleAlpha(c, coverage));
}

// The centre of the corner a pixel lies in along one axis (whole coordinates), or none.
bool cornerCentre(int64_t p, int64_t start, int64_t size, int64_t r, int64_t& centre) {
  // For start 0, size 20 and r 4, positions 0 to 3 belong to centre 4, positions 16 to 19 to
  // centre 15, and those between to none. The two ranges cannot overlap as long as r is at most
  // half the size, so r must be clamped before the call.
  if (p < start + r) {
    centre = start + r;
    return true;
  }
  if (p >= start + size - r) {
    centre = start + size - r - 1;
    return true;
  }
  // The centre is left unset here, so callers may use it only after a true result.
  return false;
}

void refFillRounded(const RgbaView& v, int64_t x, int64_t y, int64_t w, int64_t h, int64_t r,
                    Color c) {
  if (w <= 0 || h <= 0 || c.a == 0) return;
  r = r < 1 ? 0 : refRadius(w, h, r);
  for (int64_t py = y; py < y + h; ++py) {
    for (int64_t px = x; px < x + w; ++px) {
      int64_t cx = 0, cy = 0;
      if (r > 0 && cornerCentre(px, x, w, r, cx) && cornerCentre(py, y, h, r, cy)) {
        blendCovered(v, px, py, c,
                     static_cast<double>(r) + 0.5 -
                         refDist(static_cast<double>(px - cx), static_cast<double>(py - cy)));
      } else {
        blendPixel(v, px, py, c);
      }
    }
  }
}

void refStrokeRounded(const RgbaView& v, int64_t x, int64_t y, int64_t w, int64_t h, int64_t r,
                      Color c) {
  if (w <= 0 || h <= 0 || c.a == 0) return;
  r = refRadius(w, h, std::max<int64_t>(r, 0));
  for (int64_t px = x + r; px < x + w - r; ++px) {
    blendPixel(v, px, y, c);
    blendPixel(v, px, y + h - 1, c);
  }
  for (int64_t py = y + r; py < y + h - r; ++py) {
    blendPixel(v, x, py, c);
    blendPixel(v, x + w - 1, py, c);
  }
  if (r < 1) return;
  for (int64_t py = y; py < y + h; ++py) {
    for (int64_t px = x; px < x + w; ++px) {
      int64_t cx = 0, cy = 0;
      if (!cornerCentre(px, x, w, r, cx) || !cornerCentre(py, y, h, r, cy)) continue;
      const double e = std::fabs(
          refDist(static_cast<double>(px - cx), static_cast<double>(py - cy)) - (r - 0.5));
      if (e < 1) blendCovered(v, px, py, c, 1 - e);
    }
  }
}

// Every pixel of the view with its coverage from the distance to (cx, cy).
template <class Coverage>
void refCircle(const RgbaView& v, double cx, double cy, Color c, Coverage coverage) {
  for (int64_t py = v.bounds.min.y; py < v.bounds.max.y; ++py) {
    for (int64_t px = v.bounds.min.x; px < v.bounds.max.x; ++px)
      blendCovered(v, px, py, c,
                   coverage(refDist(static_cast<double>(px) - cx, static_cast<double>(py) - cy)));
  }
}

// A backdrop with an opaque band, a translucent band and transparent pixels.
RgbaImage backdrop() {
  RgbaImage img(90, 70);
  fillRectBlend(img.view(), 0, 0, 90, 30, Color{20, 25, 30, 255});
  fillRectBlend(img.view(), 0, 40, 90, 20, Color{200, 100, 50, 90});
  return img;
}

// Views onto the backdrop: the whole picture and a clipped part whose Min is not zero.
const Bounds kViews[] = {{{0, 0}, {90, 70}}, {{7, 5}, {61, 48}}};
// The faint ink's outermost corner pixels scale its alpha to zero, which leaves them as they
// are.
const Color kInks[] = {{255, 255, 255, 255}, {10, 200, 120, 140}, {90, 30, 200, 3}};

TEST(Shortcuts, RoundedRectanglesMatchTheirDefinition) {
  struct Box {
    int64_t x, y, w, h;
  };
  const Box boxes[] = {{3, 2, 40, 22},   {-6, -4, 33, 31}, {20, 15, 69, 54},
                       {50, 30, 1, 9},   {10, 40, 75, 3},  {0, 0, 90, 70},
                       {60, 50, 35, 25}, {4, 44, 17, 28},  {-20, 20, 25, 9}};
  const int64_t radii[] = {0, 1, 4, 8, 11, 35, 64, 65};
  for (const Bounds& view : kViews) {
    for (const Box& b : boxes) {
      for (int64_t r : radii) {
        for (const Color c : kInks) {
          for (bool stroke : {false, true}) {
            RgbaImage fast = backdrop(), slow = backdrop();
            if (stroke) {
              strokeRoundedRect(fast.view().sub(view), b.x, b.y, b.w, b.h, r, c);
              refStrokeRounded(slow.view().sub(view), b.x, b.y, b.w, b.h, r, c);
            } else {
              fillRoundedRect(fast.view().sub(view), b.x, b.y, b.w, b.h, r, c);
              refFillRounded(slow.view().sub(view), b.x, b.y, b.w, b.h, r, c);
            }
            ASSERT_EQ(fast.bytes(), slow.bytes())
                << (stroke ? "stroke " : "fill ") << b.x << "," << b.y << " " << b.w << "x" << b.h
                << " r " << r << " alpha " << int(c.a) << " view " << view.min.x;
          }
        }
      }
    }
  }
}

// fillRectAround leaves exactly the holes' pixels as they were and blends every other pixel of
// the box once, as one fill of the box would.
TEST(Shortcuts, FillAroundHolesSkipsExactlyTheHoles) {
  struct Case {
    const char* what;
    Rect box;
    std::vector<Rect> holes;
  };
  std::vector<Rect> tooMany;
  for (int64_t i = 0; i < static_cast<int64_t>(kMaxFillHoles) + 1; ++i)
    tooMany.push_back(Rect{2 + 9 * i, 3, 4, 4});
  const Case cases[] = {
      {"side by side", {0, 0, 90, 70}, {{5, 10, 30, 50}, {40, 10, 45, 55}}},
      {"overlapping", {3, 2, 80, 60}, {{10, 10, 30, 30}, {20, 20, 30, 30}, {15, 5, 5, 60}}},
      {"touching and inside one another",
       {0, 0, 90, 70},
       {{10, 10, 20, 20}, {30, 10, 20, 20}, {12, 12, 4, 4}}},
      {"beyond the box", {10, 10, 50, 40}, {{-5, -5, 30, 20}, {40, 30, 100, 100}}},
      {"empty holes", {10, 10, 50, 40}, {{20, 20, 0, 10}, {20, 20, 10, -3}}},
      {"a solid rounded card",
       {0, 0, 90, 70},
       {roundedRectSolidParts(Rect{8, 6, 60, 50}, 16)[0],
        roundedRectSolidParts(Rect{8, 6, 60, 50}, 16)[1]}},
      {"more holes than kept", {0, 0, 90, 70}, tooMany},
  };
  for (const Bounds& view : kViews) {
    for (const Case& k : cases) {
      for (const Color c : kInks) {
        const RgbaImage before = backdrop();
        RgbaImage around = backdrop(), whole = backdrop();
        fillRectAround(around.view().sub(view), k.box, c, k.holes);
        fillRectBlend(whole.view().sub(view), k.box, c);
        const bool skips = k.holes.size() <= kMaxFillHoles;
        for (int64_t y = 0; y < before.height(); ++y) {
          for (int64_t x = 0; x < before.width(); ++x) {
            const bool inHole = std::any_of(k.holes.begin(), k.holes.end(), [&](const Rect& r) {
              return x >= r.x && x < r.right() && y >= r.y && y < r.bottom();
            });
            const Color want = skips && inHole ? before.pixel(x, y) : whole.pixel(x, y);
            ASSERT_EQ(around.pixel(x, y), want) << k.what << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

// A panel over its shadow in one pass: the bytes of the two fills one after the other, with
// holes inside both boxes, holes reaching out of them (the two fills as before), no holes, and
// colours whose first fill leaves opaque pixels translucent or whose second is opaque.
TEST(Shortcuts, PanelOverItsShadowMatchesTheTwoFills) {
  struct Case {
    const char* what;
    Rect lower, upper;
    std::vector<Rect> holes;
  };
  const Case cases[] = {
      {"offset shadow, holes inside",
       {13, 11, 70, 55},
       {10, 8, 70, 55},
       {{20, 25, 40, 12}, {20, 40, 40, 8}}},
      {"no holes", {13, 11, 70, 55}, {10, 8, 70, 55}, {}},
      {"a hole out of the boxes", {13, 11, 70, 55}, {10, 8, 70, 55}, {{0, 20, 30, 10}}},
      {"boxes apart", {0, 0, 30, 30}, {50, 40, 30, 25}, {}},
      {"clipped by the picture", {-10, 40, 80, 50}, {-13, 37, 80, 50}, {{0, 50, 20, 10}}},
  };
  const Color pairs[][2] = {{{0, 0, 0, 95}, {11, 14, 22, 252}},
                            {{200, 40, 40, 120}, {10, 200, 120, 140}},
                            {{0, 0, 0, 95}, {11, 14, 22, 255}},
                            {{255, 255, 255, 255}, {0, 0, 0, 3}}};
  for (const Bounds& view : kViews) {
    for (const Case& k : cases) {
      for (const auto& colours : pairs) {
        RgbaImage once = backdrop(), twice = backdrop();
        fillRoundedRectPairAround(once.view().sub(view), k.lower, 12, colours[0], k.upper, 12,
                                  colours[1], k.holes);
        fillRoundedRectAround(twice.view().sub(view), k.lower, 12, colours[0], k.holes);
        fillRoundedRectAround(twice.view().sub(view), k.upper, 12, colours[1], k.holes);
        ASSERT_EQ(once.bytes(), twice.bytes())
            << k.what << " alphas " << int(colours[0].a) << "/" << int(colours[1].a);
      }
    }
  }
}

// An opaque rounded fill paints every pixel of its solid parts, whatever lay beneath.
TEST(Shortcuts, SolidPartsOfARoundedFillArePaintedOpaque) {
  for (const int64_t r : {0, 1, 7, 16, 40}) {
    const Rect box{5, 4, 70, 50};
    RgbaImage img = backdrop();
    fillRoundedRect(img.view(), box, r, kRed);
    for (const Rect& part : roundedRectSolidParts(box, r)) {
      for (int64_t y = part.y; y < part.bottom(); ++y) {
        for (int64_t x = part.x; x < part.right(); ++x)
          ASSERT_EQ(img.pixel(x, y), kRed) << "r " << r << " at " << x << "," << y;
      }
    }
  }
}

// A filled and outlined box over a plain background is copied from its kept picture: the bytes
// must be those of drawing it, for every size, radius, colour and background value, the second
// time as the first, and also where the background is not plain or the box not wholly inside.
TEST(Shortcuts, KeptRoundedBoxesMatchDrawingThem) {
  const Rect boxes[] = {
      {10, 8, 60, 24}, {3, 4, 17, 9}, {0, 0, 90, 70}, {70, 60, 30, 20}, {12, 35, 40, 10}};
  const int64_t radii[] = {0, 7, 12, 40, 80};
  const Color under[] = {{9, 12, 19, 255}, {200, 100, 50, 90}, {0, 0, 0, 0}};
  const Color fills[] = {withAlpha(ColorAccent, 38), ColorCapsuleBg};
  const Color outlines[] = {withAlpha(ColorAccent, 125), ColorBorderMed};
  for (int pass = 0; pass < 2; ++pass) {
    for (const Rect& box : boxes) {
      for (const int64_t r : radii) {
        for (const Color bg : under) {
          for (size_t k = 0; k < std::size(fills); ++k) {
            // A plain background, and the backdrop with its bands (not plain under most boxes).
            for (bool plain : {true, false}) {
              RgbaImage kept = backdrop(), drawn = backdrop();
              if (plain) {
                clearRect(kept.view(), 0, 0, 90, 70);
                clearRect(drawn.view(), 0, 0, 90, 70);
                fillRectBlend(kept.view(), 0, 0, 90, 70, bg);
                fillRectBlend(drawn.view(), 0, 0, 90, 70, bg);
              }
              fillAndStrokeRoundedRect(kept.view(), box, r, fills[k], outlines[k]);
              fillRoundedRect(drawn.view(), box, r, fills[k]);
              strokeRoundedRect(drawn.view(), box, r, outlines[k]);
              ASSERT_EQ(kept.bytes(), drawn.bytes())
                  << box.x << "," << box.y << " " << box.w << "x" << box.h << " r " << r
                  << " under " << int(bg.r) << " plain " << plain << " pass " << pass;
            }
          }
        }
      }
    }
  }
  // The same box over two different plain colours in turn keeps both apart.
  for (const Color bg : {Color{9, 12, 19, 255}, Color{30, 40, 50, 255}, Color{9, 12, 19, 255}}) {
    RgbaImage kept(40, 30), drawn(40, 30);
    fillRectBlend(kept.view(), 0, 0, 40, 30, bg);
    fillRectBlend(drawn.view(), 0, 0, 40, 30, bg);
    fillAndStrokeRoundedRect(kept.view(), Rect{5, 5, 30, 20}, 7, fills[0], outlines[0]);
    fillRoundedRect(drawn.view(), Rect{5, 5, 30, 20}, 7, fills[0]);
    strokeRoundedRect(drawn.view(), Rect{5, 5, 30, 20}, 7, outlines[0]);
    ASSERT_EQ(kept.bytes(), drawn.bytes()) << int(bg.r);
  }
}

TEST(Shortcuts, GradientRoundedRectanglesMatchTheirDefinition) {
  const Color a{255, 0, 0, 255}, b{0, 0, 255, 60};
  for (const Bounds& view : kViews) {
    for (int64_t r : {0, 3, 9, 20, 64, 70}) {
      for (bool bottomRounded : {false, true}) {
        for (bool vertical : {false, true}) {
          const int64_t x = 5, y = 4, w = 71, h = 51;
          RgbaImage fast = backdrop(), slow = backdrop();
          const RgbaView fv = fast.view().sub(view), sv = slow.view().sub(view);
          if (vertical) {
            fillVGradientRoundedRect(fv, x, y, w, h, r, bottomRounded, a, b);
          } else {
            fillHGradientRoundedRect(fv, x, y, w, h, r, bottomRounded, a, b);
          }
          const int64_t rr = refRadius(w, h, r);
          for (int64_t py = 0; py < h; ++py) {
            for (int64_t px = 0; px < w; ++px) {
              const Color col = vertical ? lerpColor(a, b, static_cast<double>(py) / (h - 1))
                                         : lerpColor(a, b, static_cast<double>(px) / (w - 1));
              const bool band = py < rr || (bottomRounded && py >= h - rr);
              int64_t cx = 0, cy = 0;
              if (band && cornerCentre(px, 0, w, rr, cx) && cornerCentre(py, 0, h, rr, cy)) {
                blendCovered(
                    sv, x + px, y + py, col,
                    static_cast<double>(rr) + 0.5 -
                        refDist(static_cast<double>(px - cx), static_cast<double>(py - cy)));
              } else {
                blendPixel(sv, x + px, y + py, col);
              }
            }
          }
          ASSERT_EQ(fast.bytes(), slow.bytes())
              << "r " << r << " bottom " << bottomRounded << " vertical " << vertical;
        }
      }
    }
  }
}

TEST(Shortcuts, CirclesMatchTheirDefinition) {
  // Whole-pixel centres (drawn from cached profiles) and centres between pixels; radii whose
  // reach lies on both sides of the profiles' limit.
  const double centres[][2] = {{30.5, 20.25}, {8.25, 62.5}, {-3, 35.5}, {88.75, 1},
                               {30, 20},      {-3, 35},     {88, 69},   {45, -40}};
  const double radii[] = {0.4, 1, 5.5, 9, 10.5, 15, 40, 62, 64};
  const double widths[] = {1, 1.2, 2, 30};
  for (const Bounds& view : kViews) {
    for (const auto& ctr : centres) {
      for (double r : radii) {
        const Color c = kInks[static_cast<size_t>(r) % std::size(kInks)];
        RgbaImage fast = backdrop(), slow = backdrop();
        fillCircleAA(fast.view().sub(view), ctr[0], ctr[1], r, c);
        refCircle(slow.view().sub(view), ctr[0], ctr[1], c, [&](double d) { return r + 0.5 - d; });
        ASSERT_EQ(fast.bytes(), slow.bytes()) << "disc " << ctr[0] << "," << ctr[1] << " r " << r;
        for (double t : widths) {
          RgbaImage ringFast = backdrop(), ringSlow = backdrop();
          strokeCircleAA(ringFast.view().sub(view), ctr[0], ctr[1], r, t, c);
          refCircle(ringSlow.view().sub(view), ctr[0], ctr[1], c,
                    [&](double d) { return t / 2 + 0.5 - std::fabs(d - r); });
          ASSERT_EQ(ringFast.bytes(), ringSlow.bytes())
              << "ring " << ctr[0] << "," << ctr[1] << " r " << r << " width " << t;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Colour

// More circle sizes than the profile cache keeps, drawn twice over: a profile evicted and
// rebuilt, or one found again, must give the pixels of its own size and no other's.
TEST(Shortcuts, CircleProfilesOfManySizesStayApart) {
  const Color c = kInks[1];
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 40; ++k) {
      const double r = 2 + 0.5 * k, t = 1 + 0.25 * (k % 3);
      RgbaImage disc = backdrop(), discRef = backdrop(), ring = backdrop(), ringRef = backdrop();
      fillCircleAA(disc.view(), 45, 35, r, c);
      refCircle(discRef.view(), 45, 35, c, [&](double d) { return r + 0.5 - d; });
      strokeCircleAA(ring.view(), 45, 35, r, t, c);
      refCircle(ringRef.view(), 45, 35, c,
                [&](double d) { return t / 2 + 0.5 - std::fabs(d - r); });
      ASSERT_EQ(disc.bytes(), discRef.bytes()) << "disc r " << r << " pass " << pass;
      ASSERT_EQ(ring.bytes(), ringRef.bytes()) << "ring r " << r << " pass " << pass;
    }
  }
}

TEST(ColorMath, LerpTruncatesAndStaysInRange) {
  const Color a{0, 100, 255, 255}, b{255, 0, 0, 0};
  EXPECT_EQ(lerpColor(a, b, 0), a);
  EXPECT_EQ(lerpColor(a, b, 1), b);
  // 127.5 is cut to 127 in three channels, including alpha, which is mixed like the colours.
  EXPECT_EQ(lerpColor(a, b, 0.5), (Color{127, 50, 127, 127}));
  EXPECT_EQ(lerpColor(a, b, 2), (Color{255, 0, 0, 0}));  // held at the byte range
  // Going past either end extends the line before clamping: green becomes 100 + 100 = 200, while
  // blue and alpha would reach 510 and stop at 255.
  EXPECT_EQ(lerpColor(a, b, -1), (Color{0, 200, 255, 255}));
}

TEST(ColorMath, HsvToRgb) {
  struct Case {
    double h, s, v;
    Color want;
  };
  // Hues wrap in both directions, so -120 equals 240 and 750 equals 30. Channels are rounded and
  // not truncated here: 0.5 * 255 = 127.5 gives 128. The last case goes outside the range of
  // saturation and value and must still end in black.
  const Case cases[] = {
      {0, 1, 1, {255, 0, 0, 255}},          {-120, 1, 1, {0, 0, 255, 255}},
      {240, 1, 1, {0, 0, 255, 255}},        {200, 0, 0.5, {128, 128, 128, 255}},
      {120, 1, 1, {0, 255, 0, 255}},        {60, 1, 1, {255, 255, 0, 255}},
      {720 + 30, 1, 1, {255, 128, 0, 255}}, {300, 2, -1, {0, 0, 0, 255}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hsvToRGB(c.h, c.s, c.v), c.want) << c.h << " " << c.s << " " << c.v;
}

TEST(ColorMath, RgbToHsvAndRoundTrips) {
  const Hsv accent = rgbToHSV(ColorAccent);
  EXPECT_NEAR(accent.h, 198.4, 0.05);
  EXPECT_NEAR(accent.s, 0.774, 0.0005);
  EXPECT_NEAR(accent.v, 0.973, 0.0005);
  const Hsv grey = rgbToHSV(Color{77, 77, 77, 10});
  EXPECT_EQ(grey.h, 0);
  EXPECT_EQ(grey.s, 0);
  EXPECT_NEAR(grey.v, 77 / 255.0, 1e-12);
  const Hsv black = rgbToHSV(Color{0, 0, 0, 255});
  EXPECT_EQ(black.h, 0);
  EXPECT_EQ(black.s, 0);
  EXPECT_EQ(black.v, 0);
  EXPECT_NEAR(rgbToHSV(Color{255, 0, 128, 255}).h, 329.88, 0.01);  // negative remainder wrapped
  for (const NamedColor& n : kPalette) {
    const Hsv hsv = rgbToHSV(n.color);
    const Color back = hsvToRGB(hsv.h, hsv.s, hsv.v);
    EXPECT_EQ(back, (Color{n.color.r, n.color.g, n.color.b, 255})) << n.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Icons

TEST(Icons, ChevronIsSevenByFourEitherWay) {
  for (bool up : {true, false}) {
    RgbaImage img(20, 20);
    drawChevronIcon(img.view(), 10, 10, up, ColorText);
    // Ends at cy -/+ 1.5 round away from zero to rows 9 and 12.
    EXPECT_EQ(inkBox(img), (Rect{7, 9, 7, 4})) << up;
  }
  RgbaImage up(20, 20);
  drawChevronIcon(up.view(), 10, 10, true, ColorText);
  EXPECT_EQ(up.pixel(10, 9), ColorText);  // the tip on top
  EXPECT_EQ(up.pixel(7, 12), ColorText);  // the ends below
  EXPECT_EQ(up.pixel(10, 12).a, 0);
}

TEST(Icons, GoogleRingWidthAndOpening) {
  RgbaImage img(40, 40);
  drawGoogleLogo(img.view(), 20, 20);
  // Along the left axis (yellow): coverage > 0 for 5.2 < d < 8.8, full from 6.2 to 7.8.
  EXPECT_EQ(img.pixel(20 - 5, 20).a, 0);
  EXPECT_EQ(img.pixel(20 - 6, 20), (Color{251, 188, 5, 204}));  // 1.8 - 1 = 0.8
  EXPECT_EQ(img.pixel(20 - 7, 20), (Color{251, 188, 5, 255}));
  EXPECT_EQ(img.pixel(20 - 8, 20), (Color{251, 188, 5, 204}));
  EXPECT_EQ(img.pixel(20 - 9, 20).a, 0);
  EXPECT_EQ(img.pixel(20, 27), (Color{52, 168, 83, 255}));   // 90 degrees: green
  EXPECT_EQ(img.pixel(20, 13), (Color{234, 67, 53, 255}));   // 270 degrees: red
  EXPECT_EQ(img.pixel(27, 17).a, 0);                         // 337 degrees: the opening
  EXPECT_EQ(img.pixel(25, 15), (Color{234, 67, 53, 255}));   // exactly 315: still red
  EXPECT_EQ(img.pixel(15, 25), (Color{52, 168, 83, 255}));   // exactly 135: green
  EXPECT_EQ(img.pixel(27, 20), (Color{66, 133, 244, 255}));  // the bar over the ring's right
}

TEST(Icons, TranslucentColourBlendsCrossingsTwice) {
  RgbaImage img(20, 20);
  drawShareIcon(img.view(), 10, 10, Color{255, 255, 255, 128});
  // The two arrow-head lines start at the shaft's top pixel, which the shaft bar also covers.
  EXPECT_GT(img.pixel(10, 5).a, 128);
  EXPECT_EQ(img.pixel(10, 8).a, 128);  // the shaft alone
}

}  // namespace
}  // namespace pinmark
