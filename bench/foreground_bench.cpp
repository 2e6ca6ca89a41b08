// Pinmark's own work per change of the foreground window (goal: well under 1 ms): the host runner
// asked for the new program, the linked-preset decision, the paced re-raise, and, when the
// crosshair changes, the overlay update drawn into the bitmap the window system hands over. The
// window system is a stand-in that answers at once, so system calls are not part of the figure.
// Also the key poll's own tick (3 hotkeys, the aiming button and the foreground check).
// Run: pinmark_bench_foreground --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "host/host_editor.h"
#include "host/hotkey_poller.h"
#include "host/runner.h"
#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

std::string assetsDir() {
  return (std::filesystem::path(__FILE__).parent_path() / ".." / "assets").string();
}

class StandInEditor final : public HostEditor {
 public:
  void installCallbacks(EditorCallbacks) override {}
  void start() override {}
  void render(const RgbaView&) override {}
  bool hasActiveAnimations() override { return false; }
  bool handleKeyDown(int) override { return false; }
  void handleChar(char32_t) override {}
  void handlePaste(std::string_view) override {}
  void handleScroll(int64_t) override {}
  bool runResults() override { return false; }
  InputState& input() override { return input_; }
  void activatePreset(const std::string&) override {}
  bool overlayVisible() const override { return true; }
  void setOverlayVisible(bool) override {}
  void noteSaveResult(const Status&) override {}
  void finishBackgroundWork() override {}

 private:
  InputState input_;
};

class StandInWindows final : public WindowSystem {
 public:
  void post(HostMessage) override {}
  void showEditor(EditorShow) override {}
  void bringEditorToFront() override {}
  void invalidateEditor() override {}
  ScreenSize screenSize() override { return {2560, 1440}; }
  void presentOverlay(const std::function<void(uint8_t*)>& draw, int32_t, int32_t) override {
    draw(bitmap.data());
  }
  void captureMouse() override {}
  void releaseMouse() override {}
  void addTrayIcon() override {}
  void removeTrayIcon() override {}
  void showTrayMenu() override {}
  std::string clipboardText() override { return {}; }
  void setClipboardText(std::string_view) override {}
  void quitLoop() override {}
  std::vector<MonitorRect> monitors() override { return monitorList; }
  std::string foregroundProgram() override { return foreground; }

  std::vector<uint8_t> bitmap = std::vector<uint8_t>(static_cast<size_t>(kOverlayBytes));
  std::vector<MonitorRect> monitorList = {{"\\\\.\\DISPLAY1", 0, 0, 2560, 1440, true},
                                          {"\\\\.\\DISPLAY2", 2560, 0, 1920, 1080, false}};
  std::string foreground;
};

// Alternates the foreground between two programs; linkedFirst links the first to a preset.
void foregroundChanges(benchmark::State& st, bool linkedFirst) {
  AppState state = defaultAppState();
  for (int i = 0; i < 50; ++i)
    state.gamePresets.push_back({"other" + std::to_string(i) + ".exe", "Classic Green"});
  if (linkedFirst) state.gamePresets.push_back({"game.exe", "Tactical Dual"});
  state.monitor = "\\\\.\\DISPLAY2";
  StandInEditor editor;
  StandInWindows windows;
  ManualClock clock;
  ManualTaskRunner tasks(clock);
  CrosshairRenderer renderer(assetsDir());
  Runner runner(RunnerDeps{editor, state, renderer, tasks, windows, {}});
  runner.updateOverlay();
  bool flip = false;
  for (auto _ : st) {
    windows.foreground = flip ? "explorer.exe" : "Game.exe";
    flip = !flip;
    runner.onHostMessage(HostMessage::ForegroundChanged, 0);
    benchmark::DoNotOptimize(windows.bitmap.data());
  }
}

void BM_ForegroundChangeUnlinked(benchmark::State& st) {
  foregroundChanges(st, false);
}
BENCHMARK(BM_ForegroundChangeUnlinked);

void BM_ForegroundChangeLinkedGame(benchmark::State& st) {
  foregroundChanges(st, true);
}
BENCHMARK(BM_ForegroundChangeLinkedGame);

void BM_KeyPollTick(benchmark::State& st) {
  KeyPoll poll;
  HotkeySettings keys;
  keys.showEditor = {0x78, kComboCtrl | kComboShift};
  poll.configure({keys, {AimButton::Right, AimMode::Hold}});
  const std::function<bool(int)> isDown = [](int vk) { return vk == 0x41; };
  for (auto _ : st) {
    PollMessages m = poll.tick(Clock::TimePoint{}, isDown, 0x1234);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_KeyPollTick);

}  // namespace
}  // namespace pinmark

BENCHMARK_MAIN();
