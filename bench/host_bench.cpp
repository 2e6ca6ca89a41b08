// Host costs beside the bare memory cost of the same buffers in the same run, so results read
// as ratios: one overlay update (render the crosshair into the reused 256 x 256 buffer and
// premultiply it straight into the bitmap the window system hands over) against a fill of a
// fresh buffer of that size, and the editor frame's copy into the window's byte order against
// a fill of a frame-sized buffer and a plain copy of one (the floor of any conversion).
// Run: pinmark_bench_host --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "host/editor_frame.h"
#include "host/overlay_painter.h"
#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

std::string assetsDir() {
  return (std::filesystem::path(__FILE__).parent_path() / ".." / "assets").string();
}

void BM_BaselineOverlayFill(benchmark::State& st) {
  for (auto _ : st) {
    RgbaImage img(kOverlaySize, kOverlaySize);
    std::memset(img.data(), 0x5A, img.bytes().size());
    benchmark::DoNotOptimize(img.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BaselineOverlayFill);

// Every update draws a new picture: cfg and one opacity step below it alternately, as during a
// slider drag.
void overlayUpdate(benchmark::State& st, const CrosshairConfig& cfg) {
  CrosshairRenderer renderer(assetsDir());
  OverlayPainter painter(renderer);
  std::vector<uint8_t> windowBitmap(static_cast<size_t>(kOverlayBytes));
  CrosshairConfig step = cfg;
  step.opacity = cfg.opacity - 0.05;
  painter.paint(cfg, true, windowBitmap.data());  // image cache warm
  bool flip = false;
  for (auto _ : st) {
    painter.paint(flip ? step : cfg, true, windowBitmap.data());
    flip = !flip;
    benchmark::DoNotOptimize(windowBitmap.data());
    benchmark::ClobberMemory();
  }
}

// An update whose picture did not change (an offset drag): the last drawing is converted again.
void BM_OverlayUpdateOffsetOnly(benchmark::State& st) {
  CrosshairRenderer renderer(assetsDir());
  OverlayPainter painter(renderer);
  std::vector<uint8_t> windowBitmap(static_cast<size_t>(kOverlayBytes));
  CrosshairConfig cfg = defaultPresets().at("Tactical Dual");
  cfg.rotation = 45;
  int64_t offset = 0;
  for (auto _ : st) {
    cfg.offsetX = offset++ % 50;
    painter.paint(cfg, true, windowBitmap.data());
    benchmark::DoNotOptimize(windowBitmap.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OverlayUpdateOffsetOnly);

void BM_OverlayUpdateDefaultCyan(benchmark::State& st) {
  overlayUpdate(st, defaultPresets().at("Default Cyan"));
}
BENCHMARK(BM_OverlayUpdateDefaultCyan);

void BM_OverlayUpdateTacticalDual(benchmark::State& st) {
  overlayUpdate(st, defaultPresets().at("Tactical Dual"));
}
BENCHMARK(BM_OverlayUpdateTacticalDual);

void BM_OverlayUpdateImage(benchmark::State& st) {
  CrosshairConfig cfg = defaultConfig();
  cfg.customLines = false;
  cfg.size = 200;
  overlayUpdate(st, cfg);
}
BENCHMARK(BM_OverlayUpdateImage);

// The costliest kinds: an image filling the whole overlay, turned images and lines, and a
// thick outlined crosshair turned.
void BM_OverlayUpdateImageWorst(benchmark::State& st) {
  CrosshairConfig cfg = defaultConfig();
  cfg.customLines = false;
  cfg.crosshair = "Circle.png";
  cfg.size = st.range(0);
  cfg.rotation = static_cast<double>(st.range(1));
  cfg.enableHue = true;
  cfg.hue = 90;
  cfg.opacity = 0.8;
  overlayUpdate(st, cfg);
}
BENCHMARK(BM_OverlayUpdateImageWorst)->Args({256, 0})->Args({200, 45})->Args({256, 30});

// Drags that change the shape on every update, so no cached shape can be reused: the turn
// slider (a new angle each time) and the size slider of an image crosshair. One update per step;
// change(cfg, step) sets the dragged field.
template <typename Change>
void dragUpdate(benchmark::State& st, Change change) {
  CrosshairRenderer renderer(assetsDir());
  OverlayPainter painter(renderer);
  std::vector<uint8_t> windowBitmap(static_cast<size_t>(kOverlayBytes));
  CrosshairConfig cfg = defaultConfig();
  cfg.customLines = false;
  cfg.crosshair = "Circle.png";
  cfg.size = 200;
  int64_t step = 0;
  for (auto _ : st) {
    change(cfg, step++);
    painter.paint(cfg, true, windowBitmap.data());
    benchmark::DoNotOptimize(windowBitmap.data());
    benchmark::ClobberMemory();
  }
}

void BM_OverlayUpdateImageTurnDrag(benchmark::State& st) {
  dragUpdate(st, [](CrosshairConfig& cfg, int64_t step) {
    cfg.rotation = static_cast<double>(1 + step % 359);
  });
}
BENCHMARK(BM_OverlayUpdateImageTurnDrag);

void BM_OverlayUpdateImageSizeDrag(benchmark::State& st) {
  dragUpdate(st, [](CrosshairConfig& cfg, int64_t step) { cfg.size = 150 + step % 100; });
}
BENCHMARK(BM_OverlayUpdateImageSizeDrag);

void BM_OverlayUpdateLinesTurned(benchmark::State& st) {
  CrosshairConfig cfg = defaultPresets().at("Tactical Dual");
  cfg.rotation = 45;
  cfg.outline = true;
  cfg.outlineThickness = 6;
  cfg.outerThickness = 10;
  cfg.outerHorizLength = cfg.outerVertLength = 30;
  cfg.outerOffset = 40;
  overlayUpdate(st, cfg);
}
BENCHMARK(BM_OverlayUpdateLinesTurned);

void BM_BaselineEditorFrameFill(benchmark::State& st) {
  std::vector<uint8_t> buf(static_cast<size_t>(kEditorStartWidth * kEditorStartHeight * 4));
  for (auto _ : st) {
    std::memset(buf.data(), 0x5A, buf.size());
    benchmark::DoNotOptimize(buf.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BaselineEditorFrameFill);

void BM_BaselineEditorFrameCopy(benchmark::State& st) {
  const std::vector<uint8_t> src(static_cast<size_t>(kEditorStartWidth * kEditorStartHeight * 4),
                                 0x5A);
  std::vector<uint8_t> dst(src.size());
  for (auto _ : st) {
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BaselineEditorFrameCopy);

// The turn of a drawn frame into the window's bytes, in place (beginning a frame of an unchanged
// size costs nothing).
void BM_EditorFrameToWindowBytes(benchmark::State& st) {
  EditorFrame frame;
  frame.beginFrame();
  for (auto _ : st) {
    frame.beginFrame();
    frame.finishFrame();
    benchmark::DoNotOptimize(frame.windowBytes());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EditorFrameToWindowBytes);

}  // namespace
}  // namespace pinmark

BENCHMARK_MAIN();
