// The colour picker popover: its placement near the window's edges, the saturation/value square
// and hue bar (pixels and drags), the swatches, closing, and that its presses reach it alone and
// a drag held still changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "editor/frame_parts.h"
#include "editor/page_layout.h"
#include "editor/settings_panel_layout.h"
#include "editor_test_support.h"
#include "header_geometry.h"
#include "ui/color_math.h"
#include "ui/palette.h"

namespace pinmark {
namespace {

using testing::EditorHarness;
using testing::EditorHarnessOptions;

// Opened from the colour box of the General tab on a 960 x 620 window: anchor (804, 194), so
// the popover sits at (688, 198): square at (702, 226), hue bar at (702, 330), swatches from
// (712, 368), "Done" at (866, 412), "x" at (914, 206).
constexpr int64_t kPx = 688, kPy = 198;
constexpr int64_t kSqX = kPx + 14, kSqY = kPy + 28;
constexpr int64_t kHueY = kPy + 138;

std::string at(std::string_view event, int64_t x, int64_t y) {
  return std::string(event) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// An editor with the colour set and the picker opened by a click on the colour box.
struct PickerFixture {
  explicit PickerFixture(std::string_view color = "#00b4ff") : h(withColor(color)) {
    h.run("wait 1000\n" + at("click", 818, 180) + "move 5 5\nwait 1000");
  }
  static AppState withColor(std::string_view color) {
    AppState s = defaultAppState();
    s.config.color = color;
    return s;
  }
  EditorHarness h;
  Editor& ed = h.editor();
};

TEST(ColorPicker, OpensUnderItsAnchorAndKeepsClearOfTheWindowEdges) {
  struct Case {
    int64_t ax, ay, winW, winH;
    Rect expected;
  };
  const Case cases[] = {
      {804, 194, 960, 620, {688, 198, 252, 278}},  // right edge 20 from the window's
      {712, 194, 960, 620, {626, 198, 252, 278}},  // 86 left of the anchor
      {50, 100, 960, 620, {20, 104, 252, 278}},    // never closer than 20 to the left
      {900, 100, 960, 620, {688, 104, 252, 278}},
      {700, 322, 960, 620, {614, 326, 252, 278}},  // exactly fits below
      {700, 323, 960, 620, {614, 11, 252, 278}},   // above: bottom 34 over the anchor
      {700, 500, 960, 620, {614, 188, 252, 278}},
      {400, 300, 280, 200, {8, -12, 252, 278}},  // a tiny window: still well-defined
  };
  EditorHarness h;
  Editor& ed = h.editor();
  for (const Case& c : cases) {
    ed.colorPickerAnchorX = c.ax;
    ed.colorPickerAnchorY = c.ay;
    EXPECT_EQ(colorPickerRect(ed, c.winW, c.winH), c.expected) << c.ax << "," << c.ay;
  }
}

TEST(ColorPicker, DrawnWhereItsRectangleSays) {
  PickerFixture f;
  ASSERT_TRUE(f.ed.colorPickerOpen);
  EXPECT_EQ(colorPickerRect(f.ed, 960, 620), (Rect{kPx, kPy, 252, 278}));
  // The square's top-left pixel is white; the pixel left of it is the popover's body.
  EXPECT_EQ(f.h.pixel(kSqX, kSqY), (Color{255, 255, 255, 255}));
  EXPECT_NE(f.h.pixel(kSqX - 2, kSqY + 10), (Color{255, 255, 255, 255}));
}

TEST(ColorPicker, SquarePixelsFollowTheSaturationValueFormula) {
  for (double hue : {0.0, 200.0, 300.5}) {
    PickerFixture f("#808080");  // grey: the marker sits on the left edge
    f.ed.colorPickerHue = hue;
    f.h.run("move 6 5");
    const Color pure = hsvToRGB(hue, 1, 1);
    const double hc[3] = {pure.r / 255.0, pure.g / 255.0, pure.b / 255.0};
    // Samples clear of the corners, where the square's rounded frame is laid over it.
    for (const auto& [i, j] : {std::pair<int, int>{223, 10},
                               {0, 10},
                               {100, 40},
                               {37, 77},
                               {205, 95},
                               {150, 95},
                               {222, 5},
                               {6, 0},
                               {217, 0}}) {
      const double s = i / 223.0, v = 1 - j / 95.0;
      const auto channel = [&](int c) {
        return static_cast<uint8_t>(std::round(((s * hc[c]) + (1 - s)) * v * 255));
      };
      const Color expected{channel(0), channel(1), channel(2), 255};
      EXPECT_EQ(f.h.pixel(kSqX + i, kSqY + j), expected) << hue << " " << i << "," << j;
    }
    for (int i = 8; i < 216; i += 13)
      EXPECT_EQ(f.h.pixel(kSqX + i, kSqY + 95), (Color{0, 0, 0, 255})) << hue;
  }
}

TEST(ColorPicker, PressingTheSquareSetsSaturationAndValue) {
  PickerFixture f("#808080");
  f.ed.colorPickerHue = 0;
  struct Case {
    int64_t x, y;
    std::string_view color;
  };
  const Case cases[] = {
      {kSqX + 223, kSqY, "#FF0000"},       // top right: the pure hue
      {kSqX + 223, kSqY + 95, "#000000"},  // bottom row: black
      {kSqX + 60, kSqY + 95, "#000000"},
      {kSqX, kSqY, "#FFFFFF"},              // left column: greys from white...
      {kSqX, kSqY + 47, "#818181"},         // (value 1 - 47/95)
      {kSqX + 400, kSqY - 300, "#FF0000"},  // outside: clamped to the square
  };
  for (const Case& c : cases) {
    const int64_t x = std::min<int64_t>(c.x, kSqX + 224), y = std::max<int64_t>(c.y, kSqY);
    f.h.run(at("move", x, y) + "down\n" + at("move", c.x, c.y) + "up");
    EXPECT_EQ(f.ed.state.config.color, c.color) << c.x << "," << c.y;
    EXPECT_EQ(f.ed.colorHexInput, c.color) << c.x << "," << c.y;
  }
  EXPECT_TRUE(f.ed.colorPickerOpen);
  EXPECT_EQ(f.ed.input.activeId, "");
}

TEST(ColorPicker, HueBarStopsAt359Point9AndZero) {
  PickerFixture f("#ff0000");
  f.h.run(at("move", kSqX + 50, kHueY) + "down\n" + at("move", kSqX + 223, kHueY));
  EXPECT_DOUBLE_EQ(f.ed.colorPickerHue, 359.9);
  EXPECT_EQ(f.ed.state.config.color, "#FF0000");  // 359.9 degrees is still red in bytes
  f.h.run(at("move", 2000, kHueY + 300));
  EXPECT_DOUBLE_EQ(f.ed.colorPickerHue, 359.9);
  f.h.run(at("move", kSqX - 40, kHueY) + "up");
  EXPECT_DOUBLE_EQ(f.ed.colorPickerHue, 0);
  EXPECT_EQ(f.ed.state.config.color, "#FF0000");
  // The press area reaches 4 pixels beyond the bar on each side.
  f.h.run(at("move", kSqX - 4, kHueY - 10) + "down\n" + at("move", kSqX + 223 / 2, kHueY) + "up");
  EXPECT_NEAR(f.ed.colorPickerHue, 180, 1);
}

TEST(ColorPicker, HueDragOnAGreyKeepsTheHueAndChangesNothingElse) {
  PickerFixture f("#808080");
  const int64_t changes = f.h.configChanges();
  f.h.run(at("move", kSqX + 10, kHueY) + "down\n" + at("move", kSqX + 60, kHueY) +
          at("move", kSqX + 120, kHueY) + "up");
  EXPECT_NEAR(f.ed.colorPickerHue, 120.0 / 223 * 360, 1e-9);
  EXPECT_EQ(f.ed.state.config.color, "#808080");
  EXPECT_EQ(f.h.configChanges(), changes);  // no colour change, nothing saved
}

TEST(ColorPicker, ADragHeldStillReportsNoChange) {
  PickerFixture f;
  ScriptSession& s = *f.h.session;
  const int64_t saves = f.h.configChanges();
  const int64_t before = s.overlayUpdates;
  f.h.run(at("move", kSqX + 100, kSqY + 40) + "down");
  EXPECT_EQ(f.ed.input.activeId, "picker_satval");
  EXPECT_EQ(s.overlayUpdates, before + 1);
  const std::string color = f.ed.state.config.color;

  f.h.run(at("move", kSqX + 100, kSqY + 40) + at("move", kSqX + 100, kSqY + 40) + "wait 300");
  EXPECT_EQ(s.overlayUpdates, before + 1);
  EXPECT_FALSE(f.ed.hasActiveAnimations());  // held still, it asks for no frames either
  EXPECT_EQ(f.ed.state.config.color, color);

  f.h.run(at("move", kSqX + 140, kSqY + 40));  // moving on changes it again
  EXPECT_EQ(s.overlayUpdates, before + 2);
  EXPECT_NE(f.ed.state.config.color, color);
  EXPECT_EQ(f.h.configChanges(), saves) << "no save while the button is held";
  f.h.run("up");
  EXPECT_EQ(f.ed.input.activeId, "");
  EXPECT_EQ(f.h.configChanges(), saves + 1) << "one save when it is released";
}

TEST(ColorPicker, PressesInsideItReachNothingBelow) {
  PickerFixture f;
  CrosshairConfig& cfg = f.ed.state.config;
  const CrosshairConfig before = cfg;
  const int64_t changes = f.h.configChanges();
  // The "Outline Opacity" slider (row 250..296, track x 632..852) lies under the square.
  f.h.run(at("move", 800, 270) + "down");
  EXPECT_EQ(f.ed.input.activeId, "picker_satval");
  f.h.run(at("move", 840, 280) + "up");
  EXPECT_DOUBLE_EQ(cfg.outlineOpacity, before.outlineOpacity);
  EXPECT_NE(cfg.color, before.color);

  // The footer over the "Opacity" slider (row 388..434): a press on nothing in the popover.
  const CrosshairConfig afterPick = cfg;
  f.h.run(at("click", 810, 420));
  EXPECT_EQ(cfg, afterPick);
  EXPECT_TRUE(f.ed.colorPickerOpen);

  // "x" lies over the "Outlines" switch: it closes the popover and leaves the switch alone.
  f.h.run(at("move", 923, 215) + "down");
  EXPECT_FALSE(f.ed.colorPickerOpen);
  EXPECT_EQ(cfg.outline, before.outline);
  f.h.run("up");
  EXPECT_EQ(f.h.configChanges(), changes + 1);  // the square drag, saved once at its release
}

TEST(ColorPicker, CloseButtonEndsThePopoverForThatFrame) {
  PickerFixture f;
  const Color squareBefore = f.h.pixel(kSqX + 100, kSqY + 40);
  const Color swatchBefore = f.h.pixel(kPx + 24, kPy + 170);
  f.h.run(at("move", 923, 215) + "down");
  ASSERT_FALSE(f.ed.colorPickerOpen);
  // Drawn so far: the body (and its title and "x"); no square and no swatches.
  EXPECT_NE(f.h.pixel(kSqX + 100, kSqY + 40), squareBefore);
  EXPECT_EQ(f.h.pixel(kSqX + 100, kSqY + 40), f.h.pixel(kSqX + 100, kSqY + 60));
  EXPECT_NE(f.h.pixel(kPx + 24, kPy + 170), swatchBefore);
}

TEST(ColorPicker, SwatchesChooseTheirColourAndMatchIgnoringCase) {
  PickerFixture f("#ff8800");
  // Swatch 3 ("#FF8800") is selected: its ring (radius 9, width 2) covers x + 9.
  const int64_t orangeX = kPx + 24 + 3 * 28, y = kPy + 170;
  EXPECT_GT(f.h.pixel(orangeX + 9, y).r, 200);
  EXPECT_LT(f.h.pixel(orangeX + 28 + 9, y).r, 100);  // swatch 4 is not

  const int64_t changes = f.h.configChanges();
  const int64_t indigoX = kPx + 24 + 5 * 28, rowTwo = kPy + 190;  // "#6366F1"
  f.h.run(at("click", indigoX + 9, rowTwo - 9));                  // bounds included
  EXPECT_EQ(f.ed.state.config.color, "#6366F1");
  EXPECT_EQ(f.ed.colorHexInput, "#6366F1");
  EXPECT_EQ(f.h.configChanges(), changes + 1);
  const Hsv hsv = rgbToHSV(Color{0x63, 0x66, 0xF1, 255});
  EXPECT_DOUBLE_EQ(f.ed.colorPickerHue, hsv.h);
  EXPECT_DOUBLE_EQ(f.ed.colorPickerSat, hsv.s);
  EXPECT_DOUBLE_EQ(f.ed.colorPickerVal, hsv.v);
  EXPECT_TRUE(f.ed.colorPickerOpen);
  f.h.run(at("click", indigoX, rowTwo));  // the same again: no change to save
  EXPECT_EQ(f.h.configChanges(), changes + 1);
}

TEST(ColorPicker, DoneAndOutsidePressesCloseItAndTheAnchorAreaDoesNot) {
  PickerFixture f;
  f.h.run(at("click", kPx + 178 + 60, kPy + 214 + 24));  // "Done", far corner
  EXPECT_FALSE(f.ed.colorPickerOpen);

  f.h.run(at("click", 818, 180));  // reopen
  ASSERT_TRUE(f.ed.colorPickerOpen);
  f.h.run(at("click", 880, 180));  // the hex field, in the anchor area: stays open
  EXPECT_TRUE(f.ed.colorPickerOpen);
  EXPECT_EQ(f.ed.input.focusedId, "color_hex");

  // A press elsewhere closes it and still reaches what it was on: a backdrop dot.
  f.h.run(at("click", 196, 367));
  EXPECT_FALSE(f.ed.colorPickerOpen);
  EXPECT_EQ(f.ed.previewBg, 2);
}

TEST(ColorPicker, HiddenOnOtherTabsAndPagesAndStillOpenOnReturn) {
  PickerFixture f;
  const SettingsCardLayout card = settingsCardLayout(pageLayout(960, 620).settings);
  const HeaderLayout header = testing::headerGeometry(*f.h.fonts, 960, false);
  struct Case {
    const char* away;
    Rect leave, back;  // pressed to hide the picker, and to show it again
  };
  const Case cases[] = {
      {"the Inner tab", card.tabs[kTabInner], card.tabs[kTabGeneral]},
      {"the Community page", header.communityTab, header.editorTab},
  };
  for (const Case& c : cases) {
    f.h.run(testing::clickAt(c.leave) + "move 6 5\nwait 1000");
    EXPECT_TRUE(f.ed.colorPickerOpen) << c.away;
    // The picker's place shows something else: its square is not drawn.
    EXPECT_NE(f.h.pixel(kSqX, kSqY), (Color{255, 255, 255, 255})) << c.away;
    // The press that shows the picker again lies outside it, but it was not on screen when
    // that press came: the press does not close it.
    f.h.run(testing::clickAt(c.back) + "move 6 5\nwait 1000");
    EXPECT_TRUE(f.ed.colorPickerOpen) << c.away;
    EXPECT_EQ(f.h.pixel(kSqX, kSqY), (Color{255, 255, 255, 255})) << c.away;
  }
}

}  // namespace
}  // namespace pinmark
