// Layout arithmetic on Rect and the layouts the widgets export: exact strips, rows and centres,
// saturation on absurd rectangles, clipped drawing bundles, and the slider and toggle row parts
// agreeing with what the rows draw and hit.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "ink_extent.h"
#include "render/pixels.h"
#include "ui/anim_manager.h"
#include "ui/palette.h"
#include "ui/ui_context.h"
#include "ui/widgets.h"
#include "ui_test_support.h"

namespace pinmark {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(RectLayout, EdgesCentreInsetsAndStrips) {
  const Rect r{10, 20, 101, 51};
  EXPECT_EQ(r.right(), 111);
  EXPECT_EQ(r.bottom(), 71);
  EXPECT_EQ(r.center(), (Point{60, 45}));  // halves truncate
  struct Case {
    const char* name;
    Rect got, want;
  };
  const Case cases[] = {
      {"inset 4", r.inset(4), Rect{14, 24, 93, 43}},
      {"inset 10, 2", r.inset(10, 2), Rect{20, 22, 81, 47}},
      {"grown", r.inset(-4), Rect{6, 16, 109, 59}},
      {"inset past the middle", r.inset(60), Rect{70, 80, 0, 0}},
      {"left", r.leftPart(30), Rect{10, 20, 30, 51}},
      {"right", r.rightPart(30), Rect{81, 20, 30, 51}},
      {"top", r.topPart(12), Rect{10, 20, 101, 12}},
      {"bottom", r.bottomPart(12), Rect{10, 59, 101, 12}},
      {"left, more than there is", r.leftPart(500), Rect{10, 20, 101, 51}},
      {"right, negative", r.rightPart(-5), Rect{111, 20, 0, 51}},
      {"row 0", r.row(0, 44), Rect{10, 20, 101, 44}},
      {"row 3 with gap", r.row(3, 44, 6), Rect{10, 170, 101, 44}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(RectLayout, CuttingLeavesTheRestBesideTheStrip) {
  Rect r{10, 20, 100, 50};
  EXPECT_EQ(r.cutLeft(18), (Rect{10, 20, 18, 50}));
  EXPECT_EQ(r, (Rect{28, 20, 82, 50}));
  EXPECT_EQ(r.cutRight(58), (Rect{52, 20, 58, 50}));
  EXPECT_EQ(r, (Rect{28, 20, 24, 50}));
  EXPECT_EQ(r.cutTop(10), (Rect{28, 20, 24, 10}));
  EXPECT_EQ(r, (Rect{28, 30, 24, 40}));
  EXPECT_EQ(r.cutBottom(100), (Rect{28, 30, 24, 40}));  // all there is
  EXPECT_EQ(r, (Rect{28, 30, 24, 0}));
  Rect negative{0, 0, -5, 10};
  EXPECT_EQ(negative.cutLeft(3), (Rect{0, 0, 0, 10}));
  EXPECT_EQ(negative, (Rect{0, 0, 0, 10}));
}

TEST(RectLayout, AbsurdRectanglesSaturate) {
  const Rect huge{kMax - 5, kMin + 5, kMax, kMax};
  EXPECT_EQ(huge.right(), kMax);
  EXPECT_EQ(huge.bottom(), kMin + 5 + kMax);
  EXPECT_EQ(huge.center().x, kMax);
  EXPECT_EQ(huge.inset(kMin).x, kMin + kMax - 5);  // grown past every limit: clamps, no overflow
  EXPECT_EQ(huge.inset(kMin).w, kMax);
  EXPECT_EQ(huge.inset(kMax).w, 0);
  EXPECT_EQ(huge.rightPart(10).x, kMax - 10);
  const Rect list{0, 0, 10, 10};
  EXPECT_EQ(list.row(kMax, kMax, kMax).y, kMax);
  EXPECT_EQ(list.row(kMin, 10).y, kMin);
}

// ---------------------------------------------------------------------------------------------
// Clipped bundles

struct Kit {
  std::unique_ptr<FontManager> fm = testing_support::bitmapOnlyFonts();
  AnimManager am{[] { return std::chrono::steady_clock::time_point(); }};
  InputState in;
};

TEST(UiContext, ClippedDrawsOnlyInsideTheRectangle) {
  Kit kit;
  RgbaImage whole(200, 100), clipped(200, 100);
  const Ui full{whole.view(), *kit.fm, kit.in, kit.am};
  const Ui ui{clipped.view(), *kit.fm, kit.in, kit.am};
  const Rect button{20, 10, 160, 60}, clip{50, 30, 40, 100};
  drawPillButton(full, button, "Clipped");
  drawPillButton(ui.clipped(clip), button, "Clipped");
  for (int64_t y = 0; y < 100; ++y) {
    for (int64_t x = 0; x < 200; ++x) {
      const bool inside = x >= clip.x && x < clip.right() && y >= clip.y && y < clip.bottom();
      ASSERT_EQ(clipped.pixel(x, y), inside ? whole.pixel(x, y) : Color{}) << x << "," << y;
    }
  }
  // A clip outside the picture (also an absurd one) draws nothing and shares the rest.
  RgbaImage untouched(200, 100);
  const Ui outside = Ui{untouched.view(), *kit.fm, kit.in, kit.am}.clipped({kMax - 1, 0, kMax, 5});
  drawPillButton(outside, button, "None");
  EXPECT_EQ(testing_support::countInked(untouched), 0);
  EXPECT_EQ(&outside.in, &kit.in);
  EXPECT_EQ(&outside.anim, &kit.am);
}

// ---------------------------------------------------------------------------------------------
// Row layouts

TEST(SliderRowLayout, TrackHitAreaAndPill) {
  struct Case {
    Rect row;
    Rect track, hit, pill;
  };
  const Case cases[] = {
      // w / 3 = 200: track from 310; hit area 8 beyond its ends, 4 inside the row.
      {{0, 0, 600, 48}, {310, 21, 200, 5}, {302, 4, 216, 40}, {526, 10, 56, 28}},
      // Narrow and wide rows clamp the track to 140 and 320.
      {{10, 100, 300, 44}, {80, 119, 140, 5}, {72, 104, 156, 36}, {236, 108, 56, 28}},
      {{0, 0, 1200, 40}, {790, 17, 320, 5}, {782, 4, 336, 32}, {1126, 6, 56, 28}},
  };
  for (const Case& c : cases) {
    const SliderRowLayout l = sliderRowLayout(c.row);
    EXPECT_EQ(l.track, c.track) << c.row.w;
    EXPECT_EQ(l.hit, c.hit) << c.row.w;
    EXPECT_EQ(l.pill, c.pill) << c.row.w;
    EXPECT_EQ(l.centerY, c.row.center().y);
  }
}

TEST(SliderRowLayout, DrawnTrackAndPillSitWhereTheLayoutSays) {
  Kit kit;
  RgbaImage img(600, 48);
  const Rect row{0, 0, 600, 48};
  double value = 0;      // empty track: only the dark track colour
  kit.in.mouseX = -100;  // no hover band
  drawSettingSliderRow(Ui{img.view(), *kit.fm, kit.in, kit.am}, "in_th", row, "", value,
                       {.min = 0, .max = 10});
  const SliderRowLayout l = sliderRowLayout(row);
  const int64_t midY = l.track.y + 2;
  EXPECT_EQ(img.pixel(l.track.x + 40, midY), (Color{30, 38, 54, 255}));
  EXPECT_EQ(img.pixel(l.track.right() - 3, midY), (Color{30, 38, 54, 255}));
  EXPECT_EQ(img.pixel(l.track.right() + 3, midY).a, 0);
  EXPECT_EQ(img.pixel(l.pill.x + 4, l.pill.y + 4), ColorInputBg);
  EXPECT_EQ(img.pixel(l.pill.x - 1, l.pill.y + 4).a, 0);
}

TEST(ToggleRow, SwitchPlacementAndAnimatedOrPlain) {
  const Rect row{20, 10, 400, 44};
  const Point at = toggleRowSwitchAt(row);
  EXPECT_EQ(at, (Point{362, 21}));
  EXPECT_EQ(switchRect(at), (Rect{362, 21, 40, 22}));
  EXPECT_EQ(switchHitRect(at), (Rect{358, 17, 48, 30}));
  for (bool plain : {false, true}) {
    Kit kit;
    RgbaImage img(440, 64);
    kit.in.mouseX = switchHitRect(at).right();  // the far edge of the hit area
    kit.in.mouseY = switchHitRect(at).bottom();
    kit.in.mouseDown = kit.in.justPressed = true;
    bool on = false;
    EXPECT_TRUE(drawSettingToggleRow(Ui{img.view(), *kit.fm, kit.in, kit.am}, "toggle_outlines",
                                     row, "Outlines", on, {.plainSwitch = plain}));
    EXPECT_TRUE(on);
    EXPECT_EQ(img.pixel(at.x + 5, at.y + 11), ColorAccent) << plain;  // the track, on
    // Only the animated switch keeps progress (a first sight shows the end at once).
    EXPECT_EQ(kit.am.switches.count("toggle_outlines"), plain ? 0u : 1u);
  }
}

}  // namespace
}  // namespace pinmark
