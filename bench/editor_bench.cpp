// Whole editor frames (960 x 620, the window at start), each measured beside a fill of the same
// buffer in the same run: every iteration draws one frame and then fills the whole buffer once
// with FillRectBlend, and the counters report both medians, their ratio (the frame's cost in
// fills of the window) and the heap allocations of one warm frame (allocs_per_frame; a warm
// frame is meant to allocate nothing). Frames: each settings tab, the colour picker open, and
// the preset menu open over 100 own presets, and the Community page with 24 cards (previews
// included), with ordinary and with hostile service texts.
// Run: pinmark_bench_editor --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "api/client.h"
#include "api/records.h"
#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "config/crosshair_config.h"
#include "editor/editor.h"
#include "render/crosshair_renderer.h"
#include "render/pixels.h"
#include "ui/font_manager.h"
#include "ui/palette.h"

namespace pinmark {
namespace {

using BenchClock = std::chrono::steady_clock;
constexpr int64_t kW = 960, kH = 620;

const std::filesystem::path& assetsDir() {
  static const std::filesystem::path dir =
      std::filesystem::path(__FILE__).parent_path() / ".." / "assets";
  return dir;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// An editor on a manual clock and runner, drawing into a window-sized buffer.
struct Rig {
  explicit Rig(AppState initial) : state(std::move(initial)) {
    FontSearchLists lists;
    lists.regular = lists.bold = {(assetsDir() / "Raleway.ttf").string()};
    fonts = FontManager::FromSearchLists(lists);
    ed = NewEditor(EditorDeps{renderer, *fonts, tasks, clock, nullptr}, state);
  }
  void frame() { ed->Render(img.view()); }

  ManualClock clock;
  ManualTaskRunner tasks{clock};
  std::unique_ptr<FontManager> fonts;
  CrosshairRenderer renderer{(assetsDir()).string()};
  AppState state;
  std::unique_ptr<Editor> ed;
  RgbaImage img{kW, kH};
};

// Draws frames of rig (after `setup` and enough warm-up frames for every animation to settle
// and every cache to fill) alternately with a fill of the whole buffer.
void runFrames(benchmark::State& st, Rig& rig, const std::function<void(Editor&)>& setup) {
  setup(*rig.ed);
  for (int i = 0; i < 60; ++i) {
    rig.clock.advance(std::chrono::milliseconds(14));
    rig.frame();
  }
  const RgbaView dst = rig.img.view();
  std::vector<double> frameTimes, fillTimes;
  frameTimes.reserve(1 << 16);
  fillTimes.reserve(1 << 16);
  int64_t allocations = 0, frames = 0;
  for (auto _ : st) {
    rig.clock.advance(std::chrono::milliseconds(14));
    const int64_t allocBefore = bench::AllocationsSoFar();
    const auto t0 = BenchClock::now();
    rig.frame();
    benchmark::ClobberMemory();
    const auto t1 = BenchClock::now();
    allocations += bench::AllocationsSoFar() - allocBefore;
    ++frames;
    FillRectBlend(dst, 0, 0, kW, kH, ColorCardBg);
    benchmark::ClobberMemory();
    const auto t2 = BenchClock::now();
    const double frameSeconds = std::chrono::duration<double>(t1 - t0).count();
    st.SetIterationTime(frameSeconds);
    frameTimes.push_back(frameSeconds);
    fillTimes.push_back(std::chrono::duration<double>(t2 - t1).count());
  }
  const double frameMedian = median(frameTimes), fillMedian = median(fillTimes);
  st.counters["median_us"] = frameMedian * 1e6;
  st.counters["fill_median_us"] = fillMedian * 1e6;
  st.counters["x_fill"] = fillMedian > 0 ? frameMedian / fillMedian : 0;
  st.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

// The mouse rests over the settings card, as it does while the user works there.
void mouseOverSettings(Editor& ed) {
  ed.Input.MouseX = 600;
  ed.Input.MouseY = 300;
}

void BM_EditorFrameTab(benchmark::State& st) {
  Rig rig(DefaultAppState());
  runFrames(st, rig, [&](Editor& ed) {
    mouseOverSettings(ed);
    ed.ActiveTab = static_cast<int>(st.range(0));
  });
}
BENCHMARK(BM_EditorFrameTab)
    ->ArgName("tab")
    ->Arg(kTabGeneral)
    ->Arg(kTabInner)
    ->Arg(kTabOuter)
    ->UseManualTime();

void BM_EditorFrameColorPicker(benchmark::State& st) {
  Rig rig(DefaultAppState());
  runFrames(st, rig, [](Editor& ed) {
    mouseOverSettings(ed);
    ed.colorPickerOpen = true;
    ed.colorPickerAnchorX = kW - 18 - 230;  // under the "Palette" button
    ed.colorPickerAnchorY = 70 + 58 + 66;
  });
}
BENCHMARK(BM_EditorFrameColorPicker)->UseManualTime();

void BM_EditorFramePresetMenu100(benchmark::State& st) {
  AppState state = DefaultAppState();
  for (int i = 1; i <= 100; ++i)
    state.CustomPresets["Custom " + std::to_string(i)] = DefaultConfig();
  Rig rig(std::move(state));
  runFrames(st, rig, [](Editor& ed) {
    ed.Input.MouseX = 400;  // over the menu's rows
    ed.Input.MouseY = 300;
    ed.PresetMenuOpen = true;
  });
}
BENCHMARK(BM_EditorFramePresetMenu100)->UseManualTime();

// 24 community crosshairs in four styles; hostile ones carry huge names, authors, codes,
// descriptions and tags (long unbroken runs, combining marks, controls, broken bytes).
std::vector<CommunityCrosshair> communityItems(bool hostile) {
  static const char* const kConfigs[] = {
      R"({"color":"#00ff88"})",
      R"({"color":"#ff4040","centerDot":true,"dotSize":3,"innerOffset":6})",
      R"({"color":"#ffd000","outerShow":true,"outerOffset":14,"outerHorizLength":6})",
      R"({"color":"#c084fc","rotation":45,"innerHorizLength":14,"innerVertLength":14})",
  };
  std::string combining;
  for (int i = 0; i < 20000; ++i)
    combining += "e\xCC\x81\xCC\x81";
  const std::vector<std::string> texts = {std::string(200000, 'W'), combining,
                                          std::string(50000, '\n') + "x",
                                          "a " + std::string(100000, '\xE2')};
  std::vector<CommunityCrosshair> items;
  for (int i = 0; i < 24; ++i) {
    CommunityCrosshair c;
    c.ID = i + 1;
    c.ParsedConfig = parseConfigInto(kConfigs[i % 4]);
    c.LikesCount = i * 3;
    c.LikedByMe = i % 3 == 1;
    if (hostile) {
      const auto pick = [&](int k) { return texts[static_cast<size_t>((i + k) % 4)]; };
      c.Name = pick(0);
      c.Author = pick(1);
      c.ShareCode = "KV-" + pick(2);
      c.Description = pick(3) + " " + pick(0);
      c.GameTag = pick(1);
    } else {
      c.Name = "Cross " + std::to_string(i + 1);
      c.Author = i % 2 ? "marek" : "ana";
      c.ShareCode = "KV-" + std::to_string(100000 + i);
      c.Description =
          "Tight gap for long range duels, outlined so it stays visible on bright maps.";
      c.GameTag = "valorant";
    }
    items.push_back(std::move(c));
  }
  return items;
}

void BM_CommunityFrame24(benchmark::State& st) {
  Rig rig(DefaultAppState());
  std::vector<CommunityCrosshair> items = communityItems(st.range(0) != 0);
  runFrames(st, rig, [&](Editor& ed) {
    ed.ActivePage = kPageCommunity;
    ed.commLoaded = true;  // shown as fetched: the frame starts no request
    ed.commItems = std::move(items);
    ed.Input.MouseX = 400;  // over a card
    ed.Input.MouseY = 200;
  });
}
BENCHMARK(BM_CommunityFrame24)->ArgName("hostile")->Arg(0)->Arg(1)->UseManualTime();

}  // namespace
}  // namespace pinmark

BENCHMARK_MAIN();
