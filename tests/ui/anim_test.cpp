// Animations stepped frame by frame on a hand-driven clock: indicators, scrolling, dialog and
// toast fades, and the animated switch.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "render/pixels.h"
#include "ui/anim_manager.h"
#include "ui/palette.h"
#include "ui/ui_context.h"
#include "ui/widgets.h"
#include "ui_test_support.h"

namespace pinmark {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// An AnimManager on a clock that moves only when told to.
struct SteppedAnim {
  Clock::time_point now{};
  AnimManager am{[this] { return now; }};
  bool frame(std::string_view modal = "", std::string_view toast = "",
             milliseconds step = milliseconds(16)) {
    now += step;
    return am.Update(modal, toast);
  }
};

TEST(AnimManager, IdleManagerReportsNoMotion) {
  SteppedAnim s;
  EXPECT_FALSE(s.frame());
  EXPECT_FALSE(s.frame());
  auto real = NewAnimManager();  // on the steady clock
  EXPECT_FALSE(real->Update("", ""));
  EXPECT_TRUE(real->Switches.empty());
}

TEST(AnimManager, IndicatorsSnapOnFirstPlacementThenSlide) {
  SteppedAnim s;
  s.am.TargetTabX = 100;
  s.am.TargetTabW = 50;
  s.am.HeaderTargetNavX = 300;
  s.am.HeaderTargetNavW = 80;
  s.am.SettingsTargetNavY = 120;
  EXPECT_FALSE(s.frame());  // placing is not motion
  EXPECT_EQ(s.am.TabX, 100);
  EXPECT_EQ(s.am.TabW, 50);
  EXPECT_EQ(s.am.HeaderNavX, 300);
  EXPECT_EQ(s.am.SettingsNavY, 120);
  EXPECT_TRUE(s.am.TabInited && s.am.HeaderNavInited && s.am.SettingsNavInited);

  s.am.TargetTabX = 200;
  s.am.SettingsTargetNavY = 220;
  EXPECT_TRUE(s.frame());
  EXPECT_DOUBLE_EQ(s.am.TabX, 124);          // 0.24 of the way
  EXPECT_DOUBLE_EQ(s.am.SettingsNavY, 146);  // 0.26 of the way
  int frames = 1;
  while (s.frame())
    ++frames;
  EXPECT_EQ(s.am.TabX, 200);  // snapped within 0.3
  EXPECT_EQ(s.am.SettingsNavY, 220);
  EXPECT_LT(frames, 40);
}

TEST(AnimManager, ScrollEasesAndSnaps) {
  SteppedAnim s;
  s.am.SettingsTargetScrollY = 100;
  s.am.CommTargetScrollY = -40;
  EXPECT_TRUE(s.frame());
  EXPECT_DOUBLE_EQ(s.am.SettingsScrollY, 22);
  EXPECT_DOUBLE_EQ(s.am.CommScrollY, -8.8);
  while (s.frame()) {
  }
  EXPECT_EQ(s.am.SettingsScrollY, 100);
  EXPECT_EQ(s.am.CommScrollY, -40);
}

TEST(AnimManager, DialogFadeRestartsForEachNewDialog) {
  SteppedAnim s;
  EXPECT_TRUE(s.frame("A"));
  EXPECT_DOUBLE_EQ(s.am.ModalAlpha, 0.26);
  for (int i = 0; i < 5; ++i)
    s.frame("A");
  EXPECT_GT(s.am.ModalAlpha, 0.8);
  EXPECT_TRUE(s.frame("B"));  // replacing the dialog starts again from transparent
  EXPECT_DOUBLE_EQ(s.am.ModalAlpha, 0.26);
  EXPECT_EQ(s.am.LastModal, "B");
  int frames = 1;
  while (s.frame("B"))
    ++frames;
  EXPECT_EQ(s.am.ModalAlpha, 1);
  EXPECT_NEAR(frames, 16, 2);  // about 16 frames
  EXPECT_FALSE(s.frame(""));
  EXPECT_EQ(s.am.ModalAlpha, 0);  // a closed dialog vanishes at once
  EXPECT_EQ(s.am.LastModal, "");
}

TEST(AnimManager, ToastShowsForItsTimeAndFades) {
  SteppedAnim s;
  double last = 0;
  int frames = 0, fadeOutFrames = 0;
  bool moving = true;
  while (moving && frames < 1000) {
    moving = s.frame("", "Saved");
    ++frames;
    if (s.am.ToastTimer > 0.6) {
      EXPECT_GE(s.am.ToastAlpha, last);  // fading in, then held at 1
    } else if (s.am.ToastTimer > 0) {
      ++fadeOutFrames;
      EXPECT_NEAR(s.am.ToastAlpha, last * 0.8, 1e-12);  // 20 % per frame
    }
    last = s.am.ToastAlpha;
  }
  // 3.2 s of 16 ms frames, all of them moving (also while the toast is held at full opacity,
  // or an idle editor would stop its frames and keep the toast for ever); the last 0.6 s fade
  // out; then alpha and timer are 0 and nothing moves.
  EXPECT_NEAR(frames, 200, 1);
  EXPECT_NEAR(fadeOutFrames, 37, 1);
  EXPECT_EQ(s.am.ToastAlpha, 0);
  EXPECT_EQ(s.am.ToastTimer, 0);
  EXPECT_FALSE(moving);
}

TEST(AnimManager, ToastTimerCountsRealTimeWithOddFramesReplaced) {
  SteppedAnim s;
  // More than 0.1 s since the last update (here since creation): counted as 16 ms.
  s.frame("", "Hello", milliseconds(5000));
  EXPECT_NEAR(s.am.ToastTimer, 3.2 - 0.016, 1e-12);
  s.frame("", "Hello", milliseconds(50));
  EXPECT_NEAR(s.am.ToastTimer, 3.2 - 0.016 - 0.05, 1e-12);
  s.frame("", "Hello", milliseconds(0));  // below 1 ms: also 16 ms
  EXPECT_NEAR(s.am.ToastTimer, 3.2 - 0.032 - 0.05, 1e-12);
  s.frame("", "Replaced", milliseconds(16));  // a new text keeps the running timer
  EXPECT_NEAR(s.am.ToastTimer, 3.2 - 0.048 - 0.05, 1e-12);
  s.frame("", "");
  EXPECT_EQ(s.am.ToastTimer, 0);
  EXPECT_EQ(s.am.ToastAlpha, 0);
}

TEST(AnimManager, SwitchFlipTakesTenFrames) {
  SteppedAnim s;
  EXPECT_EQ(s.am.GetSwitchProgress("sw", false), 0);  // first sight: final position
  const double want[] = {0.28, 0.43, 0.50, 0.74, 0.87, 0.93, 0.96, 0.98, 0.99, 1};
  for (int f = 0; f < 10; ++f) {
    const bool moving = s.frame();
    const double p = s.am.GetSwitchProgress("sw", true);
    EXPECT_NEAR(p, want[f], 0.005) << "frame " << f + 1;
    // Frame 1 starts from a settled switch; frame 10 is the first that no longer moves.
    EXPECT_EQ(moving, f > 0 && f < 9) << "frame " << f + 1;
  }
  EXPECT_EQ(s.am.Switches.at("sw"), 1);
  EXPECT_FALSE(s.frame());
}

TEST(AnimManager, UndrawnSwitchSettlesAtTheNearerEnd) {
  SteppedAnim s;
  s.am.Switches["a"] = 0.3;
  s.am.Switches["b"] = 0.7;
  while (s.frame()) {
  }
  EXPECT_EQ(s.am.Switches.at("a"), 0);
  EXPECT_EQ(s.am.Switches.at("b"), 1);
}

TEST(AnimatedSwitch, FirstDrawShowsFinalStateAndPressFlips) {
  SteppedAnim s;
  auto fm = testing::BitmapOnlyFonts();
  RgbaImage img(80, 40);
  bool on = true;
  InputState idle;
  EXPECT_FALSE(DrawAnimatedSwitch(Ui{img.view(), *fm, idle, s.am}, "toggle_hue", {10, 8}, on));
  EXPECT_EQ(s.am.Switches.at("toggle_hue"), 1);
  EXPECT_EQ(img.pixel(39, 19), ColorText);    // knob at x + 29
  EXPECT_EQ(img.pixel(21, 19), ColorAccent);  // track in the accent at progress 1

  // A press on the enlarged hit area's far corner flips it; the knob then starts moving.
  InputState press;
  press.MouseX = 54;
  press.MouseY = 34;
  press.MouseDown = press.JustPressed = true;
  const Ui ui{img.view(), *fm, press, s.am};
  EXPECT_TRUE(DrawAnimatedSwitch(ui, "toggle_hue", {10, 8}, on));
  EXPECT_FALSE(on);
  EXPECT_NEAR(s.am.Switches.at("toggle_hue"), 0.72, 1e-12);
  press.MouseX = 55;
  EXPECT_FALSE(DrawAnimatedSwitch(ui, "toggle_hue", {10, 8}, on));
}

}  // namespace
}  // namespace pinmark
