// Running editor scripts through the host's runner: each event becomes the window message the
// program would get, and waits step the manual clock and task runner.
#include "app/script_session.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "base/text.h"
#include "editor/editor.h"

namespace pinmark {

namespace {

using namespace std::chrono_literals;

// A drag moves in steps of about this many pixels, in at most kMaxDragSteps steps.
constexpr int64_t kDragStepPixels = 8;
constexpr int64_t kMaxDragSteps = 32;
// Rounds of posted messages handled before a frame: results that keep handing back more results
// cannot keep the session from drawing.
constexpr int kMaxMessageRounds = 1000;

struct KeyPress {
  int vk = 0;
  bool ctrl = false;
  bool shift = false;
};

KeyPress keyPress(std::string_view name) {
  KeyPress k;
  if (name.starts_with("Shift+")) {
    k.shift = true;
    name.remove_prefix(6);
  }
  if (name.starts_with("Ctrl+")) {
    k.ctrl = true;
    name.remove_prefix(5);
  }
  struct Named {
    std::string_view name;
    int vk;
  };
  static constexpr Named kKeys[] = {
      {"Escape", kVkEscape}, {"Enter", kVkReturn}, {"Backspace", kVkBack}, {"Tab", kVkTab},
      {"Delete", kVkDelete}, {"Left", kVkLeft},    {"Right", kVkRight},    {"Home", kVkHome},
      {"End", kVkEnd},       {"A", kVkLetterA},    {"V", kVkLetterV},      {"C", kVkLetterC},
      {"X", kVkLetterX},
  };
  for (const Named& n : kKeys) {
    if (n.name == name) k.vk = n.vk;
  }
  return k;
}

int64_t magnitude(int64_t v) {
  return v < 0 ? -v : v;
}

}  // namespace

ScriptSession::ScriptSession(Editor& ed, CrosshairRenderer& renderer, ManualClock& clock,
                             ManualTaskRunner& tasks, int64_t width, int64_t height,
                             PictureWriter writer)
    : clock_(clock),
      tasks_(tasks),
      writer_(std::move(writer)),
      host_(ed),
      runner_(RunnerDeps{host_, ed.state, renderer, tasks, windows_, [this](const AppState&) {
                           ++saves_;
                           return Status::success();
                         }}) {
  windows_.onOverlay = [this] {
    ++overlayUpdates;
    const bool visible = runner_.crosshairVisible();
    if (overlayCrosshair && visible != overlayVisible) ++overlayToggles;
    overlayVisible = visible;
    overlayCrosshair = runner_.crosshair();
  };
  runner_.installCallbacks();
  runner_.updateOverlay();  // the crosshair shows before the editor
  runner_.onSize(width, height);
  settle();
}

int64_t ScriptSession::configChanges() {
  runner_.runEditorRequests();
  return saves_;
}

void ScriptSession::settle(bool runTasks) {
  for (int round = 0; round < kMaxMessageRounds; ++round) {
    if (runTasks) tasks_.runUntilIdle();
    const std::vector<HostMessage> posted = windows_.takePosted();
    if (posted.empty()) break;
    for (HostMessage m : posted)
      runner_.onHostMessage(m, 0);
  }
  editorHidden = !runner_.editorVisible();
  if (windows_.paintDue && windows_.editorShown) {
    windows_.paintDue = false;
    runner_.paint(nullptr);
    lastFrameAnimated_ = host_.hasActiveAnimations();
  }
}

void ScriptSession::frame() {
  runner_.runEditorRequests();
  windows_.invalidateEditor();
  settle();
}

void ScriptSession::wait(std::chrono::milliseconds ms) {
  // An animation started by a direct change to the editor, after a frame that did not animate,
  // gets its first frame now; the runner's animation timer asks for the ones after it.
  runner_.runEditorRequests();
  if (!lastFrameAnimated_ && host_.hasActiveAnimations()) windows_.invalidateEditor();
  settle(true);
  Clock::Duration remaining = ms;
  while (remaining > Clock::Duration::zero()) {
    // Straight on to the next timer, so the work it does (a repaint among it) happens at its time.
    Clock::Duration step = remaining;
    if (const auto next = tasks_.nextTimerDeadline()) {
      step = std::clamp(*next - clock_.now(), Clock::Duration(1ms), remaining);
    }
    tasks_.advance(step);
    remaining -= step;
    settle(true);
  }
}

void ScriptSession::pointTo(int64_t x, int64_t y) {
  mouseX_ = x;
  mouseY_ = y;
  runner_.onMouseMove(x, y);
  settle();
}

void ScriptSession::typeText(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    size_t len = 1;
    const int32_t cp = decodeUtf8(utf8, i, len);
    i += len;
    if (cp < 0) continue;
    // The window gets UTF-16 code units, a surrogate pair for a character beyond the first plane.
    if (cp >= 0x10000) {
      const uint32_t v = static_cast<uint32_t>(cp) - 0x10000;
      runner_.onChar(0xD800 + (v >> 10));
      runner_.onChar(0xDC00 + (v & 0x3FF));
    } else {
      runner_.onChar(static_cast<uint32_t>(cp));
    }
  }
  settle();
}

Status ScriptSession::run(std::span<const ScriptEvent> events) {
  for (const ScriptEvent& ev : events) {
    if (Status s = run(ev); !s.ok()) return s;
  }
  return Status::success();
}

Status ScriptSession::run(const ScriptEvent& ev) {
  using Kind = ScriptEvent::Kind;
  switch (ev.kind) {
    case Kind::Move:
      pointTo(ev.a, ev.b);
      break;
    case Kind::Down:
      runner_.onLeftButtonDown(mouseX_, mouseY_);
      settle();
      break;
    case Kind::Up:
      runner_.onLeftButtonUp(mouseX_, mouseY_);
      settle();
      break;
    case Kind::Click:
      pointTo(ev.a, ev.b);
      runner_.onLeftButtonDown(mouseX_, mouseY_);
      settle();
      runner_.onLeftButtonUp(mouseX_, mouseY_);
      settle();
      break;
    case Kind::Drag: {
      pointTo(ev.a, ev.b);
      runner_.onLeftButtonDown(mouseX_, mouseY_);
      settle();
      const int64_t dx = ev.c - ev.a, dy = ev.d - ev.b;
      const int64_t steps = std::clamp(
          (std::max(magnitude(dx), magnitude(dy)) + kDragStepPixels - 1) / kDragStepPixels,
          int64_t{1}, kMaxDragSteps);
      for (int64_t i = 1; i <= steps; ++i)
        pointTo(ev.a + dx * i / steps, ev.b + dy * i / steps);
      runner_.onLeftButtonUp(mouseX_, mouseY_);
      settle();
      break;
    }
    case Kind::Key: {
      const KeyPress key = keyPress(ev.text);
      runner_.onKeyDown(key.vk, key.ctrl, key.shift);
      settle();
      break;
    }
    case Kind::Text:
      typeText(ev.text);
      break;
    case Kind::Clipboard:
      windows_.clipboard = ev.text;
      break;
    case Kind::Wheel:
      runner_.onMouseWheel(ev.a);
      settle();
      break;
    case Kind::Wait:
      wait(std::chrono::milliseconds(ev.a));
      break;
    case Kind::Shot: {
      if (!writer_) return Status::fail(ev.place() + ": pictures cannot be taken here");
      if (Status s = writer_(ev.text, picture()); !s.ok()) {
        return Status::fail(ev.place() + ": " + s.error());
      }
      break;
    }
  }
  return Status::success();
}

const RgbaImage& ScriptSession::picture() const {
  if (pictureOfFrame_ != runner_.framesDrawn()) {
    runner_.frame().pictureInto(picture_);
    pictureOfFrame_ = runner_.framesDrawn();
  }
  return picture_;
}

}  // namespace pinmark
