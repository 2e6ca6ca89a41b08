// Settings from strangers: extreme numbers finish quickly, touch only the destination and
// never reach undefined behaviour (run under the sanitizers too).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

// Draws crosshairs from configurations pushed to the ends of their numeric ranges and checks the
// pixels that result. The first test runs a table of configuration changes against a set of scales
// and centres, drawing into a view inside a larger buffer so that a stray write lands in the
// margin, where it shows. The second guards against the opposite mistake, clamping so hard that
// visible pixels are lost: it checks edge pixels for an unbounded length and expects a blank image
// for an unbounded offset.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(AbsurdSettings, FinishWithinTheDestination) {
  struct Case {
    const char* name;
    void (*change)(CrosshairConfig&);
  };
  const Case cases[] = {
      {"huge lengths",
       [](CrosshairConfig& c) {
         c.innerHorizLength = kMax, c.innerVertLength = kMax, c.outerShow = true;
         c.outerHorizLength = kMax, c.outerVertLength = kMax;
       }},
      {"huge offsets", [](CrosshairConfig& c) { c.innerOffset = kMax, c.outerOffset = kMax; }},
      {"huge thickness",
       [](CrosshairConfig& c) { c.innerThickness = kMax, c.outerThickness = kMax; }},
      {"huge outline", [](CrosshairConfig& c) { c.outlineThickness = kMax; }},
      {"minimum values",
       [](CrosshairConfig& c) {
         // The smallest int64_t has no positive counterpart, so negating it or taking its absolute
         // value overflows; a clamp has to come before any such step.
         c.innerThickness = kMin, c.innerOffset = kMin, c.innerHorizLength = kMin;
         c.outlineThickness = kMin, c.dotSize = kMin, c.hue = kMin, c.enableHue = true;
       }},
      {"huge dot", [](CrosshairConfig& c) { c.centerDot = true, c.dotSize = kMax; }},
      {"huge hue", [](CrosshairConfig& c) { c.enableHue = true, c.hue = kMax; }},
      {"huge rotation", [](CrosshairConfig& c) { c.rotation = 1e308; }},
      {"infinite rotation", [](CrosshairConfig& c) { c.rotation = kInf; }},
      {"NaN rotation", [](CrosshairConfig& c) { c.rotation = kNaN; }},
      {"NaN opacities",
       [](CrosshairConfig& c) {
         c.opacity = kNaN, c.innerOpacity = kNaN, c.outlineOpacity = kNaN;
       }},
      {"NaN line opacities",
       [](CrosshairConfig& c) {
         // The outer lines have to be switched on here, or the NaN in outerOpacity would not reach
         // a drawn line.
         c.innerOpacity = kNaN, c.outerOpacity = kNaN, c.outlineOpacity = kNaN, c.outerShow = true;
       }},
      {"infinite opacities",
       [](CrosshairConfig& c) {
         c.opacity = kInf, c.innerOpacity = -kInf, c.outlineOpacity = kInf;
       }},
      {"huge image", [](CrosshairConfig& c) { c.customLines = false, c.size = kMax; }},
      {"huge rotated image",
       [](CrosshairConfig& c) { c.customLines = false, c.size = kMax, c.rotation = 33; }},
      {"minimum image size", [](CrosshairConfig& c) { c.customLines = false, c.size = kMin; }},
  };
  // Scales multiply with centres, so each change above is drawn 8 * 4 = 32 times.
  const double scales[] = {1, 1e300, -1e300, kInf, -kInf, kNaN, 0, -1};
  const std::pair<int64_t, int64_t> centres[] = {{32, 32}, {kMax, kMin}, {kMin, kMax}, {-5, 70}};
  CrosshairRenderer r(PINMARK_ASSETS_DIR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrosshairConfig cfg = defaultConfig();
    c.change(cfg);
    for (double scale : scales) {
      for (auto [cx, cy] : centres) {
        // The picture sits inside a larger buffer: nothing outside the view may change.
        RgbaImage outer(96, 96);
        // The sub-view keeps the coordinates of the outer buffer, so centre (32, 32) falls inside
        // it and bounds.contains takes the same x and y as outer.pixel.
        const RgbaView view = outer.view().sub(Bounds{{16, 16}, {80, 80}});
        r.drawCrosshair(view, cfg, cx, cy, scale);
        for (int64_t y = 0; y < 96; ++y) {
          for (int64_t x = 0; x < 96; ++x) {
            if (!view.bounds.contains(x, y)) {
              ASSERT_EQ(outer.pixel(x, y).a, 0) << x << "," << y;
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
  CrosshairConfig cfg = defaultConfig();
  cfg.innerHorizLength = kMax;
  cfg.innerVertLength = 0;
  CrosshairRenderer r("");
  RgbaImage img(64, 64);
  r.drawCrosshair(img.view(), cfg, 32, 32, 1);
  EXPECT_EQ(img.pixel(0, 32), (Color{0, 180, 255, 255}));
  EXPECT_EQ(img.pixel(63, 32), (Color{0, 180, 255, 255}));

  // The right line would now begin at 32 + kMax, which int64_t cannot hold, so the position has to
  // be limited before the addition.
  cfg.innerOffset = kMax;
  RgbaImage empty(64, 64);
  r.drawCrosshair(empty.view(), cfg, 32, 32, 1);
  EXPECT_EQ(empty.bytes(), RgbaImage(64, 64).bytes());
}

}  // namespace
}  // namespace pinmark
