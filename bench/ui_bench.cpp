// Interface toolkit costs, each measured beside a fill of the same area in the same run: every
// iteration draws once and fills the same pixels once with fillRectBlend, and the counters
// report both medians and their ratio (the cost in fills of the same area), and the heap
// allocations one warm draw makes (allocs_per_draw; drawing is meant to allocate nothing).
// Run: pinmark_bench_ui --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "allocation_count.h"
#include "ui/anim_manager.h"
#include "ui/color_math.h"
#include "ui/font_manager.h"
#include "ui/gallery_sheet.h"
#include "ui/input_state.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/rounded_box_cache.h"
#include "ui/ui_context.h"
#include "ui/widgets.h"

namespace pinmark {
namespace {

using BenchClock = std::chrono::steady_clock;

const std::string& ralewayPath() {
  static const std::string path =
      (std::filesystem::path(__FILE__).parent_path() / ".." / "assets" / "Raleway.ttf").string();
  return path;
}

std::unique_ptr<FontManager> ralewayFonts() {
  FontSearchLists lists;
  lists.regular = {ralewayPath()};
  lists.bold = {ralewayPath()};
  return FontManager::fromSearchLists(lists);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Times op and a fill of `area` on dst alternately; the benchmark's own time is op's.
template <class Prepare, class Op>
void runBesideFill(benchmark::State& st, const RgbaView& dst, Rect area, Prepare prepare, Op op) {
  std::vector<double> opTimes, fillTimes;
  opTimes.reserve(1 << 20);
  fillTimes.reserve(1 << 20);
  int64_t allocations = 0, draws = 0;
  for (auto _ : st) {
    prepare();
    const int64_t allocBefore = bench::allocationsSoFar();
    const auto t0 = BenchClock::now();
    op();
    benchmark::ClobberMemory();
    const auto t1 = BenchClock::now();
    allocations += bench::allocationsSoFar() - allocBefore;
    ++draws;
    fillRectBlend(dst, area.x, area.y, area.w, area.h, ColorCardBg);
    benchmark::ClobberMemory();
    const auto t2 = BenchClock::now();
    const double opSeconds = std::chrono::duration<double>(t1 - t0).count();
    st.SetIterationTime(opSeconds);
    opTimes.push_back(opSeconds);
    fillTimes.push_back(std::chrono::duration<double>(t2 - t1).count());
  }
  const double opMedian = median(opTimes), fillMedian = median(fillTimes);
  st.counters["median_us"] = opMedian * 1e6;
  st.counters["fill_median_us"] = fillMedian * 1e6;
  st.counters["x_fill"] = fillMedian > 0 ? opMedian / fillMedian : 0;
  st.counters["allocs_per_draw"] =
      draws > 0 ? static_cast<double>(allocations) / static_cast<double>(draws) : 0;
}

constexpr const char* kLabel = "Inner Line Length 12.5 / Outline 0.75 px";  // 40 characters

void BM_Label40Cached(benchmark::State& st) {
  auto fm = ralewayFonts();
  RgbaImage img(400, 40);
  const TextSize size = fm->measureStyled(kLabel, 12, false);
  fm->drawText(img.view(), kLabel, 12, 0, 0, ColorText);  // face and glyphs cached
  runBesideFill(
      st, img.view(), Rect{0, 0, size.w, size.h}, [] {},
      [&] { fm->drawText(img.view(), kLabel, 12, 0, 0, ColorText); });
}
BENCHMARK(BM_Label40Cached)->UseManualTime();

void BM_Label40Uncached(benchmark::State& st) {
  RgbaImage img(400, 40);
  std::unique_ptr<FontManager> fm = ralewayFonts();
  const TextSize size = fm->measureStyled(kLabel, 12, false);
  // A fresh manager per iteration (its making not timed): the first draw makes the face and
  // rasterises every glyph.
  runBesideFill(
      st, img.view(), Rect{0, 0, size.w, size.h}, [&] { fm = ralewayFonts(); },
      [&] { fm->drawText(img.view(), kLabel, 12, 0, 0, ColorText); });
}
BENCHMARK(BM_Label40Uncached)->UseManualTime();

void BM_FillRoundedRect400x300(benchmark::State& st) {
  RgbaImage img(420, 320);
  runBesideFill(
      st, img.view(), Rect{10, 10, 400, 300}, [] {},
      [&] { fillRoundedRect(img.view(), 10, 10, 400, 300, 16, ColorCardBg); });
}
BENCHMARK(BM_FillRoundedRect400x300)->UseManualTime();

void BM_FillRoundedRect400x300Translucent(benchmark::State& st) {
  RgbaImage img(420, 320);
  runBesideFill(
      st, img.view(), Rect{10, 10, 400, 300}, [] {},
      [&] { fillRoundedRect(img.view(), 10, 10, 400, 300, 16, ColorHoverBg); });
}
BENCHMARK(BM_FillRoundedRect400x300Translucent)->UseManualTime();

void BM_FillCircleAA9_5(benchmark::State& st) {
  RgbaImage img(40, 40);
  // The disc's bounding box: 21 x 21 pixels around (20, 20).
  runBesideFill(
      st, img.view(), Rect{10, 10, 21, 21}, [] {},
      [&] { fillCircleAA(img.view(), 20, 20, 9.5, ColorText); });
}
BENCHMARK(BM_FillCircleAA9_5)->UseManualTime();

// A pill button's fill and outline (the Community cards' Import button) over the plain card
// colour the fill beside it leaves: copied from the kept picture after the first draw.
void BM_PillOverPlainBackground(benchmark::State& st) {
  RgbaImage img(120, 40);
  fillRectBlend(img.view(), 0, 0, 120, 40, ColorCardBg);
  const Rect box{10, 8, 80, 24};
  runBesideFill(
      st, img.view(), box, [] {},
      [&] {
        fillAndStrokeRoundedRect(img.view(), box, 7, withAlpha(ColorAccent, 38),
                                 withAlpha(ColorAccent, 125));
      });
}
BENCHMARK(BM_PillOverPlainBackground)->UseManualTime();

// The same over a background that is not one colour (a pixel of it changed before each draw):
// drawn corner by corner from the radius' profile.
void BM_PillOverPicture(benchmark::State& st) {
  RgbaImage img(120, 40);
  fillRectBlend(img.view(), 0, 0, 120, 40, ColorCardBg);
  const Rect box{10, 8, 80, 24};
  runBesideFill(
      st, img.view(), box, [&] { blendPixel(img.view(), 50, 20, ColorText); },
      [&] {
        fillAndStrokeRoundedRect(img.view(), box, 7, withAlpha(ColorAccent, 38),
                                 withAlpha(ColorAccent, 125));
      });
}
BENCHMARK(BM_PillOverPicture)->UseManualTime();

// A card's outline: translucent one-pixel sides and four corners of radius 12.
void BM_StrokeRoundedRect220x200(benchmark::State& st) {
  RgbaImage img(240, 220);
  runBesideFill(
      st, img.view(), Rect{10, 10, 220, 200}, [] {},
      [&] { strokeRoundedRect(img.view(), 10, 10, 220, 200, 12, ColorBorderMed); });
}
BENCHMARK(BM_StrokeRoundedRect220x200)->UseManualTime();

// A ring like the colour picker's marker, on a whole-pixel centre (drawn from the cached
// profile: arg 1) and between pixels (measured pixel by pixel: arg 0).
void BM_StrokeCircleAA9(benchmark::State& st) {
  RgbaImage img(40, 40);
  const double offset = st.range(0) == 1 ? 0 : 0.35;
  runBesideFill(
      st, img.view(), Rect{8, 8, 25, 25}, [] {},
      [&] { strokeCircleAA(img.view(), 20 + offset, 20 + offset, 9, 1.8, ColorText); });
}
BENCHMARK(BM_StrokeCircleAA9)->ArgName("whole_centre")->Arg(1)->Arg(0)->UseManualTime();

void BM_SliderRow(benchmark::State& st) {
  auto fm = ralewayFonts();
  RgbaImage img(600, 48);
  InputState in;
  in.mouseX = 400;
  in.mouseY = 20;
  double value = 12.5;
  AnimManager am;
  const Ui ui{img.view(), *fm, in, am};
  auto draw = [&] {
    drawSettingSliderRow(ui, "in_hlen", {0, 0, 600, 44}, "Inner Line Length", value,
                         {.min = 0, .max = 50, .step = 0.5});
  };
  draw();
  runBesideFill(
      st, img.view(), Rect{0, 0, 600, 44}, [] {}, draw);
}
BENCHMARK(BM_SliderRow)->UseManualTime();

void BM_GallerySheet(benchmark::State& st) {
  auto fm = ralewayFonts();
  RgbaImage sheet;
  drawGallerySheet(sheet, *fm);
  runBesideFill(
      st, sheet.view(), Rect{0, 0, kGalleryWidth, kGalleryHeight}, [] {},
      [&] { drawGallerySheet(sheet, *fm); });
}
BENCHMARK(BM_GallerySheet)->UseManualTime();

}  // namespace
}  // namespace pinmark

BENCHMARK_MAIN();
