// Text in many scripts, warm: 24 community card titles (Latin with accents, Cyrillic, Greek,
// Hebrew, Arabic, Chinese, Japanese, Korean, emoji) measured and drawn as a frame of the
// Community page does, with the shipped font and Debian's fallback fonts (fonts-dejavu-core,
// fonts-wqy-microhei, fonts-noto-color-emoji). Reports the frame's time and its heap
// allocations (allocs_per_frame; a warm frame is meant to allocate nothing).
// Run: pinmark_bench_text --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "render/pixels.h"
#include "ui/font_manager.h"

namespace pinmark {
namespace {

const char* const kTitles[] = {
    "Zo\xC3\xAB's Pr\xC3\xA9"
    "cision Dot",
    "\xD0\xA2\xD0\xBE\xD1\x87\xD0\xBD\xD1\x8B\xD0\xB9 \xD0\xBF\xD1\x80\xD0\xB8\xD1\x86\xD0\xB5"
    "\xD0\xBB",
    "\xCE\xA3\xCF\x84\xCE\xB1\xCF\x85\xCF\x81\xCF\x8C\xCF\x82 \xCE\xB1\xCE\xBA\xCF\x81\xCE\xAF"
    "\xCE\xB2\xCE\xB5\xCE\xB9\xCE\xB1\xCF\x82",
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\x9B\xD7\x95\xD7\x95\xD7\xA0\xD7\xAA",
    "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84"
    "\xD9\x85",
    "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE7\x9A\x84\xE5\x87\x86\xE6\x98\x9F",
    "\xE3\x82\x86\xE3\x81\x86\xE3\x81\x8D\xE3\x81\xAE\xE7\x85\xA7\xE6\xBA\x96",
    "\xEA\xB9\x80\xEB\xAF\xBC\xEC\x88\x98 \xED\x81\xAC\xEB\xA1\x9C\xEC\x8A\xA4\xED\x97\xA4\xEC"
    "\x96\xB4",
    "\xF0\x9F\x98\x80\xF0\x9F\x8E\xAF \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD7\xA9\xD7\x9C"
    "\xD7\x95\xD7\x9D",
    "Classic Green",
    "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 Tricolore",
    "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e",
    "\xD0\x97\xD0\xB5\xD0\xBB\xD1\x91\xD0\xBD\xD1\x8B\xD0\xB9 \xD0\xBA\xD1\x80\xD0\xB5\xD1\x81"
    "\xD1\x82",
    "\xE6\x9C\x80\xE5\xBC\xBA\xE5\x87\x86\xE6\x98\x9F 2026",
    "\xD7\x99\xD7\xA8\xD7\x95\xD7\xA7 \xD7\x91\xD7\x94\xD7\x99\xD7\xA8",
    "\xD8\xA7\xD9\x84\xD9\x86\xD9\x82\xD8\xB7\xD8\xA9 \xD8\xA7\xD9\x84\xD8\xAD\xD9\x85\xD8\xB1"
    "\xD8\xA7\xD8\xA1",
    "\xE3\x82\xB5\xE3\x82\xA4\xE3\x83\x88 \xE8\xB5\xA4",
    "\xED\x95\x91\xED\x81\xAC \xEC\xA0\x90",
    "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB Pro Cross",
    "\xCE\x9C\xCE\xB9\xCE\xBA\xCF\x81\xCF\x8C \xCF\x83\xCE\xB7\xCE\xBC\xCE\xB5\xCE\xAF\xCE\xBF",
    "Se\xC3\xB1or T",
    "\xE2\x9D\xA4\xEF\xB8\x8F Valentine",
    "\xE9\x9D\x92\xE8\x89\xB2\xE5\x8D\x81\xE5\xAD\x97",
    "Sniper \xE2\x80\x94 \xD7\x90\xD7\x91 \xD8\xA8\xD8\xA8 \xE4\xB8\xAD",
};

std::unique_ptr<FontManager> fallbackFonts() {
  const std::string raleway =
      (std::filesystem::path(__FILE__).parent_path() / ".." / "assets" / "Raleway.ttf").string();
  FontSearchLists lists;
  lists.regular = {raleway};
  lists.bold = {raleway};
  lists.fallback = {FontFile{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
                    FontFile{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
                    FontFile{"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0}};
  return FontManager::fromSearchLists(lists);
}

// One frame: each title measured (for centring) and drawn in a 240 x 28 card row.
void BM_MixedScriptTitlesWarm(benchmark::State& st) {
  auto fm = fallbackFonts();
  RgbaImage img(260, 28 * 24);
  int64_t sink = 0;
  auto frame = [&] {
    int64_t y = 0;
    for (const char* title : kTitles) {
      const int64_t w = fm->measureStyled(title, 13, true).w;
      fm->drawStyled(img.view(), title, 13, true, 10 + (240 - w) / 2, y + 6,
                     Color{230, 230, 235, 255});
      sink += w;
      y += 28;
    }
  };
  frame();  // cold: shapes and renders every glyph once
  int64_t allocations = 0, frames = 0;
  for (auto _ : st) {
    const int64_t before = bench::allocationsSoFar();
    frame();
    allocations += bench::allocationsSoFar() - before;
    ++frames;
  }
  benchmark::DoNotOptimize(sink);
  st.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_MixedScriptTitlesWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pinmark

BENCHMARK_MAIN();
