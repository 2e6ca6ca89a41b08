// Widgets and input: hit testing, presses on edges, slider drags across rows, step snapping,
// value text, text fields and switches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/pixels.h"
#include "ui/anim_manager.h"
#include "ui/input_state.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_fit.h"
#include "ui/ui_context.h"
#include "ui/widgets.h"
#include "ui_test_support.h"

namespace pinmark {
namespace {

using testing_support::bitmapOnlyFonts;

// Fonts and animations for widgets drawn into one picture with one input record.
struct Kit {
  std::unique_ptr<FontManager> fm = bitmapOnlyFonts();
  AnimManager am{[] { return std::chrono::steady_clock::time_point(); }};
  Ui on(RgbaImage& img, InputState& in) { return Ui{img.view(), *fm, in, am}; }
};

InputState pressAt(int64_t x, int64_t y) {
  InputState in;
  in.mouseX = x;
  in.mouseY = y;
  in.mouseDown = true;
  in.justPressed = true;
  return in;
}

TEST(IsHover, FarEdgesIncluded) {
  struct Case {
    int64_t mx, my;
    int64_t x, y, w, h;
    bool want;
  };
  const Case cases[] = {
      {10, 20, 10, 20, 5, 5, true},
      {15, 25, 10, 20, 5, 5, true},  // both corners
      {9, 22, 10, 20, 5, 5, false},
      {16, 22, 10, 20, 5, 5, false},
      {12, 26, 10, 20, 5, 5, false},
      {10, 22, 10, 20, 0, 5, true},
      {11, 22, 10, 20, 0, 5, false},  // width 0: one column
      {std::numeric_limits<int64_t>::max(), 0, 0, 0, std::numeric_limits<int64_t>::max(), 0, true},
  };
  for (const Case& c : cases) {
    InputState in;
    in.mouseX = c.mx;
    in.mouseY = c.my;
    EXPECT_EQ(isHover(in, c.x, c.y, c.w, c.h), c.want) << c.mx << "," << c.my;
  }
}

TEST(PillButton, PressOnTheFarEdgeCounts) {
  Kit kit;
  RgbaImage img(200, 60);
  struct Case {
    int64_t mx, my;
    bool pressed, want;
  };
  const Case cases[] = {{110, 40, true, true}, {110, 41, true, false}, {111, 40, true, false},
                        {10, 10, true, true},  {9, 10, true, false},   {50, 20, false, false}};
  for (const Case& c : cases) {
    InputState in = pressAt(c.mx, c.my);
    in.justPressed = c.pressed;
    EXPECT_EQ(drawPillButton(kit.on(img, in), {10, 10, 100, 30}, "OK", {.radius = 15}), c.want)
        << c.mx << "," << c.my;
    EXPECT_EQ(in.justPressed, c.pressed);  // the press is not consumed
  }
}

TEST(PillButton, StateColours) {
  Kit kit;
  struct Case {
    const char* name;
    bool hover, active;
    Color fill;  // over an opaque black background at the button's middle left
  };
  const Case cases[] = {
      {"rest", false, false, ColorCapsuleBg},
      {"hover", true, false, Color{13, 13, 13, 255}},  // white at alpha 13
      {"active", false, true, Color{8, 28, 36, 255}},  // accent at alpha 38
  };
  for (const Case& c : cases) {
    RgbaImage img(200, 60);
    fillRectBlend(img.view(), 0, 0, 200, 60, Color{0, 0, 0, 255});
    InputState in;
    in.mouseX = c.hover ? 50 : 500;
    in.mouseY = 20;
    drawPillButton(kit.on(img, in), {10, 10, 100, 30}, "", {.radius = 15, .active = c.active});
    EXPECT_EQ(img.pixel(30, 25), c.fill) << c.name;
  }
}

TEST(Switch, HitAreaExtendsFourPixelsAround) {
  Kit kit;
  RgbaImage img(100, 60);
  struct Case {
    int64_t mx, my;
    bool flips;
  };
  const Case cases[] = {{16, 16, true},  {15, 16, false}, {64, 46, true},
                        {65, 30, false}, {40, 47, false}, {40, 30, true}};
  for (const Case& c : cases) {
    bool on = false;
    InputState in = pressAt(c.mx, c.my);
    EXPECT_EQ(drawSwitch(kit.on(img, in), {20, 20}, on), c.flips) << c.mx << "," << c.my;
    EXPECT_EQ(on, c.flips);
  }
  // The knob follows the value after the flip.
  RgbaImage off(100, 60), on(100, 60);
  bool value = false;
  InputState idle;
  drawSwitch(kit.on(off, idle), {20, 20}, value);
  value = true;
  drawSwitch(kit.on(on, idle), {20, 20}, value);
  EXPECT_EQ(off.pixel(31, 31), ColorText);
  EXPECT_EQ(on.pixel(49, 31), ColorText);
  EXPECT_EQ(on.pixel(31, 31), ColorAccent);
}

TEST(PreviewBackdrop, GridCrossAndRingOnlyWhenLargeEnough) {
  const Color base{13, 17, 24, 255};
  auto blended = [&](Color over) {
    RgbaImage one(1, 1);
    blendPixel(one.view(), 0, 0, base);
    blendPixel(one.view(), 0, 0, over);
    return one.pixel(0, 0);
  };
  // 200 x 44: ring radius min(14.08, 64) > 14, dashed about (110, 32); 200 x 43: 13.76, none.
  Kit kit;
  InputState idle;
  RgbaImage tall(240, 80), short_(240, 80);
  drawCrosshairPreviewBg(kit.on(tall, idle), {10, 10, 200, 44}, 8);
  drawCrosshairPreviewBg(kit.on(short_, idle), {10, 10, 200, 43}, 8);
  EXPECT_EQ(tall.pixel(124, 35), blended(Color{56, 189, 248, 36}));  // ring step 3
  EXPECT_EQ(short_.pixel(124, 35), base);
  EXPECT_EQ(tall.pixel(30, 20), blended(Color{255, 255, 255, 10}));  // grid line x + 20
  EXPECT_EQ(tall.pixel(31, 20), base);
  EXPECT_EQ(tall.pixel(30, 11), base);                              // grid starts at y + 2
  EXPECT_EQ(tall.pixel(60, 32), blended(Color{56, 189, 248, 26}));  // centre cross, y + h/2
  EXPECT_EQ(short_.pixel(60, 31), blended(Color{56, 189, 248, 26}));
  EXPECT_EQ(tall.pixel(100, 10), blended(ColorBorderSubtle));  // outline
}

// ---------------------------------------------------------------------------------------------
// Slider rows

struct SliderRow {
  const char* id;
  int64_t y;
  double value;
  // A 600-wide row at x 0: tw = 200, track from 310 to 510, hit area 302..518.
  static constexpr int64_t kX = 0, kW = 600, kH = 48, kTrackX = 310, kTrackW = 200;
  bool draw(const Ui& ui, SliderRange range = {.min = 0, .max = 10, .step = 1}) {
    return drawSettingSliderRow(ui, id, {kX, y, kW, kH}, "Row", value, range);
  }
};

TEST(SliderRow, DragStartedOnOneRowMovesOnlyThatRow) {
  Kit kit;
  RgbaImage img(600, 200);
  SliderRow a{"row_a", 0, 2}, b{"row_b", 60, 7};
  // Frame 1: press on row a's track at the 50 % point.
  InputState in = pressAt(SliderRow::kTrackX + 100, 24);
  EXPECT_TRUE(a.draw(kit.on(img, in)));
  EXPECT_FALSE(b.draw(kit.on(img, in)));
  EXPECT_EQ(in.activeId, "row_a");
  EXPECT_EQ(a.value, 5);
  EXPECT_EQ(b.value, 7);
  // Frames 2 and 3: the mouse, still held, travels over row b's track and beyond the window.
  in.justPressed = false;
  for (int64_t mx : {SliderRow::kTrackX + 20, int64_t{-400}}) {
    in.mouseX = mx;
    in.mouseY = 84;
    a.draw(kit.on(img, in));
    EXPECT_FALSE(b.draw(kit.on(img, in)));
    EXPECT_EQ(b.value, 7);
  }
  EXPECT_EQ(a.value, 0);  // left of the track: minV
  // Release: the frame that sees the button up changes nothing and ends the drag.
  in.mouseDown = false;
  in.mouseX = SliderRow::kTrackX + 200;
  EXPECT_FALSE(a.draw(kit.on(img, in)));
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(in.activeId, "");
}

TEST(SliderRow, PressOutsideTheHitAreaDoesNotStartADrag) {
  Kit kit;
  RgbaImage img(600, 60);
  struct Case {
    int64_t mx, my;
    bool starts;
  };
  const Case cases[] = {{302, 4, true},   {518, 44, true}, {301, 24, false},
                        {519, 24, false}, {400, 3, false}, {400, 45, false}};
  for (const Case& c : cases) {
    SliderRow row{"row", 0, 3};
    InputState in = pressAt(c.mx, c.my);
    row.draw(kit.on(img, in));
    EXPECT_EQ(in.activeId == "row", c.starts) << c.mx << "," << c.my;
  }
}

TEST(SliderRow, StepSnapsToFourDecimals) {
  Kit kit;
  RgbaImage img(600, 60);
  SliderRow row{"op", 0, 0.5};
  InputState in = pressAt(0, 24);
  in.mouseX = SliderRow::kTrackX;
  row.draw(kit.on(img, in), {.min = 0.1, .max = 1, .step = 0.05});
  in.justPressed = false;
  std::vector<double> seen;
  for (int64_t mx = SliderRow::kTrackX - 30; mx <= SliderRow::kTrackX + SliderRow::kTrackW + 30;
       ++mx) {
    in.mouseX = mx;
    row.draw(kit.on(img, in), {.min = 0.1, .max = 1, .step = 0.05});
    if (seen.empty() || seen.back() != row.value) seen.push_back(row.value);
  }
  // Every stored value is exactly the double nearest to k * 0.05: 0.1, 0.15, ... 1.
  ASSERT_EQ(seen.size(), 19u);
  for (size_t k = 0; k < seen.size(); ++k) {
    const double want = std::round((0.1 + 0.05 * static_cast<double>(k)) * 10000) / 10000;
    EXPECT_EQ(seen[k], want) << k;
  }
  EXPECT_EQ(seen[1], 0.15);
  EXPECT_EQ(seen.front(), 0.1);
  EXPECT_EQ(seen.back(), 1.0);
}

TEST(SliderRow, ValueText) {
  struct Case {
    double v;
    const char* want;
  };
  const Case cases[] = {{3.00005, "3"}, {2.99995, "3"},  {3.5, "3.5"},     {-50, "-50"},
                        {0.05, "0.05"}, {-0.00001, "0"}, {1e6, "1000000"}, {3.0002, "3"}};
  for (const Case& c : cases)
    EXPECT_EQ(sliderValueText(c.v), c.want) << c.v;
}

TEST(SliderRow, HoverBandAndHaloShowWhileAnotherControlDrags) {
  Kit kit;
  auto draw = [&](InputState in) {
    RgbaImage img(600, 60);
    SliderRow row{"row", 0, 5};
    row.draw(kit.on(img, in));
    EXPECT_EQ(row.value, 5);  // only activeId moves a value
    return img;
  };
  InputState away;
  away.mouseX = 2000;
  InputState other;
  other.mouseX = SliderRow::kTrackX + 30;  // in the hit area, not on the thumb
  other.mouseY = 24;
  other.mouseDown = true;
  other.activeId = "someone_else";
  const RgbaImage rest = draw(away), hovered = draw(other);
  EXPECT_EQ(rest.pixel(5, 5).a, 0);
  EXPECT_EQ(hovered.pixel(5, 5), (Color{255, 255, 255, 6}));  // hover band
  // Halo of radius 9.5 around the thumb at (410, 24): 8 pixels above the thumb it shows.
  RgbaImage bandAndHalo(1, 1);
  blendPixel(bandAndHalo.view(), 0, 0, Color{255, 255, 255, 6});
  blendPixel(bandAndHalo.view(), 0, 0, ColorAccentSoft);
  EXPECT_EQ(rest.pixel(410, 16).a, 0);
  EXPECT_EQ(hovered.pixel(410, 16), bandAndHalo.pixel(0, 0));
}

TEST(SliderRow, EmptyRangeAndFormatter) {
  Kit kit;
  RgbaImage img(600, 60);
  double v = 4;
  InputState in = pressAt(SliderRow::kTrackX + 50, 24);
  // min == max: the value becomes min and nothing is divided by zero into the fill.
  EXPECT_TRUE(drawSettingSliderRow(kit.on(img, in), "e", {0, 0, 600, 48}, "Empty", v,
                                   {.min = 2, .max = 2, .format = formatFloatCompact},
                                   {.subItem = true, .linked = true}));
  EXPECT_EQ(v, 2);
}

// ---------------------------------------------------------------------------------------------
// Text fields

// The field as drawn, and the same box with the expected text drawn directly.
void expectFieldShows(Kit& kit, InputState in, const char* id, const std::string& value,
                      bool masked, const std::string& shown, Color color) {
  RgbaImage got(300, 50), want(300, 50);
  drawTextInput(kit.on(got, in), id, {10, 5, 260, 34}, value,
                {.placeholder = "Name", .masked = masked});
  const bool focused = in.focusedId == id;
  fillRoundedRect(want.view(), 10, 5, 260, 34, 8, ColorInputBg);
  strokeRoundedRect(want.view(), 10, 5, 260, 34, 8, focused ? ColorAccent : ColorBorderMed);
  kit.fm->drawTextMidY(want.view(), shown, 12, false, 20, 22, color);
  EXPECT_EQ(got.bytes(), want.bytes()) << "\"" << shown << "\"";
}

TEST(TextInput, ShownText) {
  Kit kit;
  InputState focused;
  focused.mouseX = 1000;
  focused.focusedId = "f";
  InputState idle = focused;
  idle.focusedId = "other";
  expectFieldShows(kit, idle, "f", "", false, "Name", ColorTextDim);
  expectFieldShows(kit, focused, "f", "abc", true, "***|", ColorText);
  expectFieldShows(kit, idle, "f", "abc", true, "***", ColorText);
  expectFieldShows(kit, idle, "f", "Night Owl", false, "Night Owl", ColorText);
  // One star per character, also for characters of several bytes.
  expectFieldShows(kit, idle, "f", "\xC3\xA9t\xC3\xA9", true, "***", ColorText);
}

TEST(TextInput, AFocusedEmptyFieldShowsItsCaretBeforeThePlaceholder) {
  Kit kit;
  InputState in;
  in.mouseX = 1000;
  in.focusedId = "f";
  RgbaImage got(300, 50), want(300, 50);
  drawTextInput(kit.on(got, in), "f", {10, 5, 260, 34}, "", {.placeholder = "Name"});
  fillRoundedRect(want.view(), 10, 5, 260, 34, 8, ColorInputBg);
  strokeRoundedRect(want.view(), 10, 5, 260, 34, 8, ColorAccent);
  // The caret where typing starts, as it is drawn after typed text; the placeholder after it.
  kit.fm->drawTextMidY(want.view(), "|", 12, false, 20, 22, ColorText);
  const int64_t caretW = kit.fm->measureStyled("|", 12, false).w;
  kit.fm->drawTextMidY(want.view(), "Name", 12, false, 20 + caretW, 22, ColorTextDim);
  EXPECT_EQ(got.bytes(), want.bytes());
}

TEST(TextInput, PressTakesFocusAndNothingTakesItAway) {
  Kit kit;
  RgbaImage img(300, 50);
  InputState in = pressAt(270, 39);  // the far corner of the field
  drawTextInput(kit.on(img, in), "login_pass", {10, 5, 260, 34}, "",
                {.placeholder = "Password", .masked = true});
  EXPECT_EQ(in.focusedId, "login_pass");
  in.mouseX = 5;  // a press elsewhere: this field keeps the focus; other code clears it
  drawTextInput(kit.on(img, in), "login_pass", {10, 5, 260, 34}, "",
                {.placeholder = "Password", .masked = true});
  EXPECT_EQ(in.focusedId, "login_pass");
  drawTextInput(kit.on(img, in), "other", {10, 45, 260, 34}, "");
  EXPECT_EQ(in.focusedId, "login_pass");
}

}  // namespace
}  // namespace pinmark
