// The host runner: the editor window's and tray's messages turned into editor calls and host
// actions, the callbacks the editor calls back with, the overlay updates and the saves.
//
// Everything here runs on the window thread (the thread that created the Runner), and so does the
// editor: nothing is locked. The editor calls its callbacks from inside a call the runner made
// into it; a callback never touches a window and never saves: it records what is to be done
// (overlay, save, hide), and the runner does that work once the editor call has returned, outside
// any frame. The one callback from other threads, onResultsQueued, posts one coalesced
// EditorChanged message, whose handling runs the editor's results and then the pending work.
// While the left button is held in the editor (a slider drag) saves wait until it is released, so
// a drag does not stall on disk writes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/task_runner.h"
#include "base/timer_handle.h"
#include "config/crosshair_config.h"
#include "host/editor_frame.h"
#include "host/foreground_preset.h"
#include "host/host_editor.h"
#include "host/host_messages.h"
#include "host/overlay_painter.h"
#include "host/raise_limiter.h"
#include "host/repaint_timer.h"
#include "host/utf16_char_joiner.h"
#include "host/window_system.h"

namespace pinmark {

class CrosshairRenderer;

struct RunnerDeps {
  HostEditor& editor;
  AppState& state;  // the editor's; both use it on the window thread
  CrosshairRenderer& renderer;
  TaskRunner& tasks;  // for the animation repaint timer
  WindowSystem& windows;
  // Writes the state file. A failure is shown in the editor (toast and header warning) and the
  // state stays in memory: the next change, a hide and the quit try again.
  std::function<Status(const AppState&)> save;
  // Told the hotkeys and the aiming button at the start and after every change of the state
  // (may be empty).
  std::function<void(const AppState&)> settingsChanged = {};
};

class Runner {
 public:
  explicit Runner(RunnerDeps deps);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Installs the callbacks in the editor. The destructor takes them out again.
  void installCallbacks();

  // Redraws the overlay from the state's settings and the crosshair switch.
  void updateOverlay();

  // --- Editor window messages -----------------------------------------------------------------
  void onSize(int64_t w, int64_t h);
  // Draws a frame and hands its BGRA bytes to show; arms the animation repaint.
  void paint(const std::function<void(const EditorFrame&)>& show);
  void onClose();
  // A key went down with Ctrl, Shift and Alt held or not. False: not used (default handling).
  bool onKeyDown(int vk, bool ctrlHeld, bool shiftHeld = false, bool altHeld = false);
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
  // The monitors or their resolutions changed: the overlay moves to its monitor's new centre.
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

  // Does the work the editor's callbacks asked for during calls made into the editor directly
  // rather than through the runner (the script host's and tests' direct changes).
  void runEditorRequests() { runPending(); }

  bool editorVisible() const { return editorVisible_; }
  bool crosshairVisible() const { return editor_.overlayVisible(); }
  // The editor takes every key as a new hotkey now.
  bool capturesKeys() const { return editor_.capturesKeys(); }
  // Whether the overlay shows the crosshair now (the switch, the aiming button, linked games).
  bool crosshairShown() const;
  // Where the overlay's top-left corner goes: centred on the chosen monitor, plus the offsets.
  OverlayPosition overlayPosition() const;
  const EditorFrame& frame() const { return frame_; }
  // The crosshair the overlay is drawn from: the one the editor last reported.
  const CrosshairConfig& crosshair() const { return crosshair_; }
  // Editor frames drawn since the start: a window left alone draws none.
  uint64_t framesDrawn() const { return framesDrawn_; }

 private:
  enum : unsigned { kPendingOverlay = 1, kPendingSave = 2, kPendingHide = 4 };

  // What the installed callbacks reach the runner through. A background task may call
  // onResultsQueued after the runner is gone: then it does nothing.
  struct CallbackLink {
    std::mutex mutex;
    // Null once the runner is destroyed. Written on the window thread with the mutex held; read
    // there without it, and on other threads with it.
    Runner* runner = nullptr;
  };

  // Records work the editor asked for; it runs when the editor call returns.
  void request(unsigned what) { pending_ |= what; }
  // Every call into the editor goes through here: the work its callbacks asked for runs as soon
  // as it returns, so no caller can forget it.
  template <typename F>
  auto callEditor(F&& call);
  // Outside frames: does what the callbacks asked for.
  void runPending();
  void saveNow();
  // Hands the hotkeys and the aiming button to whoever polls them, and the toggle's key to the
  // tray menu, when they changed.
  void bindingsChanged();
  void repaintIfVisible();
  // Another window came to the front: the overlay goes back on top (paced), and the crosshair
  // follows the foreground program's linked preset.
  void onForegroundChanged();
  void raiseOverlayPaced();
  template <typename F>
  void withInput(F&& f);

  HostEditor& editor_;
  AppState& state_;
  WindowSystem& windows_;
  const std::function<Status(const AppState&)> save_;
  const std::function<void(const AppState&)> settingsChanged_;
  TaskRunner& tasks_;
  const std::shared_ptr<CallbackLink> link_;

  OverlayPainter painter_;
  EditorFrame frame_;
  RepaintTimer repaint_;
  Utf16CharJoiner chars_;

  // Set by onResultsQueued from any thread: an EditorChanged message is on its way.
  std::atomic<bool> posted_{false};

  // The active crosshair as the editor last reported it; the overlay is drawn from it.
  CrosshairConfig crosshair_;
  unsigned pending_ = 0;
  uint64_t framesDrawn_ = 0;
  bool editorVisible_ = true;
  bool buttonHeld_ = false;
  bool savePending_ = false;  // a save waits for the button to be released
  bool saveFailing_ = false;  // the last save failed
  bool quitting_ = false;

  // The tray menu's toggle text as last handed to the window system.
  std::optional<std::string> trayToggleLabel_;

  // The aiming button hides the crosshair; the foreground program and what it shows.
  bool aimHidden_ = false;
  std::string foregroundProgram_;
  bool ownWindowInFront_ = false;
  // The links and the monitor the overlay was last drawn with.
  std::vector<GamePreset> links_;
  bool onlyLinked_ = false;
  std::string monitor_;
  RaiseLimiter raises_;
  TimerHandle raiseTimer_;                   // a paced re-raise waits ...
  std::optional<Clock::TimePoint> raiseAt_;  // ... until then
};

}  // namespace pinmark
