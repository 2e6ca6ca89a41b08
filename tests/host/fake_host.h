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

#include "base/result_queue.h"
#include "config/crosshair_config.h"
#include "host/host_editor.h"
#include "host/overlay_painter.h"
#include "host/runner.h"
#include "host/window_system.h"

namespace pinmark {

// Like the editor, the fake is used on the window thread only; background work hands its
// results over through `results`, which the runner drains on EditorChanged.
class FakeEditor final : public HostEditor {
 public:
  explicit FakeEditor(AppState& s) : state(s) {}

  void installCallbacks(EditorCallbacks cb) override {
    callbacks = std::move(cb);
    results.setWake(callbacks.onResultsQueued);
  }
  void start() override { ++starts; }
  void render(const RgbaView& dst) override {
    inFrame = true;
    ++frames;
    lastFrameSize = {dst.bounds.width(), dst.bounds.height()};
    if (onFrame) onFrame(*this);
    inputState.justPressed = false;
    inFrame = false;
  }
  bool hasActiveAnimations() override { return animating; }
  bool handleKeyDown(int vk) override {
    keys.push_back(vk);
    keyModifiers.push_back(static_cast<uint8_t>((inputState.ctrlHeld ? kComboCtrl : 0) |
                                                (inputState.altHeld ? kComboAlt : 0) |
                                                (inputState.shiftHeld ? kComboShift : 0)));
    return usesKeys;
  }
  bool capturesKeys() const override { return capturing; }
  void handleChar(char32_t ch) override { chars.push_back(ch); }
  void handlePaste(std::string_view utf8) override { pasted.emplace_back(utf8); }
  void handleScroll(int64_t delta) override { scrolls.push_back(delta); }
  bool runResults() override { return results.runAll() > 0; }
  InputState& input() override { return inputState; }
  void finishBackgroundWork() override {
    ++finishes;
    if (onFinish) onFinish(*this);
  }
  // As the editor does: the preset becomes the active crosshair and is reported back.
  void activatePreset(const std::string& name) override {
    state.activePreset = name;
    state.config = state.presets.at(name);
    activated.push_back(name);
    if (callbacks.onCrosshairChanged) callbacks.onCrosshairChanged(state.config);
  }
  bool overlayVisible() const override { return overlayOn; }
  void setOverlayVisible(bool visible) override { overlayOn = visible; }
  // A change of the crosshair made inside the editor, reported as the editor reports it.
  void editCrosshair(const std::function<void(CrosshairConfig&)>& edit) {
    edit(state.config);
    callbacks.onCrosshairChanged(state.config);
  }
  void noteSaveResult(const Status& saved) override {
    saveResults.push_back(saved.ok() ? "" : saved.error());
  }

  AppState& state;
  ResultQueue results{SteadyClock::instance()};
  EditorCallbacks callbacks;
  InputState inputState;
  std::function<void(FakeEditor&)> onFrame, onFinish;
  bool inFrame = false;
  bool animating = false;
  bool usesKeys = false;
  bool overlayOn = true;
  int frames = 0, starts = 0, finishes = 0;
  std::pair<int64_t, int64_t> lastFrameSize;
  std::vector<int> keys;
  std::vector<char32_t> chars;
  std::vector<std::string> pasted;
  std::vector<int64_t> scrolls;
  std::vector<uint8_t> keyModifiers;     // with each key
  bool capturing = false;                // a Hotkeys row waits for keys
  std::vector<std::string> activated;    // presets activated by the host
  std::vector<std::string> saveResults;  // "" for a save that worked, else its error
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
    // The window system may wait for the window thread: an update from anywhere else, or from
    // inside a frame, could deadlock.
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
  void setTrayToggleLabel(std::string_view label) override { trayLabels.emplace_back(label); }
  std::string clipboardText() override { return clipboard; }
  void setClipboardText(std::string_view utf8) override { clipboard = utf8; }
  void quitLoop() override { ++quits; }
  std::vector<MonitorRect> monitors() override { return monitorList; }
  std::string foregroundProgram() override { return foreground; }
  bool ownWindowInFront() override { return ownInFront; }
  std::vector<std::string> openPrograms() override { return programs; }
  bool offersGamePresets() const override { return offersGames; }
  bool offersMonitorChoice() const override { return offersMonitors; }
  void raiseOverlay() override { ++raises; }
  LoginStart loginStart() override { return login; }
  Status setLoginStart(bool on) override {
    login = on ? LoginStart::On : LoginStart::Off;
    return Status::success();
  }

  std::thread::id windowThread = std::this_thread::get_id();
  std::vector<std::string> programs;
  bool offersGames = true, offersMonitors = true;
  ScreenSize screen{1920, 1080};
  std::vector<EditorShow> shows;
  int fronts = 0, invalidations = 0, overlayUpdates = 0, misplacedUpdates = 0;
  std::vector<uint8_t> lastOverlay;
  OverlayPosition lastOverlayPos;
  bool captured = false;
  std::function<void()> onRelease;
  int trayAdds = 0, trayRemoves = 0, trayMenus = 0, quits = 0;
  std::vector<std::string> trayLabels;  // every text the tray's toggle item was given
  std::string clipboard;
  std::vector<MonitorRect> monitorList;
  std::string foreground;
  bool ownInFront = false;
  int raises = 0;
  LoginStart login = LoginStart::Unsupported;

 private:
  FakeEditor& editor_;
  std::mutex queueMutex_;
  std::condition_variable queued_;
  std::deque<HostMessage> queue_;
  int postCount_ = 0;
};

}  // namespace pinmark
