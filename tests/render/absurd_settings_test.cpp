// Settings from strangers: extreme numbers finish quickly, touch only the destination and
// never reach undefined behaviour (run under the sanitizers too).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

// The two ends of int64_t make plain arithmetic overflow: adding to kMax, subtracting from kMin,
// or negating kMin, which has no positive counterpart.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sixteen changes, eight scales and four centres give 512 draws. A loop that ran over the
// unclipped length of a line or image would not finish, so completing at all is part of the check.
TEST(AbsurdSettings, FinishWithinTheDestination) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the limits they use
    // are namespace constants.
    void (*change)(CrosshairConfig&);
  };
  const Case cases[] = {
      {"huge lengths",
       [](CrosshairConfig& c) {
         c.InnerHorizLength = kMax, c.InnerVertLength = kMax, c.OuterShow = true;
         c.OuterHorizLength = kMax, c.OuterVertLength = kMax;
       }},
      {"huge offsets", [](CrosshairConfig& c) { c.InnerOffset = kMax, c.OuterOffset = kMax; }},
      {"huge thickness",
       [](CrosshairConfig& c) { c.InnerThickness = kMax, c.OuterThickness = kMax; }},
      {"huge outline", [](CrosshairConfig& c) { c.OutlineThickness = kMax; }},
      {"minimum values",
       [](CrosshairConfig& c) {
         c.InnerThickness = kMin, c.InnerOffset = kMin, c.InnerHorizLength = kMin;
         c.OutlineThickness = kMin, c.DotSize = kMin, c.Hue = kMin, c.EnableHue = true;
       }},
      {"huge dot", [](CrosshairConfig& c) { c.CenterDot = true, c.DotSize = kMax; }},
      {"huge hue", [](CrosshairConfig& c) { c.EnableHue = true, c.Hue = kMax; }},
      {"huge rotation", [](CrosshairConfig& c) { c.Rotation = 1e308; }},
      {"infinite rotation", [](CrosshairConfig& c) { c.Rotation = kInf; }},
      {"NaN rotation", [](CrosshairConfig& c) { c.Rotation = kNaN; }},
      {"NaN opacities",
       [](CrosshairConfig& c) {
         c.Opacity = kNaN, c.InnerOpacity = kNaN, c.OutlineOpacity = kNaN;
       }},
      {"NaN line opacities",
       [](CrosshairConfig& c) {
         // Unlike the case above, the overall Opacity stays ordinary here and the outer lines are
         // shown, so NaN arrives through the opacities of the separate parts.
         c.InnerOpacity = kNaN, c.OuterOpacity = kNaN, c.OutlineOpacity = kNaN, c.OuterShow = true;
       }},
      {"infinite opacities",
       [](CrosshairConfig& c) {
         c.Opacity = kInf, c.InnerOpacity = -kInf, c.OutlineOpacity = kInf;
       }},
      {"huge image", [](CrosshairConfig& c) { c.CustomLines = false, c.Size = kMax; }},
      {"huge rotated image",
       [](CrosshairConfig& c) { c.CustomLines = false, c.Size = kMax, c.Rotation = 33; }},
      {"minimum image size", [](CrosshairConfig& c) { c.CustomLines = false, c.Size = kMin; }},
  };
  // Scale multiplies lengths that may already be extreme, so a product can be infinite or NaN (0
  // times infinity) before it is turned back into an integer.
  const double scales[] = {1, 1e300, -1e300, kInf, -kInf, kNaN, 0, -1};
  // The first centre lies inside the view, the next two sit at opposite ends of the range on each
  // axis, and the last is just left of the view but within its rows.
  const std::pair<int64_t, int64_t> centres[] = {{32, 32}, {kMax, kMin}, {kMin, kMax}, {-5, 70}};
  CrosshairRenderer r(PINMARK_ASSETS_DIR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new default, so one case's extreme values do not leak into the next.
    CrosshairConfig cfg = DefaultConfig();
    c.change(cfg);
    for (double scale : scales) {
      for (auto [cx, cy] : centres) {
        // The picture sits inside a larger buffer: nothing outside the view may change.
        RgbaImage outer(96, 96);
        // The view keeps the outer image's coordinates and leaves a margin of 16 pixels on each
        // side, where a stray write shows up as non-zero alpha.
        const RgbaView view = outer.view().sub(Bounds{{16, 16}, {80, 80}});
        r.DrawCrosshair(view, cfg, cx, cy, scale);
        for (int64_t y = 0; y < 96; ++y) {
          for (int64_t x = 0; x < 96; ++x) {
            if (!view.bounds.contains(x, y)) {
              ASSERT_EQ(outer.pixel(x, y).A, 0) << x << "," << y;
            }
          }
        }
      }
    }
  }
}

TEST(AbsurdSettings, HugeLinesStillCoverTheVisiblePart) {
  // Clamping must not change what is visible: a line of "infinite" length still reaches the
  // buffer edge, an infinite offset still puts it outside.
  CrosshairConfig cfg = DefaultConfig();
  cfg.InnerHorizLength = kMax;
  // Without vertical lines, the pixels checked on row 32 can only come from the horizontal pair.
  cfg.InnerVertLength = 0;
  CrosshairRenderer r("");
  RgbaImage img(64, 64);
  r.DrawCrosshair(img.view(), cfg, 32, 32, 1);
  EXPECT_EQ(img.pixel(0, 32), (Color{0, 180, 255, 255}));
  EXPECT_EQ(img.pixel(63, 32), (Color{0, 180, 255, 255}));

  // The length is still kMax, so the far end of each line is offset plus length, a sum beyond
  // int64_t. The picture must equal an untouched buffer, outline included.
  cfg.InnerOffset = kMax;
  RgbaImage empty(64, 64);
  r.DrawCrosshair(empty.view(), cfg, 32, 32, 1);
  EXPECT_EQ(empty.bytes(), RgbaImage(64, 64).bytes());
}

}  // namespace
}  // namespace pinmark
