// Motion stepped frame by frame on a hand-driven clock: the frame clock and animated switches
// of AnimManager, and the generic pieces (eased values and spans, keyed and timed fades) held
// the way the editor holds its indicators, scrolling, dialog fade and toast.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "render/pixels.h"
#include "ui/anim_manager.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/ui_context.h"
#include "ui/widgets.h"
#include "ui_test_support.h"

namespace pinmark {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The editor's moving values as it holds them: indicators that snap into place on their first
// target, eased scrolling, the dialog fade and the toast, stepped beside the manager's frame.
struct PageMotion {
  EasedSpan tab{.easing = {0.24, 0.3}, .snapOnFirstTarget = true};
  Eased settingsNav{.easing = {0.26, 0.3}, .snapOnFirstTarget = true};
  EasedSpan headerNav{.easing = {0.24, 0.3}, .snapOnFirstTarget = true};
  Eased settingsScroll{.easing = {0.22, 0.4}};
  Eased commScroll{.easing = {0.22, 0.4}};
  KeyedFade modal;
  TimedFade toast;

  bool update(AnimManager& am, std::string_view activeModal, std::string_view toastText) {
    bool moving = am.update();
    moving |= stepAll(tab, settingsNav, headerNav, settingsScroll, commScroll);
    moving |= modal.step(activeModal);
    moving |= toast.step(!toastText.empty(), am.frameSeconds());
    return moving;
  }
};

// An AnimManager on a clock that moves only when told to, and the page's motion beside it.
struct SteppedAnim {
  Clock::time_point now{};
  AnimManager am{[this] { return now; }};
  PageMotion page;
  bool frame(std::string_view modal = "", std::string_view toast = "",
             milliseconds step = milliseconds(16)) {
    now += step;
    return page.update(am, modal, toast);
  }
};

TEST(AnimManager, IdleManagerReportsNoMotion) {
  SteppedAnim s;
  EXPECT_FALSE(s.frame());
  EXPECT_FALSE(s.frame());
  auto real = makeAnimManager();  // on the steady clock
  EXPECT_FALSE(real->update());
  EXPECT_TRUE(real->switches.empty());
}

TEST(AnimManager, FrameTimeWithOddFramesReplaced) {
  SteppedAnim s;
  EXPECT_EQ(s.am.frameSeconds(), 0.016);  // before the first frame
  struct Case {
    milliseconds step;
    double want;
  };
  // More than 0.1 s since the last update (the first: since creation) or less than 1 ms:
  // counted as 16 ms.
  const Case cases[] = {{milliseconds(5000), 0.016}, {milliseconds(50), 0.05},
                        {milliseconds(0), 0.016},    {milliseconds(100), 0.1},
                        {milliseconds(101), 0.016},  {milliseconds(1), 0.001}};
  for (const Case& c : cases) {
    s.now += c.step;
    s.am.update();
    EXPECT_DOUBLE_EQ(s.am.frameSeconds(), c.want) << c.step.count();
    EXPECT_EQ(s.am.lastTime, s.now);
  }
}

TEST(Motion, IndicatorsSnapOnFirstPlacementThenSlide) {
  SteppedAnim s;
  PageMotion& p = s.page;
  p.tab.targetPos = 100;
  p.tab.targetLen = 50;
  p.headerNav.targetPos = 300;
  p.headerNav.targetLen = 80;
  p.settingsNav.target = 120;
  EXPECT_FALSE(s.frame());  // placing is not motion
  EXPECT_EQ(p.tab.pos, 100);
  EXPECT_EQ(p.tab.len, 50);
  EXPECT_EQ(p.headerNav.pos, 300);
  EXPECT_EQ(p.settingsNav.value, 120);
  EXPECT_TRUE(p.tab.placed && p.headerNav.placed && p.settingsNav.placed);

  p.tab.targetPos = 200;
  p.settingsNav.target = 220;
  EXPECT_TRUE(s.frame());
  EXPECT_DOUBLE_EQ(p.tab.pos, 124);            // 0.24 of the way
  EXPECT_DOUBLE_EQ(p.settingsNav.value, 146);  // 0.26 of the way
  int frames = 1;
  while (s.frame())
    ++frames;
  EXPECT_EQ(p.tab.pos, 200);  // snapped within 0.3
  EXPECT_EQ(p.settingsNav.value, 220);
  EXPECT_LT(frames, 40);
}

TEST(Motion, SpanMovesBothWhileEitherIsFarAndLandsBoth) {
  EasedSpan span{.easing = {0.24, 0.3}, .snapOnFirstTarget = true};
  // Without a length target the span is not placed: it eases from 0 instead.
  span.targetPos = 10;
  EXPECT_TRUE(span.step());
  EXPECT_FALSE(span.placed);
  EXPECT_DOUBLE_EQ(span.pos, 2.4);
  // The position is within 0.3 and the length is not: both move.
  span = EasedSpan{.easing = {0.24, 0.3}, .pos = 10, .len = 40, .targetPos = 10.2, .targetLen = 50};
  EXPECT_TRUE(span.step());
  EXPECT_DOUBLE_EQ(span.pos, 10 + 0.2 * 0.24);
  EXPECT_DOUBLE_EQ(span.len, 42.4);
  // Both within 0.3: both land, no motion.
  span = EasedSpan{
      .easing = {0.24, 0.3}, .pos = 10, .len = 40, .targetPos = 10.25, .targetLen = 39.75};
  EXPECT_FALSE(span.step());
  EXPECT_EQ(span.pos, 10.25);
  EXPECT_EQ(span.len, 39.75);
}

TEST(Motion, ScrollEasesAndSnaps) {
  SteppedAnim s;
  s.page.settingsScroll.target = 100;
  s.page.commScroll.target = -40;
  EXPECT_TRUE(s.frame());
  EXPECT_DOUBLE_EQ(s.page.settingsScroll.value, 22);
  EXPECT_DOUBLE_EQ(s.page.commScroll.value, -8.8);
  while (s.frame()) {
  }
  EXPECT_EQ(s.page.settingsScroll.value, 100);
  EXPECT_EQ(s.page.commScroll.value, -40);
  // Without snapOnFirstTarget the first target is slid to, not jumped to.
  Eased plain{.easing = {0.22, 0.4}, .target = 50};
  EXPECT_TRUE(plain.step());
  EXPECT_DOUBLE_EQ(plain.value, 11);
}

TEST(Motion, DialogFadeRestartsForEachNewDialog) {
  SteppedAnim s;
  const KeyedFade& modal = s.page.modal;
  EXPECT_TRUE(s.frame("A"));
  EXPECT_DOUBLE_EQ(modal.alpha, 0.26);
  for (int i = 0; i < 5; ++i)
    s.frame("A");
  EXPECT_GT(modal.alpha, 0.8);
  EXPECT_TRUE(s.frame("B"));  // replacing the dialog starts again from transparent
  EXPECT_DOUBLE_EQ(modal.alpha, 0.26);
  EXPECT_EQ(modal.key, "B");
  int frames = 1;
  while (s.frame("B"))
    ++frames;
  EXPECT_EQ(modal.alpha, 1);
  EXPECT_NEAR(frames, 16, 2);  // about 16 frames
  EXPECT_FALSE(s.frame(""));
  EXPECT_EQ(modal.alpha, 0);  // a closed dialog vanishes at once
  EXPECT_EQ(modal.key, "");
}

TEST(Motion, ToastShowsForItsTimeAndFades) {
  SteppedAnim s;
  const TimedFade& toast = s.page.toast;
  double last = 0;
  int frames = 0, fadeOutFrames = 0;
  bool moving = true;
  while (moving && frames < 1000) {
    moving = s.frame("", "Saved");
    ++frames;
    if (toast.remaining > 0.6) {
      EXPECT_GE(toast.alpha, last);  // fading in, then held at 1
    } else if (toast.remaining > 0) {
      ++fadeOutFrames;
      EXPECT_NEAR(toast.alpha, last * 0.8, 1e-12);  // 20 % per frame
    }
    last = toast.alpha;
  }
  // 3.2 s of 16 ms frames, all of them moving (also while the toast is held at full opacity,
  // or an idle editor would stop its frames and keep the toast for ever); the last 0.6 s fade
  // out; then alpha and timer are 0 and nothing moves.
  EXPECT_NEAR(frames, 200, 1);
  EXPECT_NEAR(fadeOutFrames, 37, 1);
  EXPECT_EQ(toast.alpha, 0);
  EXPECT_EQ(toast.remaining, 0);
  EXPECT_FALSE(moving);
}

TEST(Motion, ToastTimerCountsRealTimeWithOddFramesReplaced) {
  SteppedAnim s;
  const TimedFade& toast = s.page.toast;
  // More than 0.1 s since the last update (here since creation): counted as 16 ms.
  s.frame("", "Hello", milliseconds(5000));
  EXPECT_NEAR(toast.remaining, 3.2 - 0.016, 1e-12);
  s.frame("", "Hello", milliseconds(50));
  EXPECT_NEAR(toast.remaining, 3.2 - 0.016 - 0.05, 1e-12);
  s.frame("", "Hello", milliseconds(0));  // below 1 ms: also 16 ms
  EXPECT_NEAR(toast.remaining, 3.2 - 0.032 - 0.05, 1e-12);
  s.frame("", "Replaced", milliseconds(16));  // a new text keeps the running timer
  EXPECT_NEAR(toast.remaining, 3.2 - 0.048 - 0.05, 1e-12);
  s.frame("", "");
  EXPECT_EQ(toast.remaining, 0);
  EXPECT_EQ(toast.alpha, 0);
}

TEST(Motion, StepAllStepsEveryPieceEvenAfterOneMoves) {
  Eased a{.easing = {0.5, 0.1}, .target = 10}, b{.easing = {0.5, 0.1}},
      c{.easing = {0.5, 0.1}, .target = -4};
  EXPECT_TRUE(stepAll(a, b, c));
  EXPECT_EQ(a.value, 5);
  EXPECT_EQ(c.value, -2);  // stepped although a already moved
  EXPECT_FALSE(stepAll(b));
  EXPECT_FALSE(stepAll());
}

TEST(AnimManager, SwitchFlipTakesTenFrames) {
  SteppedAnim s;
  EXPECT_EQ(s.am.getSwitchProgress("sw", false), 0);  // first sight: final position
  const double want[] = {0.28, 0.43, 0.50, 0.74, 0.87, 0.93, 0.96, 0.98, 0.99, 1};
  for (int f = 0; f < 10; ++f) {
    const bool moving = s.frame();
    const double p = s.am.getSwitchProgress("sw", true);
    EXPECT_NEAR(p, want[f], 0.005) << "frame " << f + 1;
    // Frame 1 starts from a settled switch; frame 10 is the first that no longer moves.
    EXPECT_EQ(moving, f > 0 && f < 9) << "frame " << f + 1;
  }
  EXPECT_EQ(s.am.switches.at("sw"), 1);
  EXPECT_FALSE(s.frame());
}

TEST(AnimManager, UndrawnSwitchSettlesAtTheNearerEnd) {
  SteppedAnim s;
  s.am.switches["a"] = 0.3;
  s.am.switches["b"] = 0.7;
  while (s.frame()) {
  }
  EXPECT_EQ(s.am.switches.at("a"), 0);
  EXPECT_EQ(s.am.switches.at("b"), 1);
}

TEST(AnimatedSwitch, FirstDrawShowsFinalStateAndPressFlips) {
  SteppedAnim s;
  auto fm = testing_support::bitmapOnlyFonts();
  RgbaImage img(80, 40);
  bool on = true;
  InputState idle;
  EXPECT_FALSE(drawAnimatedSwitch(Ui{img.view(), *fm, idle, s.am}, "toggle_hue", {10, 8}, on));
  EXPECT_EQ(s.am.switches.at("toggle_hue"), 1);
  EXPECT_EQ(img.pixel(39, 19), ColorText);    // knob at x + 29
  EXPECT_EQ(img.pixel(21, 19), ColorAccent);  // track in the accent at progress 1

  // A press on the enlarged hit area's far corner flips it; the knob then starts moving.
  InputState press;
  press.mouseX = 54;
  press.mouseY = 34;
  press.mouseDown = press.justPressed = true;
  const Ui ui{img.view(), *fm, press, s.am};
  EXPECT_TRUE(drawAnimatedSwitch(ui, "toggle_hue", {10, 8}, on));
  EXPECT_FALSE(on);
  EXPECT_NEAR(s.am.switches.at("toggle_hue"), 0.72, 1e-12);
  press.mouseX = 55;
  EXPECT_FALSE(drawAnimatedSwitch(ui, "toggle_hue", {10, 8}, on));
}

}  // namespace
}  // namespace pinmark
