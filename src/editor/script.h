// The editor script: a small text language that drives an Editor the way the host does (mouse,
// keys, typed and pasted text, wheel, passing time) and takes pictures of its frames. Shared by
// the editor's tests and `pinmark-cli shot`.
//
// One event per line; blank lines and lines starting with "#" are skipped:
//   move X Y            the mouse moves to (X, Y)
//   down / up           the left button goes down / up where the mouse is
//   click X Y           move, down, up
//   drag X1 Y1 X2 Y2    move to the start, down, move to the end in steps, up
//   key NAME            Escape, Enter, Backspace, Delete, Tab, Left, Right, Home, End (each
//                       of the last four also as Shift+Left ...: selecting), Ctrl+A, or
//                       Ctrl+V (pastes the clipboard text)
//   text "..."          types the text, character by character (UTF-8; \" and \\ escapes)
//   clipboard "..."     sets the text Ctrl+V pastes
//   wheel N             a wheel turn of N (120 per notch, positive away from the user)
//   wait MS             lets MS milliseconds pass (see ScriptSession::wait)
//   shot FILE           hands the current frame to the session's picture writer
// After every input event a frame is drawn, as the host repaints after mouse, key and wheel
// input. Errors name the line: "line 3: unknown event 'jump'".
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/crosshair_config.h"
#include "render/pixels.h"

namespace pinmark {

class Editor;
class ManualClock;
class ManualTaskRunner;

struct ScriptEvent {
  enum class Kind { Move, Down, Up, Click, Drag, Key, Text, Clipboard, Wheel, Wait, Shot };
  Kind kind = Kind::Move;
  int64_t line = 0;            // 1-based line (or argument) number, for messages
  int64_t a = 0, b = 0;        // X Y, wheel delta, or milliseconds
  int64_t c = 0, d = 0;        // the end point of a drag
  std::string text;            // key name, typed or clipboard text, or picture file
  bool fromArguments = false;  // read from a list of events rather than lines

  // "line 3", or "event 3" for an event from a list.
  std::string place() const;
};

// Coordinates in a script lie within +-kMaxScriptCoordinate, waits up to kMaxScriptWaitMs.
inline constexpr int64_t kMaxScriptCoordinate = 1'000'000;
inline constexpr int64_t kMaxScriptWaitMs = 600'000;

// The events of a whole script text (one per line).
Result<std::vector<ScriptEvent>> ParseScript(std::string_view text);
// One event per item (command-line arguments); messages name "event N" instead of the line.
Result<std::vector<ScriptEvent>> ParseScriptEvents(std::span<const std::string> events);

// An Editor driven by script events, on a manual clock and task runner, drawing its frames
// into one buffer of a fixed size.
//
// Background work (network requests included) runs on the manual task runner, which only runs
// tasks when the session lets time pass: a `wait` runs every task that is ready, inline on the
// calling thread, and then the results they handed back, so a request to a loopback server
// completes within the wait, in a known order, with no sleeping and no second thread. Timers fire
// when the manual clock reaches them.
class ScriptSession {
 public:
  // Writes one picture for a `shot` event; file is the event's text.
  using PictureWriter = std::function<Status(const std::string& file, const RgbaImage& frame)>;

  // The session draws into a width x height buffer and draws a first frame at once (the
  // host paints a window when it appears). The editor's callbacks are the session's: it
  // counts settings changes and overlay toggles and draws a frame when a repaint is asked for.
  ScriptSession(Editor& ed, ManualClock& clock, ManualTaskRunner& tasks, int64_t width,
                int64_t height, PictureWriter writer = {});
  // Takes the session's callbacks out of the editor again.
  ~ScriptSession();
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  // Runs the events in order; stops at the first failing one (a picture that cannot be
  // written), naming its line.
  Status run(std::span<const ScriptEvent> events);
  Status run(const ScriptEvent& event);

  // Passes ms milliseconds like the host's message loop would: while the editor animates it
  // draws a frame every 14 ms; tasks that are ready and timers that fall due run in between,
  // and a frame is drawn after any of them asked for a repaint.
  void wait(std::chrono::milliseconds ms);
  // Draws one frame now.
  void frame();

  const RgbaImage& picture() const { return frame_; }
  // The clipboard Ctrl+V pastes and the editor's copies write.
  std::string clipboard;
  // The overlay monitor's height the editor is told; 0: unknown.
  int64_t screenHeight = 0;
  int64_t framesDrawn = 0;
  // Saves the host would make: one per editor call that reported changed settings, however
  // often it reported them (the host saves once after the call). Asking ends the call under way
  // (for callers that call the editor directly).
  int64_t configChanges() {
    afterCall();
    return configChanges_;
  }
  int64_t overlayToggles = 0;  // OnToggleOverlay calls
  bool overlayVisible = true;  // the last value OnToggleOverlay reported
  // The crosshair the last OnCrosshairChanged reported (the host draws the overlay from it).
  std::optional<CrosshairConfig> overlayCrosshair;
  bool editorHidden = false;  // Escape was not used by the editor (the host hides the window)

 private:
  void moveTo(int64_t x, int64_t y);
  void press();
  void release();
  // Runs tasks and timers due at the clock's time; true when any asked for a repaint.
  bool runDueWork();
  // After an editor call: counts the save a settings change asks for.
  void afterCall();

  Editor& ed_;
  ManualClock& clock_;
  ManualTaskRunner& tasks_;
  RgbaImage frame_;
  PictureWriter writer_;
  std::atomic<bool> repaintAsked_{false};
  bool configChanged_ = false;  // reported during the editor call under way
  int64_t configChanges_ = 0;
};

}  // namespace pinmark
