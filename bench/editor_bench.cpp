// Whole editor frames (960 x 620, the window at start), each measured beside a fill of the same
// buffer in the same run: every iteration draws one frame and then fills the whole buffer once
// with fillRectBlend, and the counters report both medians, their ratio (the frame's cost in
// fills of the window) and the heap allocations of one warm frame (allocs_per_frame; a warm
// frame is meant to allocate nothing). Frames: each settings tab, the colour picker open, and
// the preset menu open over 100 own presets, and the Community page with 24 cards (previews
// included), with ordinary service texts, hostile ones, and names, authors and descriptions in
// every script the players write in (drawn with Debian's fonts for them after Raleway, where
// installed: DejaVu Sans, WenQuanYi Micro Hei, Noto Color Emoji).
// Run: pinmark_bench_editor --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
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
  explicit Rig(AppState initial, bool fallbackFonts = false) : state(std::move(initial)) {
    FontSearchLists lists;
    lists.regular = lists.bold = {(assetsDir() / "Raleway.ttf").string()};
    if (fallbackFonts) {
      lists.fallback = {FontFile{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
                        FontFile{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
                        FontFile{"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0}};
    }
    fonts = FontManager::fromSearchLists(lists);
    ed = makeEditor(EditorDeps{renderer, *fonts, tasks, clock, nullptr}, state);
  }
  void frame() { ed->render(img.view()); }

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
    const int64_t allocBefore = bench::allocationsSoFar();
    const auto t0 = BenchClock::now();
    rig.frame();
    benchmark::ClobberMemory();
    const auto t1 = BenchClock::now();
    allocations += bench::allocationsSoFar() - allocBefore;
    ++frames;
    fillRectBlend(dst, 0, 0, kW, kH, ColorCardBg);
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
  ed.input.mouseX = 600;
  ed.input.mouseY = 300;
}

void BM_EditorFrameTab(benchmark::State& st) {
  Rig rig(defaultAppState());
  runFrames(st, rig, [&](Editor& ed) {
    mouseOverSettings(ed);
    ed.activeTab = static_cast<int>(st.range(0));
  });
}
BENCHMARK(BM_EditorFrameTab)
    ->ArgName("tab")
    ->Arg(kTabGeneral)
    ->Arg(kTabInner)
    ->Arg(kTabOuter)
    ->UseManualTime();

void BM_EditorFrameColorPicker(benchmark::State& st) {
  Rig rig(defaultAppState());
  runFrames(st, rig, [](Editor& ed) {
    mouseOverSettings(ed);
    ed.colorPickerOpen = true;
    ed.colorPickerAnchorX = kW - 18 - 230;  // under the "Palette" button
    ed.colorPickerAnchorY = 70 + 58 + 66;
  });
}
BENCHMARK(BM_EditorFrameColorPicker)->UseManualTime();

void BM_EditorFramePresetMenu100(benchmark::State& st) {
  AppState state = defaultAppState();
  for (int i = 1; i <= 100; ++i)
    state.customPresets["Custom " + std::to_string(i)] = defaultConfig();
  Rig rig(std::move(state));
  runFrames(st, rig, [](Editor& ed) {
    ed.input.mouseX = 400;  // over the menu's rows
    ed.input.mouseY = 300;
    ed.presetMenuOpen = true;
  });
}
BENCHMARK(BM_EditorFramePresetMenu100)->UseManualTime();

// What the cards of the Community frame carry.
enum class CardTexts { Ordinary, Hostile, EveryScript };

// A name, an author and a description per script: Latin with accents, Cyrillic, Greek, Hebrew,
// Arabic, Chinese, Japanese, Korean, emoji with Arabic and Hebrew.
struct ScriptTexts {
  const char* name;
  const char* author;
  const char* description;
};
constexpr ScriptTexts kEveryScript[] = {
    {"Caf\xC3\xA9 Pr\xC3\xA9\x63ision", "\xC3\x89lodie",
     "Lignes fines et point central, tr\xC3\xA8s lisible."},
    {"\xD0\x9F\xD1\x80\xD0\xB8\xD1\x86\xD0\xB5\xD0\xBB \xD0\x9D\xD0\xBE\xD1\x87\xD1\x8C",
     "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0",
     "\xD0\xA2\xD0\xBE\xD0\xBD\xD0\xBA\xD0\xB8\xD0\xB5 \xD0\xBB\xD0\xB8\xD0\xBD\xD0\xB8\xD0\xB8 "
     "\xD0\xB8 \xD1\x82\xD0\xBE\xD1\x87\xD0\xBA\xD0\xB0."},
    {"\xCE\xA3\xCF\x84\xCF\x8C\xCF\x87\xCE\xBF\xCF\x82 \xCE\x91\xCE\xBB\xCF\x86\xCE\xB1",
     "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82",
     "\xCE\x9B\xCE\xB5\xCF\x80\xCF\x84\xCE\xAD\xCF\x82 \xCE\xB3\xCF\x81\xCE\xB1\xCE\xBC\xCE\xBC"
     "\xCE\xAD\xCF\x82."},
    {"\xD7\x9B\xD7\x95\xD7\x95\xD7\xA0\xD7\xAA \xD7\x9C\xD7\x99\xD7\x9C\xD7\x94",
     "\xD7\xA0\xD7\x95\xD7\xA2\xD7\x94",
     "\xD7\xA7\xD7\x95\xD7\x95\xD7\x99\xD7\x9D \xD7\x93\xD7\xA7\xD7\x99\xD7\x9D."},
    {"\xD8\xAA\xD8\xB5\xD9\x88\xD9\x8A\xD8\xA8 \xD9\x84\xD9\x8A\xD9\x84\xD9\x8A",
     "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9",
     "\xD8\xAE\xD8\xB7\xD9\x88\xD8\xB7 \xD8\xB1\xD9\x81\xD9\x8A\xD8\xB9\xD8\xA9."},
    {"\xE5\xA4\x9C\xE9\x97\xB4\xE5\x87\x86\xE6\x98\x9F", "\xE5\xB0\x8F\xE6\x98\x8E",
     "\xE7\xBB\x86\xE7\xBA\xBF\xE5\x87\x86\xE6\x98\x9F\xE3\x80\x82"},
    {"\xE5\xA4\x9C\xE3\x81\xAE\xE7\x85\xA7\xE6\xBA\x96", "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89",
     "\xE7\xB4\xB0\xE3\x81\x84\xE7\xB7\x9A\xE3\x81\xA8\xE7\x82\xB9\xE3\x80\x82"},
    {"\xEC\x95\xBC\xEA\xB0\x84 \xEC\xA1\xB0\xEC\xA4\x80\xEC\xA0\x90", "\xEB\xAF\xBC\xEC\xA4\x80",
     "\xEC\x96\x87\xEC\x9D\x80 \xEC\x84\xA0."},
    {"\xF0\x9F\x98\x80\xF0\x9F\x8E\xAF \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
     "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
     "\xF0\x9F\x94\xA5 ana", "\xF0\x9F\x8E\xAF\xF0\x9F\x94\xA5 \xE2\x80\x94 mixed."},
};

// 24 community crosshairs in four styles; hostile ones carry huge names, authors, codes,
// descriptions and tags (long unbroken runs, combining marks, controls, broken bytes).
std::vector<CommunityCrosshair> communityItems(CardTexts kind) {
  const bool hostile = kind == CardTexts::Hostile;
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
    c.id = i + 1;
    c.parsedConfig = parseConfigInto(kConfigs[i % 4]);
    c.likesCount = i * 3;
    c.likedByMe = i % 3 == 1;
    if (hostile) {
      const auto pick = [&](int k) { return texts[static_cast<size_t>((i + k) % 4)]; };
      c.name = pick(0);
      c.author = pick(1);
      c.shareCode = "KV-" + pick(2);
      c.description = pick(3) + " " + pick(0);
      c.gameTag = pick(1);
    } else if (kind == CardTexts::EveryScript) {
      const ScriptTexts& t = kEveryScript[static_cast<size_t>(i) % std::size(kEveryScript)];
      c.name = t.name;
      c.author = t.author;
      c.shareCode = "KV-" + std::to_string(100000 + i);
      c.description = t.description;
      c.gameTag = "valorant";
    } else {
      c.name = "Cross " + std::to_string(i + 1);
      c.author = i % 2 ? "marek" : "ana";
      c.shareCode = "KV-" + std::to_string(100000 + i);
      c.description =
          "Tight gap for long range duels, outlined so it stays visible on bright maps.";
      c.gameTag = "valorant";
    }
    items.push_back(std::move(c));
  }
  return items;
}

void BM_CommunityFrame24(benchmark::State& st) {
  const auto kind = static_cast<CardTexts>(st.range(0));
  Rig rig(defaultAppState(), kind == CardTexts::EveryScript);
  std::vector<CommunityCrosshair> items = communityItems(kind);
  runFrames(st, rig, [&](Editor& ed) {
    ed.activePage = kPageCommunity;
    ed.commLoaded = true;  // shown as fetched: the frame starts no request
    ed.commItems = std::move(items);
    ed.input.mouseX = 400;  // over a card
    ed.input.mouseY = 200;
  });
}
// texts: 0 ordinary, 1 hostile, 2 every script.
BENCHMARK(BM_CommunityFrame24)->ArgName("texts")->Arg(0)->Arg(1)->Arg(2)->UseManualTime();

}  // namespace
}  // namespace pinmark

BENCHMARK_MAIN();
