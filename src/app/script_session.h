// The editor script's host: the program's runner over a window system with no windows, on a
// manual clock and task runner. Shared by the editor's tests and `pinmark-cli shot`, so what a
// script shows is what the program does with the same input.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "app/editor_host_adapter.h"
#include "app/script_window_system.h"
#include "base/result.h"
#include "config/crosshair_config.h"
#include "editor/script.h"
#include "host/runner.h"
#include "render/pixels.h"

namespace pinmark {

class CrosshairRenderer;
class Editor;
class ManualClock;
class ManualTaskRunner;

// An Editor driven by script events through the host's Runner, drawing its frames into one
// buffer of a fixed size.
//
// Each input event goes to the runner as the window's message would; then, as a message loop
// does, the messages the runner posted to its window are handled and a frame is drawn when a
// paint is due and the editor is shown. Background work (network requests included) runs on the
// manual task runner, which only runs tasks when the session lets time pass: a `wait` runs every
// task that is ready, inline on the calling thread, and then the results they handed back, so a
// request to a loopback server completes within the wait, in a known order, with no sleeping and
// no second thread. Timers (the animation repaint among them) fire when the manual clock reaches
// them.
class ScriptSession {
 public:
  // Writes one picture for a `shot` event; file is the event's text.
  using PictureWriter = std::function<Status(const std::string& file, const RgbaImage& frame)>;

  // The session draws into a width x height buffer and draws a first frame at once (the window
  // is painted when it appears) after showing the overlay, as the program starts. The runner's
  // saves are counted, not written.
  ScriptSession(Editor& ed, CrosshairRenderer& renderer, ManualClock& clock,
                ManualTaskRunner& tasks, int64_t width, int64_t height, PictureWriter writer = {});
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  // Runs the events in order; stops at the first failing one (a picture that cannot be
  // written), naming its line.
  Status run(std::span<const ScriptEvent> events);
  Status run(const ScriptEvent& event);

  // Passes ms milliseconds like the program's message loop would: tasks that are ready and
  // timers that fall due run, the messages they post are handled, and a frame is drawn whenever
  // one is due (every 14 ms while the editor animates).
  void wait(std::chrono::milliseconds ms);
  // Draws one frame now (after changes made to the editor directly).
  void frame();

  // The last frame drawn, as RGBA (valid until the next frame).
  const RgbaImage& picture() const;
  // The clipboard Ctrl+V pastes and the editor's copies write.
  std::string& clipboard() { return windows_.clipboard; }
  // The screen (the overlay's monitor): 1920 x 1080 unless a test says otherwise.
  ScreenSize& screen() { return windows_.screen; }
  // The saves the runner made, including the work the editor asked for during calls made into
  // it directly rather than through the session (asking runs that work first).
  int64_t configChanges();

  uint64_t framesDrawn() const { return runner_.framesDrawn(); }
  int64_t overlayUpdates = 0;  // overlay bitmaps drawn (each crosshair change draws one at once)
  int64_t overlayToggles = 0;  // times the overlay changed between shown and hidden
  bool overlayVisible = true;  // whether the overlay shows the crosshair
  // The crosshair the overlay was last drawn from.
  std::optional<CrosshairConfig> overlayCrosshair;
  bool editorHidden = false;  // the runner hid the editor window

 private:
  // Handles what the runner posted and draws a frame when one is due, as a message loop would.
  // Background tasks run only while time passes (runTasks, in waits).
  void settle(bool runTasks = false);
  void pointTo(int64_t x, int64_t y);
  void typeText(std::string_view utf8);

  ManualClock& clock_;
  ManualTaskRunner& tasks_;
  PictureWriter writer_;
  EditorHostAdapter host_;
  ScriptWindowSystem windows_;
  int64_t saves_ = 0;
  Runner runner_;
  int64_t mouseX_ = 0, mouseY_ = 0;
  bool lastFrameAnimated_ = false;
  // The frame turned back from the window's bytes, made when first asked for after a frame.
  mutable RgbaImage picture_;
  mutable uint64_t pictureOfFrame_ = UINT64_MAX;
};

}  // namespace pinmark
