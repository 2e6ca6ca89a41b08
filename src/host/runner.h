// The host runner: the editor window's and tray's messages turned into editor calls and host
// actions, the callbacks the editor calls back with, the overlay updates and the saves.
//
// Everything here runs on the window thread (the thread that created the Runner) except the
// callbacks, which may come from any thread. A callback never touches a window, never takes
// the editor's mutex and never saves: it records what is to be done (overlay, save, hide) and,
// from another thread, posts one coalesced EditorChanged message. The window thread then does
// the work outside any frame: it takes the editor's mutex to read the state, redraws the
// overlay and saves. While the left button is held in the editor (a slider drag) saves wait
// until it is released, so a drag does not stall on disk writes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/task_runner.h"
#include "config/crosshair_config.h"
#include "host/editor_frame.h"
#include "host/host_editor.h"
#include "host/host_messages.h"
#include "host/overlay_painter.h"
#include "host/repaint_timer.h"
#include "host/utf16_char_joiner.h"
#include "host/window_system.h"

namespace pinmark {

class CrosshairRenderer;

struct RunnerDeps {
  HostEditor& editor;
  AppState& state;  // guarded by the editor's mutex
  CrosshairRenderer& renderer;
  TaskRunner& tasks;  // for the animation repaint timer
  WindowSystem& windows;
  // Writes the state file (its errors are ignored).
  std::function<void(const AppState&)> save;
};

class Runner {
 public:
  explicit Runner(RunnerDeps deps);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Installs the five callbacks in the editor. The destructor takes them out again.
  void installCallbacks();

  // Redraws the overlay from the state's settings and the crosshair switch.
  void updateOverlay();

  // --- Editor window messages -----------------------------------------------------------------
  void onSize(int64_t w, int64_t h);
  // Draws a frame and hands its BGRA bytes to show; arms the animation repaint.
  void paint(const std::function<void(const EditorFrame&)>& show);
  void onClose();
  // A key went down; ctrlHeld says whether Ctrl is held. False: not used (default handling).
  bool onKeyDown(int vk, bool ctrlHeld);
  // One UTF-16 code unit of typed text.
  void onChar(uint32_t unit);
  void onCommand(int id);
  void onMouseMove(int64_t x, int64_t y);
  void onLeftButtonDown(int64_t x, int64_t y);
  void onLeftButtonUp(int64_t x, int64_t y);
  // The mouse capture went to another window: a press or drag under way ends.
  void onCaptureLost();
  void onMouseWheel(int64_t delta);
  // The private messages; lParamLow is the low word of lParam (the tray's mouse message).
  void onHostMessage(HostMessage message, uint32_t lParamLow);
  // The screen's size changed: the overlay moves to the new centre.
  void onDisplayChange();
  // The shell (re)started: the tray icon is added again.
  void onTaskbarCreated();

  // --- Actions ---------------------------------------------------------------------------------
  void setEditorVisible(bool visible);
  void toggleCrosshair();
  void cyclePreset();
  // "Quit": saves, removes the tray icon and ends the message loop.
  void quit();

  // After the message loop: after a quit, lets the editor finish its uploads and saves what
  // changed meanwhile; stops the repaint timer either way.
  void finish();

  bool editorVisible() const { return editorVisible_; }
  bool crosshairVisible() const { return crosshairVisible_.load(); }
  const EditorFrame& frame() const { return frame_; }

 private:
  enum : unsigned { kPendingOverlay = 1, kPendingSave = 2, kPendingHide = 4 };

  // What the installed callbacks reach the runner through. The editor may keep copies of them
  // and call them from its tasks after the runner is gone: then they do nothing.
  struct CallbackLink {
    std::mutex mutex;
    Runner* runner = nullptr;  // guarded by mutex; null once the runner is destroyed
  };

  // Callback side (any thread).
  void request(unsigned what);
  // Window thread, outside frames: does what the callbacks asked for.
  void runPending();
  void saveNow();
  void saveSnapshot(const AppState& snapshot);
  void repaintIfVisible();
  template <typename F>
  void withInput(F&& f);

  HostEditor& editor_;
  AppState& state_;
  WindowSystem& windows_;
  const std::function<void(const AppState&)> save_;
  const std::thread::id windowThread_;
  const std::shared_ptr<CallbackLink> link_;

  OverlayPainter painter_;
  EditorFrame frame_;
  RepaintTimer repaint_;
  Utf16CharJoiner chars_;

  std::atomic<unsigned> pending_{0};
  std::atomic<bool> posted_{false};
  std::atomic<bool> crosshairVisible_{true};

  // Window thread only.
  bool editorVisible_ = true;
  bool buttonHeld_ = false;
  bool savePending_ = false;  // a save waits for the button to be released
  bool quitting_ = false;
};

}  // namespace pinmark
