// The host's small pieces: overlay position and bitmap, the editor buffers, surrogate joining,
// the preset cycle order, hotkey edges and polling, the animation repaint timer, the monitor
// choice and the re-raise pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "host/editor_frame.h"
#include "host/hotkey_poller.h"
#include "host/monitor_choice.h"
#include "host/overlay_painter.h"
#include "host/preset_cycle.h"
#include "host/raise_limiter.h"
#include "host/repaint_timer.h"
#include "host/utf16_char_joiner.h"
#include "render/crosshair_renderer.h"
#include "render/overlay_bitmap.h"

namespace pinmark {
namespace {

using std::chrono::milliseconds;

// The overlay's half size is 128, so a 1920 by 1080 screen gives 960 - 128 = 832 and 540 - 128 =
// 412 before the offsets are added. Offsets are 64-bit but the result keeps the low 32 bits: 832 +
// 2147483647 wraps to -2147482817, while INT64_MIN adds 0 and INT64_MAX adds -1, giving 832 and
// 411.
TEST(OverlayPosition, CentrePlusOffsets) {
  struct Case {
    ScreenSize screen;
    int64_t dx, dy;
    OverlayPosition want;
  };
  const Case cases[] = {
      {{1920, 1080}, 0, 0, {832, 412}},
      {{1920, 1080}, 100, 0, {932, 412}},
      {{2560, 1440}, -50, 20, {1102, 612}},
      {{1365, 767}, 0, 0, {554, 255}},                    // odd sizes: halves truncated
      {{200, 100}, 0, 0, {-28, -78}},                     // smaller than the overlay: toward zero
      {{1920, 1080}, 2147483647, 0, {-2147482817, 412}},  // 32-bit wrap, no overflow
      {{1920, 1080}, INT64_MIN, INT64_MAX, {832, 411}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlayTopLeft(c.screen, c.dx, c.dy), c.want) << c.screen.width << " " << c.dx;
  }
}

// The crosshair drawn plainly onto a transparent 256 x 256 image and converted: what every
// painted picture must equal, however the painter got there.
std::vector<uint8_t> plainOverlay(CrosshairRenderer& renderer, const CrosshairConfig& cfg) {
  RgbaImage img(kOverlaySize, kOverlaySize);
  renderer.drawCrosshair(img.view(), cfg, kOverlaySize / 2, kOverlaySize / 2, 1);
  return premultipliedBgra(img);
}

TEST(OverlayPainter, DrawsTheCrosshairOrNothing) {
  CrosshairRenderer renderer("");
  OverlayPainter painter(renderer);
  std::vector<uint8_t> out(static_cast<size_t>(kOverlayBytes), 0xAB);
  const auto at = [&](int x, int y) {
    const size_t i = static_cast<size_t>((y * kOverlaySize + x) * 4);
    return std::array<uint8_t, 4>{out[i], out[i + 1], out[i + 2], out[i + 3]};
  };
  painter.paint(defaultConfig(), true, out.data());
  EXPECT_EQ(at(128, 114), (std::array<uint8_t, 4>{255, 180, 0, 255}));
  EXPECT_EQ(at(126, 113), (std::array<uint8_t, 4>{0, 0, 0, 255}));
  EXPECT_EQ(at(128, 128), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(at(0, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));

  // The reused buffers start clean: after a big crosshair, a small one comes out as drawn on a
  // transparent image, and so does one after an empty picture.
  CrosshairConfig small = defaultPresets().at("Precision Dot (Red)");
  CrosshairConfig big = defaultPresets().at("Tactical Dual");
  big.rotation = 30;
  const auto fresh = [&](const CrosshairConfig& cfg) { return plainOverlay(renderer, cfg); };
  CrosshairConfig clear = defaultConfig();
  clear.opacity = 0;
  for (const CrosshairConfig* cfg : {&big, &small, &clear, &big, &small}) {
    painter.paint(*cfg, true, out.data());
    EXPECT_EQ(out, fresh(*cfg)) << cfg->opacity << " " << cfg->rotation;
  }
  painter.paint(clear, true, out.data());
  EXPECT_EQ(std::vector<uint8_t>(out.size(), 0), out);

  painter.paint(defaultConfig(), false, out.data());
  EXPECT_EQ(std::vector<uint8_t>(out.size(), 0), out);
}

TEST(OverlayPainter, RepeatsAndOffsetChangesGiveThePlainPicture) {
  CrosshairRenderer renderer(PINMARK_ASSETS_DIR);
  OverlayPainter painter(renderer);
  const auto fresh = [&](const CrosshairConfig& cfg) { return plainOverlay(renderer, cfg); };
  CrosshairConfig image = defaultConfig();
  image.customLines = false;
  image.size = 120;
  CrosshairConfig moved = image;
  moved.offsetX = 40;
  moved.offsetY = -7;
  CrosshairConfig recoloured = moved;
  recoloured.color = "#FF0000";
  CrosshairConfig turned = recoloured;
  turned.rotation = 30;
  CrosshairConfig faded = turned;
  faded.opacity = 0.6;
  CrosshairConfig lines = defaultPresets().at("Tactical Dual");
  CrosshairConfig turnedLines = lines;
  turnedLines.rotation = 20;
  CrosshairConfig fadedLines = turnedLines;
  fadedLines.opacity = 0.3;
  // Each step paints over a buffer holding something else, so a byte left unwritten shows.
  const std::pair<const CrosshairConfig*, bool> steps[] = {
      {&image, true},       {&image, true},      {&moved, true},       {&moved, false},
      {&moved, true},       {&recoloured, true}, {&turned, true},      {&turned, true},
      {&faded, true},       {&turned, false},    {&turned, true},      {&lines, true},
      {&turnedLines, true}, {&fadedLines, true}, {&turnedLines, true}, {&image, true},
  };
  std::vector<uint8_t> out(static_cast<size_t>(kOverlayBytes));
  int step = 0;
  for (const auto& [cfg, visible] : steps) {
    std::fill(out.begin(), out.end(), static_cast<uint8_t>(0x11 * (step % 5 + 1)));
    painter.paint(*cfg, visible, out.data());
    if (visible) {
      EXPECT_EQ(out, fresh(*cfg)) << "step " << step;
    } else {
      EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0)) << "step " << step;
    }
    ++step;
  }
}

TEST(OverlayBitmapRows, ReportsTheRowsHoldingAnyByte) {
  RgbaImage img(20, 6);  // a row of 16-pixel blocks and a tail
  std::vector<uint8_t> out(img.bytes().size(), 0xEE);
  EXPECT_EQ(premultipliedBgraInto(img, out.data()), (RowSpan{0, 0}));
  EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0));
  img.view().at(18, 1)[0] = 7;  // colour under zero alpha still counts as content
  img.view().at(3, 4)[3] = 255;
  EXPECT_EQ(premultipliedBgraInto(img, out.data()), (RowSpan{1, 5}));
  EXPECT_EQ(out[(1 * 20 + 18) * 4], 0);
  EXPECT_EQ(out[(4 * 20 + 3) * 4 + 3], 255);
}

TEST(EditorFrame, ResizeRulesAndInPlaceTurn) {
  EditorFrame f;
  EXPECT_EQ(f.width(), 960);
  EXPECT_EQ(f.height(), 620);
  EXPECT_EQ(f.windowBytes(), nullptr);  // nothing held before the first frame
  EXPECT_FALSE(f.resize(0, 0));         // minimised
  EXPECT_FALSE(f.resize(9, 500));       // too small
  EXPECT_FALSE(f.resize(960, 620));     // same size
  EXPECT_TRUE(f.resize(1200, 800));

  const RgbaView v = f.beginFrame();
  EXPECT_EQ(v.bounds.width(), 1200);
  EXPECT_EQ(v.bounds.height(), 800);
  uint8_t* p = v.at(1199, 799);
  p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 40;
  f.finishFrame();
  const uint8_t* bytes = f.windowBytes();
  ASSERT_NE(bytes, nullptr);
  const size_t last = (1200 * 800 - 1) * 4;
  EXPECT_EQ(bytes[last + 0], 30);
  EXPECT_EQ(bytes[last + 1], 20);
  EXPECT_EQ(bytes[last + 2], 10);
  EXPECT_EQ(bytes[last + 3], 255);
  EXPECT_EQ(bytes[3], 255);  // transparent pixels are shown opaque too

  RgbaImage picture;
  f.pictureInto(picture);
  EXPECT_EQ(picture.pixel(1199, 799), (Color{10, 20, 30, 255}));
  EXPECT_EQ(picture.pixel(0, 0), (Color{0, 0, 0, 255}));

  // The next frame is drawn over the last one's pixels, as RGBA again.
  EXPECT_EQ(f.beginFrame().at(1199, 799), p);
  EXPECT_EQ(f.windowBytes(), nullptr);
}

// A frame too small for the editor, which leaves it alone, starts cleared: turning the last
// frame's bytes again would swap red and blue back on every frame.
TEST(EditorFrame, FramesTheEditorLeavesAloneStartCleared) {
  EditorFrame f;
  ASSERT_TRUE(f.resize(50, 40));
  uint8_t* p = f.beginFrame().at(3, 3);
  p[0] = 10, p[2] = 30;
  f.finishFrame();
  EXPECT_EQ(f.beginFrame().at(3, 3)[2], 0);
  f.finishFrame();
  EXPECT_EQ(f.windowBytes()[(3 * 50 + 3) * 4 + 2], 0);
}

// A high surrogate yields nothing until its partner arrives. For 0xD83D, 0xDE00 the joiner
// combines 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
TEST(Utf16CharJoiner, JoinsPairsAndDropsLoneSurrogates) {
  struct Case {
    std::vector<uint32_t> units;
    std::u32string want;
  };
  const Case cases[] = {
      {{'a', 0xE9, 0x20AC}, U"a\u00E9\u20AC"},
      {{0xD83D, 0xDE00}, U"\U0001F600"},
      {{0xDBFF, 0xDFFF}, U"\U0010FFFF"},
      {{0xDE00, 'x'}, U"x"},                      // low without high
      {{0xD83D, 'x'}, U"x"},                      // high followed by a plain character
      {{0xD83D, 0xD83D, 0xDE00}, U"\U0001F600"},  // the second high replaces the first
      {{0xD83D, 0x1F600, 0xDE00}, U""},           // not a code unit: dropped, and breaks the pair
  };
  for (const Case& c : cases) {
    // A new joiner for each case, since a high surrogate left waiting by one case would otherwise
    // pair with the start of the next.
    Utf16CharJoiner j;
    std::u32string got;
    for (uint32_t u : c.units) {
      if (auto ch = j.feed(u)) got.push_back(*ch);
    }
    EXPECT_EQ(got, c.want) << c.units.size();
  }
}

TEST(PresetCycle, BuiltInPresetsInByteOrder) {
  AppState s;
  s.presets = defaultPresets();
  s.customPresets["Mine"] = defaultConfig();
  struct Case {
    std::string active, want;
  };
  const Case cases[] = {
      {"Default Cyan", "Precision Dot (Red)"},
      {"Classic Green", "Default Cyan"},
      {"Precision Dot (Red)", "Tactical Dual"},
      {"Tactical Dual", "Valorant Pro"},
      {"Valorant Pro", "Classic Green"},
      {"Mine", "Classic Green"},
      {"", "Classic Green"},
  };
  for (const Case& c : cases) {
    s.activePreset = c.active;
    EXPECT_EQ(nextBuiltInPreset(s), c.want) << c.active;
  }
  s.presets.clear();
  EXPECT_EQ(nextBuiltInPreset(s), std::nullopt);
  s.presets["b"] = defaultConfig();
  s.presets["\xC3\xA9"] = defaultConfig();  // bytes above 0x7F sort after ASCII
  s.presets["a"] = defaultConfig();
  s.activePreset = "b";
  EXPECT_EQ(nextBuiltInPreset(s), "\xC3\xA9");
}

// One poll tick per step, kHotkeyPollInterval apart: the keys held, and the messages that tick
// posts.
struct PollStep {
  std::vector<int> held;
  std::vector<HostMessage> posted;
  // Zero means the foreground window is unknown, so steps about keys can leave it out without
  // causing a ForegroundChanged message. Zero in covering means no window lies above the overlay.
  uintptr_t foreground = 0;
  uintptr_t covering = 0;
};

// The ticks of one poll go on from where the last steps ended.
void runPollSteps(KeyPoll& poll, const std::vector<PollStep>& steps) {
  static Clock::TimePoint now{};
  for (size_t i = 0; i < steps.size(); ++i) {
    now += kHotkeyPollInterval;
    const PollStep& step = steps[i];
    const auto isDown = [&](int vk) {
      return std::find(step.held.begin(), step.held.end(), vk) != step.held.end();
    };
    const PollMessages got = poll.tick(now, isDown, step.foreground, step.covering);
    EXPECT_EQ(std::vector<HostMessage>(got.items.begin(), got.items.begin() + got.count),
              step.posted)
        << "step " << i;
  }
}

TEST(KeyPoll, DefaultKeysFireOnceWhenTheyGoDownWithoutModifiers) {
  using enum HostMessage;
  KeyPoll poll;
  // A key fires on the change from up to down between two ticks. In the fourth step F4 is still
  // down from before, so only F2 and F3 post.
  runPollSteps(poll, {
                         {{}, {}},
                         {{kVkF4}, {CyclePreset}},
                         {{kVkF4}, {}},  // held: no repeat
                         {{kVkF2, kVkF3, kVkF4}, {ToggleEditor, ToggleOverlay}},
                         {{}, {}},
                         {{kVkF4}, {CyclePreset}},      // seen up: fires again
                         {{kVkControlKey, kVkF2}, {}},  // a modifier the key lacks
                         {{}, {}},
                         {{kVkShiftKey, kVkF3}, {}},
                     });
}

TEST(KeyPoll, CombinationsFireOnlyWithExactlyTheirModifiers) {
  using enum HostMessage;
  constexpr int kVkF9 = 0x78;
  KeyPoll poll;
  HotkeySettings keys;
  keys.showEditor = {kVkF9, kComboCtrl | kComboShift};
  keys.toggleOverlay = {kVkF9, 0};  // the same key alone is another action
  keys.nextPreset = {};             // none
  poll.configure({keys, {}});
  runPollSteps(poll, {
                         {{kVkF4}, {}},
                         {{}, {}},
                         {{}, {}},
                         {{}, {}},
                         {{}, {}},  // the new combinations have rested
                         {{kVkControlKey, kVkShiftKey, kVkF9}, {ToggleEditor}},
                         {{}, {}},
                         {{kVkF9}, {ToggleOverlay}},
                         {{}, {}},
                         {{kVkControlKey, kVkF9}, {}},
                         {{}, {}},
                         {{kVkControlKey, kVkAltKey, kVkShiftKey, kVkF9}, {}},  // one too many
                         {{}, {}},
                         {{kVkControlKey, kVkShiftKey}, {}},
                         {{kVkControlKey, kVkShiftKey, kVkF9}, {ToggleEditor}},  // key last
                         {{kVkF9}, {}},  // modifiers let go, key still held: nothing
                     });
}

TEST(KeyPoll, NewBindingsIgnoreAKeyHeldAcrossTheChange) {
  using enum HostMessage;
  KeyPoll poll;
  runPollSteps(poll, {{{'K'}, {}}});
  HotkeySettings keys;
  keys.toggleOverlay = {'K', 0};
  poll.configure({keys, {}});
  runPollSteps(poll, {{{'K'}, {}},
                      {{}, {}},
                      {{}, {}},
                      {{}, {}},  // up for 50 ms: not yet
                      {{'K'}, {}},
                      {{}, {}},
                      {{}, {}},
                      {{}, {}},
                      {{}, {}},  // up for 75 ms: rested
                      {{'K'}, {ToggleOverlay}},
                      {{}, {}},
                      {{kVkF3}, {}},
                      {{kVkF2}, {ToggleEditor}}});  // an unchanged binding fires as before
}

// The combination that was just bound was pressed to choose it; the key state the poll reads may
// show that press only after the new bindings arrived (first still up, as a lagging view shows
// it, then down). That press is not a new one: the crosshair does not toggle. Once the keys have
// been up for the rest time the combination fires, and from then on as any other.
TEST(KeyPoll, ThePressThatChoseACombinationSeenLateDoesNotFireIt) {
  using enum HostMessage;
  constexpr int kVkF9 = 0x78;
  KeyPoll poll;
  runPollSteps(poll, {{{}, {}}});
  HotkeySettings keys;
  keys.toggleOverlay = {kVkF9, kComboCtrl | kComboShift};
  poll.configure({keys, {}});
  const std::vector<int> combo = {kVkControlKey, kVkShiftKey, kVkF9};
  runPollSteps(poll, {
                         {{}, {}},  // the view still lags: nothing held yet
                         {combo, {}},
                         {combo, {}},
                         {{}, {}},
                         {combo, {}},  // up for less than the rest time: still the same press
                         {{}, {}},
                         {{}, {}},
                         {{}, {}},
                         {{}, {}},
                         {combo, {ToggleOverlay}},
                         {{}, {}},
                         {combo, {ToggleOverlay}},  // settled: one tick up is enough again
                     });
}

TEST(KeyPoll, AimingButtonHidesWhileHeldOrToggles) {
  using enum HostMessage;
  KeyPoll poll;
  runPollSteps(poll, {{{kVkRightButton}, {}}});  // off by default
  poll.configure({{}, {AimButton::Right, AimMode::Hold}});
  // In hold mode the press posts AimHide and the release AimShow, with nothing in between. Other
  // hotkeys keep working meanwhile, and a button other than the chosen one is ignored.
  runPollSteps(poll, {
                         {{kVkRightButton}, {}},  // held across the change: not a press
                         {{}, {}},
                         {{kVkRightButton}, {AimHide}},
                         {{kVkRightButton, kVkF3}, {ToggleOverlay}},
                         {{}, {AimShow}},
                         {{kVkMiddleButton}, {}},
                     });
  poll.configure({{}, {AimButton::X2, AimMode::Toggle}});
  // In toggle mode releases post nothing and presses alternate between hide and show. The run ends
  // hidden on purpose, for the change that follows.
  runPollSteps(poll, {
                         {{}, {}},
                         {{kVkX2Button}, {AimHide}},
                         {{kVkX2Button}, {}},
                         {{}, {}},
                         {{kVkX2Button}, {AimShow}},
                         {{}, {}},
                         {{kVkX2Button}, {AimHide}},
                     });
  poll.configure({{}, {}});  // turned off while hidden: shown again
  runPollSteps(poll, {{{kVkX2Button}, {AimShow}}, {{}, {}}});
  for (AimButton b : {AimButton::Middle, AimButton::X1}) {
    poll.configure({{}, {b, AimMode::Hold}});
    const int vk = b == AimButton::Middle ? kVkMiddleButton : kVkX1Button;
    // The empty first tick shows the button up after the change, so the next tick counts as a
    // press. Ending with AimShow leaves nothing hidden for the next button.
    runPollSteps(poll, {{{}, {}}, {{vk}, {AimHide}}, {{}, {AimShow}}});
  }
}

TEST(KeyPoll, ANewForegroundWindowIsReportedOnce) {
  using enum HostMessage;
  KeyPoll poll;
  // The poll remembers the last known window. An unknown one does not erase it, so 0x10 coming
  // back after 0 is no change. Hotkey messages come before the foreground message of the same
  // tick.
  runPollSteps(poll, {
                         {{}, {ForegroundChanged}, 0x10},
                         {{}, {}, 0x10},
                         {{}, {}, 0},  // unknown: nothing
                         {{}, {}, 0x10},
                         {{kVkF2}, {ToggleEditor, ForegroundChanged}, 0x20},
                     });
}

TEST(KeyPoll, WindowsAboveTheOverlayAreReportedWhenTheyComeAndWhileTheyStay) {
  using enum HostMessage;
  KeyPoll poll;
  // A covering window is reported even though the foreground stays the same. Once the overlay is
  // back on top the poll forgets that window, so 0x30 counts as new when it returns.
  std::vector<PollStep> steps = {
      {{}, {ForegroundChanged}, 0x10, 0},
      {{}, {ForegroundChanged}, 0x10, 0x30},  // raised, not activated
      {{}, {}, 0x10, 0},                      // the overlay back on top
      {{}, {ForegroundChanged}, 0x10, 0x30},  // raised again
      {{}, {ForegroundChanged}, 0x20, 0x40},  // both at once: one message
  };
  // Still covered (the raise undone before a tick saw it): again once per recheck period.
  for (int round = 0; round < 2; ++round) {
    // The period counts from the last report: kCoveredRecheckTicks - 1 silent ticks, then one
    // message. The second round shows that the count starts again after each report.
    for (int i = 1; i < kCoveredRecheckTicks; ++i)
      steps.push_back({{}, {}, 0x20, 0x40});
    steps.push_back({{}, {ForegroundChanged}, 0x20, 0x40});
  }
  runPollSteps(poll, steps);
}

// Runs the poller on a manual clock, so ticks happen only inside tasks.advance and the test
// decides what the keys look like at each one.
class HotkeyPollerTest : public ::testing::Test {
 protected:
  // Keys other than F2, F3 and F4 read as up, including the modifiers, so the default bindings
  // match without further setup.
  bool isDown(int vk) {
    std::lock_guard lock(mu);
    return vk == kVkF2 ? f2 : vk == kVkF3 ? f3 : vk == kVkF4 ? f4 : false;
  }
  // All three flags change under one lock, so a reader cannot see half of an update.
  void set(bool a, bool b, bool c) {
    std::lock_guard lock(mu);
    f2 = a, f3 = b, f4 = c;
  }

  ManualClock clock;
  ManualTaskRunner tasks{clock};
  std::mutex mu;
  bool f2 = false, f3 = false, f4 = false;
  std::vector<HostMessage> posted;
  // Declared last because its callbacks use the mutex, the key flags and the posted list. It is
  // then built after them and destroyed before them.
  HotkeyPoller poller{tasks, [this](int vk) { return isDown(vk); },
                      [this](HostMessage m) { posted.push_back(m); }};
};

TEST_F(HotkeyPollerTest, PollsEvery25MsAndPostsInKeyOrder) {
  poller.start();
  set(true, true, false);
  tasks.advance(milliseconds(24));
  EXPECT_TRUE(posted.empty());  // the first tick is 25 ms after the start
  tasks.advance(milliseconds(1));
  EXPECT_EQ(posted, (std::vector{HostMessage::ToggleEditor, HostMessage::ToggleOverlay}));

  posted.clear();
  set(false, false, true);
  // Forty ticks fall into this second, and only the first of them sees F4 go down.
  tasks.advance(milliseconds(1000));  // F4 held for a second: one step
  EXPECT_EQ(posted, (std::vector{HostMessage::CyclePreset}));

  posted.clear();
  set(false, false, false);
  tasks.advance(milliseconds(25));
  set(false, false, true);
  tasks.advance(milliseconds(10));  // pressed and released between two ticks: not seen
  set(false, false, false);
  // The time is 1060 ms here, so the ticks at 1075 and 1100 ms both find F4 up again.
  tasks.advance(milliseconds(40));
  EXPECT_TRUE(posted.empty());

  poller.stop();
  set(true, true, true);
  tasks.advance(milliseconds(100));
  EXPECT_TRUE(posted.empty());
  // Stopping also removes the pending timer, rather than letting it run once more without effect.
  EXPECT_EQ(tasks.nextTimerDeadline(), std::nullopt);
}

// The first animating frame sets the deadline and later frames leave it alone: a frame at 5 ms
// does not move it, so nothing happens at 13 ms and the repaint comes at 14 ms. The timer fires
// once, and the next request needs another afterFrame call.
TEST(RepaintTimer, OneTimerWhileAnimating) {
  ManualClock clock;
  ManualTaskRunner tasks(clock);
  int repaints = 0;
  RepaintTimer timer(tasks, [&] { ++repaints; });

  timer.afterFrame(false);
  EXPECT_EQ(tasks.nextTimerDeadline(), std::nullopt);  // idle: no timer

  timer.afterFrame(true);
  const auto deadline = tasks.nextTimerDeadline();
  ASSERT_TRUE(deadline);
  EXPECT_EQ(*deadline - clock.now(), milliseconds(14));
  tasks.advance(milliseconds(5));
  timer.afterFrame(true);  // a frame from input meanwhile adds no second timer
  tasks.advance(milliseconds(8));
  EXPECT_EQ(repaints, 0);
  tasks.advance(milliseconds(1));
  EXPECT_EQ(repaints, 1);
  tasks.advance(milliseconds(100));
  EXPECT_EQ(repaints, 1);  // no frame, no further request

  timer.afterFrame(true);
  // Stops with a request pending, which must be dropped and not delivered.
  timer.stop();
  tasks.advance(milliseconds(100));
  EXPECT_EQ(repaints, 1);
  timer.afterFrame(true);  // stopped for good
  EXPECT_EQ(tasks.nextTimerDeadline(), std::nullopt);
}

// A monitor without area is passed over at each stage, even when it is both named and primary. The
// last resort is an unnamed rectangle at the origin with the given screen size.
TEST(MonitorChoice, NamedThenPrimaryThenFirstThenScreen) {
  const MonitorRect left{"DP-1", 0, 0, 1920, 1080, false};
  const MonitorRect right{"HDMI-1", 1920, 0, 2560, 1440, true};
  const MonitorRect empty{"VIRTUAL", 0, 0, 0, 0, true};
  struct Case {
    std::vector<MonitorRect> monitors;
    std::string preferred;
    MonitorRect want;
  };
  const Case cases[] = {
      {{left, right}, "", right},                           // primary
      {{left, right}, "DP-1", left},                        // named beats primary
      {{left, right}, "DP-9", right},                       // unknown name: primary
      {{left, {"X", 1920, 0, 800, 600, false}}, "", left},  // none primary (Xvfb): first
      {{empty, left}, "", left},                            // no area: skipped, even when primary
      {{empty}, "VIRTUAL", {"", 0, 0, 1280, 720, false}},
      {{}, "", {"", 0, 0, 1280, 720, false}},  // none listed: the screen
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseMonitor(c.monitors, c.preferred, 1280, 720), c.want) << c.preferred;
  // With no monitors and a negative screen size the width is held at 0 instead of going negative.
  EXPECT_EQ(chooseMonitor({}, "", -5, -5).width, 0);
}

// Half of the free space is added to the monitor's origin: (2560 - 960) / 2 = 800 and (1440 - 620)
// / 2 = 410. Odd remainders are cut, so 1599 / 2 gives 799. A window 3000 wide would start 220
// left of the monitor, so the margin of 40 applies instead.
TEST(MonitorChoice, CentredOnTheMonitor) {
  const MonitorRect m{"HDMI-1", 1920, 100, 2560, 1440, true};
  EXPECT_EQ(centredOn(m, 960, 620, 40), (WindowOrigin{1920 + 800, 100 + 410}));
  EXPECT_EQ(centredOn(m, 3000, 620, 40), (WindowOrigin{1920 + 40, 100 + 410}));  // too wide
  EXPECT_EQ(centredOn(m, 961, 621, 40), (WindowOrigin{1920 + 799, 100 + 409}));
  // Centring adds 45 to an origin only 10 below the largest 32-bit value, so the sum has to be
  // formed in a wider type before clamping.
  const MonitorRect far{"X", INT32_MAX - 10, 0, 100, 100, false};
  EXPECT_EQ(centredOn(far, 10, 10, 0).x, INT32_MAX);  // clamped, no overflow
}

// A true result from due uses up the request and starts the pause, so callers must raise when they
// get it. Asking without a request starts no pause, which is why the first request is still due at
// t0.
TEST(RaiseLimiter, AtOnceThenPaced) {
  RaiseLimiter r;
  const Clock::TimePoint t0{std::chrono::seconds(100)};
  EXPECT_FALSE(r.due(t0));
  EXPECT_EQ(r.nextDue(), std::nullopt);
  r.request();
  EXPECT_TRUE(r.due(t0));
  EXPECT_FALSE(r.due(t0));  // consumed
  r.request();
  r.request();  // requests while waiting merge
  EXPECT_FALSE(r.due(t0 + milliseconds(100)));
  EXPECT_EQ(r.nextDue(), t0 + kRaisePause);
  EXPECT_TRUE(r.due(t0 + kRaisePause));
  // The two merged requests were answered by one raise, so nothing is left even long after the
  // pause.
  EXPECT_FALSE(r.due(t0 + kRaisePause * 3));
}

}  // namespace
}  // namespace pinmark
