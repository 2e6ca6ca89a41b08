// Renderer costs, each beside the bare memory cost of the same buffer in the same run so that
// results read as ratios: a fresh 256 x 256 buffer filled once (the floor of every overlay
// update) and a plain copy of it (the floor of the BGRA conversion).
// Run: pinmark_bench_render --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "render/crosshair_renderer.h"
#include "render/overlay_bitmap.h"

namespace pinmark {
namespace {

constexpr int64_t kSize = 256;

std::string assetsDir() {
  return (std::filesystem::path(__FILE__).parent_path() / ".." / "assets").string();
}

CrosshairRenderer& renderer() {
  static CrosshairRenderer r(assetsDir());
  return r;
}

void BM_BaselineFreshBufferFill(benchmark::State& st) {
  for (auto _ : st) {
    RgbaImage img(kSize, kSize);
    std::memset(img.data(), 0x5A, img.bytes().size());
    benchmark::DoNotOptimize(img.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BaselineFreshBufferFill);

void drawFresh(benchmark::State& st, const CrosshairConfig& cfg) {
  CrosshairRenderer& r = renderer();
  {
    RgbaImage warm(kSize, kSize);
    r.drawCrosshair(warm.view(), cfg, kSize / 2, kSize / 2, 1);  // image cache filled
  }
  for (auto _ : st) {
    RgbaImage img(kSize, kSize);
    r.drawCrosshair(img.view(), cfg, kSize / 2, kSize / 2, 1);
    benchmark::DoNotOptimize(img.data());
    benchmark::ClobberMemory();
  }
}

void BM_DrawDefaultCyan(benchmark::State& st) {
  drawFresh(st, defaultPresets().at("Default Cyan"));
}
BENCHMARK(BM_DrawDefaultCyan);

void BM_DrawTacticalDual(benchmark::State& st) {
  drawFresh(st, defaultPresets().at("Tactical Dual"));
}
BENCHMARK(BM_DrawTacticalDual);

void BM_DrawRotated45(benchmark::State& st) {
  CrosshairConfig cfg = defaultPresets().at("Tactical Dual");
  cfg.rotation = 45;
  drawFresh(st, cfg);
}
BENCHMARK(BM_DrawRotated45);

void BM_DrawImage(benchmark::State& st) {
  CrosshairConfig cfg = defaultConfig();
  cfg.customLines = false;
  cfg.size = st.range(0);
  drawFresh(st, cfg);
}
BENCHMARK(BM_DrawImage)->Arg(40)->Arg(200);

void BM_BaselineBufferCopy(benchmark::State& st) {
  RgbaImage img(kSize, kSize);
  std::vector<uint8_t> out(img.bytes().size());
  for (auto _ : st) {
    std::memcpy(out.data(), img.data(), out.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BaselineBufferCopy);

void BM_PremultipliedBgra(benchmark::State& st) {
  RgbaImage img(kSize, kSize);
  renderer().drawCrosshair(img.view(), defaultPresets().at("Tactical Dual"), 128, 128, 1);
  fillRectBlend(img.view(), 0, 0, kSize, kSize / 2, {30, 60, 90, 100});  // mixed alphas
  std::vector<uint8_t> out(img.bytes().size());
  for (auto _ : st) {
    premultipliedBgraInto(img, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PremultipliedBgra);

}  // namespace
}  // namespace pinmark

BENCHMARK_MAIN();
