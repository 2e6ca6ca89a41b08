// Running editor scripts: each event becomes what the host would do (input fields written, an
// entry point called, a frame drawn), and waits step the manual clock and task runner.
#include <algorithm>
#include <string>
#include <utility>

#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "base/text.h"
#include "editor/editor.h"
#include "editor/script.h"

namespace pinmark {

namespace {

using namespace std::chrono_literals;

// The host draws the next frame this long after one that still animates.
constexpr Clock::Duration kAnimationFrameInterval = 14ms;
// A drag moves in steps of about this many pixels, in at most kMaxDragSteps steps.
constexpr int64_t kDragStepPixels = 8;
// Limits the frames a long drag costs: beyond 8 * 32 = 256 pixels the steps grow longer instead of
// more numerous.
constexpr int64_t kMaxDragSteps = 32;

// "Shift+Left" gives the same code as "Left"; the editor learns of the Shift from Input.ShiftHeld,
// which run() sets before the call.
int keyCode(std::string_view name) {
  if (name.starts_with("Shift+")) name.remove_prefix(6);
  if (name == "Ctrl+A") return kVkLetterA;
  if (name == "Delete") return kVkDelete;
  if (name == "Left") return kVkLeft;
  if (name == "Right") return kVkRight;
  if (name == "Home") return kVkHome;
  if (name == "End") return kVkEnd;
  if (name == "Escape") return kVkEscape;
  if (name == "Enter") return kVkReturn;
  if (name == "Backspace") return kVkBack;
  if (name == "Tab") return kVkTab;
  return 0;
}

int64_t magnitude(int64_t v) {
  return v < 0 ? -v : v;
}

}  // namespace

// The editor, clock and task runner are held by reference and must outlive the session, whose
// destructor still uses the editor.
ScriptSession::ScriptSession(Editor& ed, ManualClock& clock, ManualTaskRunner& tasks, int64_t width,
                             int64_t height, PictureWriter writer)
    : ed_(ed), clock_(clock), tasks_(tasks), frame_(width, height), writer_(std::move(writer)) {
  EditorCallbacks cb;
  cb.OnConfigChanged = [this] { configChanged_ = true; };
  cb.OnCrosshairChanged = [this](const CrosshairConfig& crosshair) {
    configChanged_ = true;
    overlayCrosshair = crosshair;
  };
  cb.OnToggleOverlay = [this](bool visible) {
    ++overlayToggles;
    overlayVisible = visible;
  };
  cb.OnHideEditor = [this] { editorHidden = true; };
  cb.OnRequestRepaint = [this] { repaintAsked_ = true; };
  cb.OnBringToFront = [] {};
  cb.OnCopyText = [this](std::string_view text) { clipboard = text; };
  cb.OverlayMonitorHeight = [this] { return screenHeight; };
  ed_.InstallCallbacks(std::move(cb));
  // Drawn after the callbacks are in place, so what the first frame reports is caught, and a
  // script that opens with a shot has a picture to hand over.
  frame();
}

ScriptSession::~ScriptSession() {
  // The installed callbacks capture this, so they must be replaced before the session is gone.
  ed_.InstallCallbacks({});
}

void ScriptSession::frame() {
  ed_.Render(frame_.view());
  ++framesDrawn;
  afterCall();
}

void ScriptSession::afterCall() {
  // Reading clears the flag, so several reports since the last check count as one change.
  if (std::exchange(configChanged_, false)) ++configChanges_;
}

bool ScriptSession::runDueWork() {
  // Results may start more work, whose results come back in turn.
  do {
    tasks_.runUntilIdle();
  } while (ed_.RunResults());
  afterCall();
  // Takes the request and clears it together, so one request leads to one frame.
  return repaintAsked_.exchange(false);
}

void ScriptSession::wait(std::chrono::milliseconds ms) {
  Clock::Duration remaining = ms;
  // Work already due runs before time moves, so even "wait 0" delivers it.
  if (runDueWork()) frame();
  while (remaining > Clock::Duration::zero()) {
    // Read before the clock advances, so the frame in which an animation ends is still drawn. A 30
    // ms wait that animates throughout takes steps of 14, 14 and 2 ms.
    const bool animating = ed_.HasActiveAnimations();
    Clock::Duration step = remaining;
    if (animating) {
      step = std::min(step, kAnimationFrameInterval);
    } else if (const auto next = tasks_.nextTimerDeadline()) {
      // Idle: straight on to the next timer, so a repaint it asks for is drawn at its time.
      step = std::clamp(*next - clock_.now(), Clock::Duration(1ms), remaining);
    }
    tasks_.advance(step);
    remaining -= step;
    // runDueWork() stands first because || would skip it while animating, leaving finished work
    // undelivered.
    if (runDueWork() || animating) frame();
  }
}

void ScriptSession::moveTo(int64_t x, int64_t y) {
  ed_.Input.MouseX = x;
  ed_.Input.MouseY = y;
  frame();
}

void ScriptSession::press() {
  ed_.Input.MouseDown = true;
  ed_.Input.JustPressed = true;
  // Widgets such as the settings tabs look for a press while they are drawn, so it takes effect
  // only through this frame.
  frame();
}

void ScriptSession::release() {
  ed_.Input.MouseDown = false;
  ed_.Input.ActiveID.clear();
  frame();
}

Status ScriptSession::run(std::span<const ScriptEvent> events) {
  for (const ScriptEvent& ev : events) {
    // Stops at the first failure; what earlier events did to the editor stays.
    if (Status s = run(ev); !s.ok()) return s;
  }
  return Status::Ok();
}

Status ScriptSession::run(const ScriptEvent& ev) {
  using Kind = ScriptEvent::Kind;
  switch (ev.kind) {
    case Kind::Move:
      moveTo(ev.a, ev.b);
      break;
    case Kind::Down:
      press();
      break;
    case Kind::Up:
      release();
      break;
    case Kind::Click:
      moveTo(ev.a, ev.b);
      press();
      release();
      break;
    case Kind::Drag: {
      moveTo(ev.a, ev.b);
      press();
      const int64_t dx = ev.c - ev.a, dy = ev.d - ev.b;
      // Rounds up: from (0, 0) to (20, 5) gives (20 + 7) / 8 = 3 steps, through (6, 1), (13, 3)
      // and (20, 5). A drag that goes nowhere would give 0, so the lower bound of 1 also prevents
      // a division by zero below.
      const int64_t steps = std::clamp(
          (std::max(magnitude(dx), magnitude(dy)) + kDragStepPixels - 1) / kDragStepPixels,
          int64_t{1}, kMaxDragSteps);
      // Multiplying before dividing makes the last step land exactly on the end point.
      for (int64_t i = 1; i <= steps; ++i)
        moveTo(ev.a + dx * i / steps, ev.b + dy * i / steps);
      release();
      break;
    }
    case Kind::Key:
      // Both flags are set anew for each key, so a plain key clears the modifier of the one
      // before.
      ed_.Input.ShiftHeld = ev.text.starts_with("Shift+");
      ed_.Input.CtrlHeld = ev.text.starts_with("Ctrl+");
      if (ev.text == "Ctrl+V") {
        ed_.HandlePaste(clipboard);
        frame();
      } else if (ed_.HandleKeyDown(keyCode(ev.text))) {
        frame();
      } else if (ev.text == "Escape") {
        editorHidden = true;  // the host hides the window on an Escape the editor left alone
      }
      // Covers a key that changed the configuration without a frame being drawn; after frame() the
      // flag is already clear and nothing is counted twice.
      afterCall();
      break;
    case Kind::Text:
      // Each code point is one call, however many bytes it has, and a single frame follows the
      // whole text.
      for (size_t i = 0; i < ev.text.size();) {
        size_t len = 1;
        const int32_t cp = DecodeUtf8(ev.text, i, len);
        i += len;
        if (cp >= 0) ed_.HandleChar(static_cast<char32_t>(cp));
      }
      frame();
      break;
    case Kind::Clipboard:
      // The same field OnCopyText writes, so a paste takes whichever was set last.
      clipboard = ev.text;
      break;
    case Kind::Wheel:
      ed_.HandleScroll(ev.a);
      frame();
      break;
    case Kind::Wait:
      wait(std::chrono::milliseconds(ev.a));
      break;
    case Kind::Shot: {
      // The writer gets the last frame drawn; a shot does not draw a new one.
      if (!writer_) return Status::Fail(ev.place() + ": pictures cannot be taken here");
      if (Status s = writer_(ev.text, frame_); !s.ok()) {
        return Status::Fail(ev.place() + ": " + s.error());
      }
      break;
    }
  }
  return Status::Ok();
}

}  // namespace pinmark
