// A fake editor and a fake window system for the host runner's tests: they record what the
// runner asks for, and the window system queues posted messages for a test's window thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/crosshair_config.h"
#include "host/host_editor.h"
#include "host/overlay_painter.h"
#include "host/runner.h"
#include "host/window_system.h"

namespace pinmark {

class FakeEditor final : public HostEditor {
 public:
  explicit FakeEditor(AppState& s) : state(s) {}

  void installCallbacks(HostCallbacks cb) override {
    std::lock_guard lock(mu);
    callbacks = std::move(cb);
  }
  void start() override { ++starts; }
  void render(const RgbaView& dst) override {
    std::lock_guard lock(mu);
    inFrame = true;
    ++frames;
    lastFrameSize = {dst.bounds.width(), dst.bounds.height()};
    if (onFrame) onFrame(*this);  // runs with mu held, like the editor's frame
    input.JustPressed = false;
    inFrame = false;
  }
  bool hasActiveAnimations() override {
    std::lock_guard lock(mu);
    return animating;
  }
  bool handleKeyDown(int vk) override {
    std::lock_guard lock(mu);
    keys.push_back(vk);
    return usesKeys;
  }
  void handleChar(char32_t ch) override {
    std::lock_guard lock(mu);
    chars.push_back(ch);
  }
  void handlePaste(std::string_view utf8) override {
    std::lock_guard lock(mu);
    pasted.emplace_back(utf8);
  }
  void handleScroll(int64_t delta) override {
    std::lock_guard lock(mu);
    scrolls.push_back(delta);
  }
  void finishBackgroundWork() override { ++finishes; }
  std::mutex& mutex() override { return mu; }
  void syncFromConfigLocked() override { syncedColor = state.Config.Color; }
  void setOverlayVisibleLocked(bool visible) override { overlayVisible = visible; }
  InputState& inputLocked() override { return input; }

  // Calls a callback the way the editor does: with mu held.
  void callLocked(const std::function<void(HostCallbacks&)>& f) {
    std::lock_guard lock(mu);
    f(callbacks);
  }

  AppState& state;
  std::mutex mu;
  HostCallbacks callbacks;
  InputState input;
  std::function<void(FakeEditor&)> onFrame;
  bool inFrame = false;
  bool animating = false;
  bool usesKeys = false;
  bool overlayVisible = true;
  int frames = 0, starts = 0, finishes = 0;
  std::pair<int64_t, int64_t> lastFrameSize;
  std::vector<int> keys;
  std::vector<char32_t> chars;
  std::vector<std::string> pasted;
  std::vector<int64_t> scrolls;
  std::string syncedColor;
};

class FakeWindows final : public WindowSystem {
 public:
  explicit FakeWindows(FakeEditor& editor) : editor_(editor) {}

  void post(HostMessage m) override {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(m);
    ++postCount_;
    queued_.notify_all();
  }
  // The next posted message; waits for one when wait is true.
  std::optional<HostMessage> take(bool wait) {
    std::unique_lock lock(queueMutex_);
    if (wait) queued_.wait(lock, [&] { return !queue_.empty(); });
    if (queue_.empty()) return std::nullopt;
    const HostMessage m = queue_.front();
    queue_.pop_front();
    return m;
  }
  std::vector<HostMessage> drain() {
    std::vector<HostMessage> out;
    while (auto m = take(false))
      out.push_back(*m);
    return out;
  }
  int postCount() {
    std::lock_guard lock(queueMutex_);
    return postCount_;
  }

  void showEditor(EditorShow how) override { shows.push_back(how); }
  void bringEditorToFront() override { ++fronts; }
  void invalidateEditor() override { ++invalidations; }
  ScreenSize screenSize() override { return screen; }
  void presentOverlay(const std::function<void(uint8_t*)>& draw, int32_t x, int32_t y) override {
    // The window system may wait for the window thread, which may wait for the editor's mutex
    // inside a frame: an update from anywhere else, or from inside a frame, could deadlock.
    if (std::this_thread::get_id() != windowThread || editor_.inFrame) ++misplacedUpdates;
    lastOverlay.assign(static_cast<size_t>(kOverlayBytes), 0xCD);
    draw(lastOverlay.data());
    lastOverlayPos = {x, y};
    ++overlayUpdates;
  }
  void captureMouse() override { captured = true; }
  void releaseMouse() override {
    captured = false;
    if (onRelease) onRelease();
  }
  void addTrayIcon() override { ++trayAdds; }
  void removeTrayIcon() override { ++trayRemoves; }
  void showTrayMenu() override { ++trayMenus; }
  std::string clipboardText() override { return clipboard; }
  void quitLoop() override { ++quits; }

  std::thread::id windowThread = std::this_thread::get_id();
  ScreenSize screen{1920, 1080};
  std::vector<EditorShow> shows;
  int fronts = 0, invalidations = 0, overlayUpdates = 0, misplacedUpdates = 0;
  std::vector<uint8_t> lastOverlay;
  OverlayPosition lastOverlayPos;
  bool captured = false;
  std::function<void()> onRelease;
  int trayAdds = 0, trayRemoves = 0, trayMenus = 0, quits = 0;
  std::string clipboard;

 private:
  FakeEditor& editor_;
  std::mutex queueMutex_;
  std::condition_variable queued_;
  std::deque<HostMessage> queue_;
  int postCount_ = 0;
};

}  // namespace pinmark
