// The host runner's message handling, callbacks, overlay updates and saves.
#include "host/runner.h"

#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "host/preset_cycle.h"
#include "host/tray_menu.h"

namespace pinmark {

Runner::Runner(RunnerDeps deps)
    : editor_(deps.editor),
      state_(deps.state),
      windows_(deps.windows),
      save_(std::move(deps.save)),
      settingsChanged_(std::move(deps.settingsChanged)),
      tasks_(deps.tasks),
      link_(std::make_shared<CallbackLink>()),
      painter_(deps.renderer),
      repaint_(deps.tasks, [this] { windows_.post(HostMessage::Repaint); }),
      crosshair_(deps.state.config) {}

// The repaint timer's callback holds a bare this, so it is stopped while the members still exist.
// The raise timer's task and OnResultsQueued go through the link instead: taking its mutex waits
// for a post under way on another thread, and one that comes later finds null and does nothing.
Runner::~Runner() {
  repaint_.stop();
  raiseTimer_.cancel();
  {
    std::lock_guard lock(link_->mutex);
    link_->runner = nullptr;
  }
  editor_.installCallbacks({});
}

// --- Callbacks ---------------------------------------------------------------------------------

void Runner::installCallbacks() {
  {
    std::lock_guard lock(link_->mutex);
    link_->runner = this;
  }
  // The editor calls these on the window thread, the thread that also sets and clears the link:
  // they read it without a lock, and do nothing once the runner is gone.
  const auto onWindowThread = [link = link_](auto action) {
    return [link, action](auto&&... args) {
      if (link->runner) action(*link->runner, args...);
    };
  };
  EditorCallbacks cb;
  cb.onConfigChanged = onWindowThread([](Runner& r) { r.request(kPendingSave); });
  cb.onCrosshairChanged = onWindowThread([](Runner& r, const CrosshairConfig& crosshair) {
    r.crosshair_ = crosshair;
    r.request(kPendingOverlay | kPendingSave);
  });
  cb.onToggleOverlay = onWindowThread([](Runner& r, bool) { r.request(kPendingOverlay); });
  cb.onHideEditor = onWindowThread([](Runner& r) { r.request(kPendingHide); });
  cb.onRequestRepaint = onWindowThread([](Runner& r) { r.windows_.post(HostMessage::Repaint); });
  cb.onBringToFront = onWindowThread([](Runner& r) { r.windows_.post(HostMessage::ShowEditor); });
  cb.onCopyText =
      onWindowThread([](Runner& r, std::string_view text) { r.windows_.setClipboardText(text); });
  cb.overlayMonitorHeight = [link = link_]() -> int64_t {
    return link->runner ? link->runner->windows_.screenSize().height : 0;
  };
  cb.loginStartNow = [link = link_] {
    return link->runner ? link->runner->windows_.loginStart() : LoginStart::Unsupported;
  };
  cb.switchLoginStart = [link = link_](bool on) {
    return link->runner ? link->runner->windows_.setLoginStart(on)
                        : Status::fail("Pinmark is closing");
  };
  if (windows_.offersGamePresets()) {
    cb.openPrograms = [link = link_] {
      return link->runner ? link->runner->windows_.openPrograms() : std::vector<std::string>{};
    };
  }
  if (windows_.offersMonitorChoice()) {
    cb.monitorNames = [link = link_] {
      std::vector<std::string> names;
      if (link->runner) {
        for (MonitorRect& m : link->runner->windows_.monitors())
          names.push_back(std::move(m.name));
      }
      return names;
    };
  }
  // Any thread, also after the runner is gone: it posts while the link says the runner lives.
  cb.onResultsQueued = [link = link_] {
    std::lock_guard lock(link->mutex);
    Runner* r = link->runner;
    if (r && !r->posted_.exchange(true)) r->windows_.post(HostMessage::EditorChanged);
  };
  editor_.installCallbacks(std::move(cb));
  bindingsChanged();
}

void Runner::bindingsChanged() {
  if (settingsChanged_) settingsChanged_(state_);
  std::string label = trayToggleLabel(state_.hotkeys);
  if (label == trayToggleLabel_) return;
  windows_.setTrayToggleLabel(label);
  trayToggleLabel_ = std::move(label);
}

template <typename F>
auto Runner::callEditor(F&& call) {
  // A void result cannot be held in a variable, hence the two branches. The second keeps the
  // result by value, so it stays the answer to this call whatever runPending() does afterwards.
  if constexpr (std::is_void_v<std::invoke_result_t<F, HostEditor&>>) {
    call(editor_);
    runPending();
  } else {
    auto result = call(editor_);
    runPending();
    return result;
  }
}

void Runner::runPending() {
  // The flags are taken and zeroed before the work starts, so a request recorded meanwhile is kept
  // for the next runPending(). With 3 (overlay and save) the overlay is redrawn first; then the
  // state is saved or, during a drag, only savePending_ is set.
  const unsigned what = std::exchange(pending_, 0u);
  if (what & kPendingOverlay) updateOverlay();
  if (what & kPendingSave) {
    if (buttonHeld_) {
      savePending_ = true;
    } else {
      saveNow();
    }
  }
  // Hiding ends in saveNow(), which also clears savePending_, so a hide saves even while the
  // button is held.
  if (what & kPendingHide) setEditorVisible(false);
}

// --- Overlay and saves -------------------------------------------------------------------------

bool Runner::crosshairShown() const {
  return editor_.overlayVisible() && !aimHidden_ &&
         chooseForForeground(state_, foregroundProgram_, ownWindowInFront_).show;
}

OverlayPosition Runner::overlayPosition() const {
  const ScreenSize screen = windows_.screenSize();
  const MonitorRect monitor =
      chooseMonitor(windows_.monitors(), state_.monitor, screen.width, screen.height);
  // The offsets stay the user's own while a linked preset shows.
  const OverlayPosition centred =
      overlayTopLeft({monitor.width, monitor.height}, crosshair_.offsetX, crosshair_.offsetY);
  const auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
  return {wrap(int64_t{monitor.x} + centred.x), wrap(int64_t{monitor.y} + centred.y)};
}

void Runner::updateOverlay() {
  links_ = state_.gamePresets;
  onlyLinked_ = state_.onlyWithLinkedGames;
  monitor_ = state_.monitor;
  // Chosen afresh each time: the state's presets may have changed since.
  const ForegroundChoice choice =
      chooseForForeground(state_, foregroundProgram_, ownWindowInFront_);
  const CrosshairConfig& cfg = choice.linked ? *choice.linked : crosshair_;
  const bool visible = editor_.overlayVisible() && !aimHidden_ && choice.show;
  const OverlayPosition pos = overlayPosition();
  windows_.presentOverlay([&](uint8_t* bgra) { painter_.paint(cfg, visible, bgra); }, pos.x, pos.y);
}

void Runner::onForegroundChanged() {
  raiseOverlayPaced();
  std::string program = windows_.foregroundProgram();
  const bool own = windows_.ownWindowInFront();
  if (program == foregroundProgram_ && own == ownWindowInFront_) return;
  const ForegroundChoice before =
      chooseForForeground(state_, foregroundProgram_, ownWindowInFront_);
  foregroundProgram_ = std::move(program);
  ownWindowInFront_ = own;
  if (chooseForForeground(state_, foregroundProgram_, ownWindowInFront_) != before) {
    updateOverlay();
  }
}

// Raises now or leaves one timer to do it later. After a raise at 1000 ms, a call at 1100 ms is
// not due and posts a task for 150 ms later; a call at 1200 ms finds raiseAt_ set and adds none.
// The task's message leads back here at 1250 ms or later, and that call raises.
void Runner::raiseOverlayPaced() {
  raises_.request();
  const Clock::TimePoint now = tasks_.clock().now();
  // The task runs off the window thread and only posts, so raiseAt_ is cleared here by comparing
  // times. Left set, it would keep later raises from getting a timer.
  if (raiseAt_ && now >= *raiseAt_) raiseAt_.reset();  // the waiting timer is done
  if (raises_.due(now)) {
    windows_.raiseOverlay();
    return;
  }
  const std::optional<Clock::TimePoint> next = raises_.nextDue();
  if (!next || raiseAt_) return;
  raiseAt_ = *next;
  // Reported like a change of the foreground window: the raise is due then.
  raiseTimer_ = tasks_.postDelayed(*next - now, [link = link_](const StopToken&) {
    std::lock_guard lock(link->mutex);
    if (Runner* r = link->runner) r->windows_.post(HostMessage::ForegroundChanged);
  });
}

void Runner::saveNow() {
  savePending_ = false;
  bindingsChanged();
  if (state_.gamePresets != links_ || state_.onlyWithLinkedGames != onlyLinked_ ||
      state_.monitor != monitor_) {
    updateOverlay();  // a link, the only-with-linked-games switch or the monitor changed
  }
  if (!save_) return;
  const Status saved = save_(state_);
  editor_.noteSaveResult(saved);
  // The editor shows the failure (or that it has passed): a frame is due.
  if (!saved.ok() || saveFailing_) repaintIfVisible();
  saveFailing_ = !saved.ok();
}

void Runner::repaintIfVisible() {
  if (editorVisible_) windows_.invalidateEditor();
}

template <typename F>
void Runner::withInput(F&& f) {
  f(editor_.input());
}

// --- Editor window messages ----------------------------------------------------------------------

void Runner::onSize(int64_t w, int64_t h) {
  if (w == 0 || h == 0) return;  // minimised
  frame_.resize(w, h);
  windows_.invalidateEditor();
}

void Runner::paint(const std::function<void(const EditorFrame&)>& show) {
  if (frame_.width() <= 0 || frame_.height() <= 0) return;
  ++framesDrawn_;
  callEditor([&](HostEditor& ed) {
    ed.render(frame_.beginFrame());
    repaint_.afterFrame(ed.hasActiveAnimations());
    frame_.finishFrame();
    if (show) show(frame_);
  });
}

void Runner::onClose() {
  setEditorVisible(false);
}

bool Runner::onKeyDown(int vk, bool ctrlHeld, bool shiftHeld, bool altHeld) {
  if (ctrlHeld && vk == kVkLetterV && !editor_.capturesKeys()) {
    const std::string text = windows_.clipboardText();
    if (!text.empty()) callEditor([&](HostEditor& ed) { ed.handlePaste(text); });
    windows_.invalidateEditor();
    return true;
  }
  // The editor reads the modifiers of the key it handles from its input record.
  withInput([&](InputState& in) {
    in.ctrlHeld = ctrlHeld;
    in.shiftHeld = shiftHeld;
    in.altHeld = altHeld;
  });
  const bool used = callEditor([vk](HostEditor& ed) { return ed.handleKeyDown(vk); });
  if (used) {
    windows_.invalidateEditor();
    return true;
  }
  if (vk == kVkEscapeKey) {
    setEditorVisible(false);
    return true;
  }
  return false;
}

void Runner::onChar(uint32_t unit) {
  // A character above U+FFFF comes as two units, such as D83D and DE00 for U+1F600, so a call may
  // have no character to pass on.
  if (const std::optional<char32_t> ch = chars_.feed(unit)) {
    callEditor([c = *ch](HostEditor& ed) { ed.handleChar(c); });
  }
  windows_.invalidateEditor();
}

void Runner::onCommand(int id) {
  switch (id) {
    case kIdTrayOpen:
      setEditorVisible(true);
      break;
    case kIdTrayToggle:
      toggleCrosshair();
      break;
    case kIdTrayQuit:
      quit();
      break;
    default:
      break;
  }
}

void Runner::onMouseMove(int64_t x, int64_t y) {
  // Window systems also report a pointer that did not move (a window shown, raised or moved
  // under it): nothing changed, so no frame is due.
  const InputState& now = editor_.input();
  if (now.mouseX == x && now.mouseY == y) return;
  withInput([&](InputState& in) {
    in.mouseX = x;
    in.mouseY = y;
  });
  windows_.invalidateEditor();
}

void Runner::onLeftButtonDown(int64_t x, int64_t y) {
  windows_.captureMouse();
  withInput([&](InputState& in) {
    in.mouseX = x;
    in.mouseY = y;
    in.mouseDown = true;
    in.justPressed = true;
  });
  buttonHeld_ = true;
  windows_.invalidateEditor();
}

void Runner::onLeftButtonUp(int64_t x, int64_t y) {
  withInput([&](InputState& in) {
    in.mouseX = x;
    in.mouseY = y;
    in.mouseDown = false;
    in.activeId.clear();
  });
  buttonHeld_ = false;  // before the release: it reports the capture change at once
  windows_.releaseMouse();
  if (savePending_) saveNow();
  windows_.invalidateEditor();
}

void Runner::onCaptureLost() {
  if (!buttonHeld_) return;
  withInput([](InputState& in) {
    in.mouseDown = false;
    in.justPressed = false;
    in.activeId.clear();
  });
  buttonHeld_ = false;
  if (savePending_) saveNow();
  windows_.invalidateEditor();
}

void Runner::onMouseWheel(int64_t delta) {
  callEditor([delta](HostEditor& ed) { ed.handleScroll(delta); });
  windows_.invalidateEditor();
}

void Runner::onHostMessage(HostMessage message, uint32_t lParamLow) {
  const bool hotkey = message == HostMessage::ToggleEditor ||
                      message == HostMessage::ToggleOverlay || message == HostMessage::CyclePreset;
  if (hotkey && editor_.capturesKeys()) return;  // the keys are being chosen
  switch (message) {
    case HostMessage::ToggleEditor:
      setEditorVisible(!editorVisible_);
      break;
    case HostMessage::ToggleOverlay:
      toggleCrosshair();
      break;
    case HostMessage::CyclePreset:
      cyclePreset();
      break;
    case HostMessage::Repaint:
      repaintIfVisible();
      break;
    case HostMessage::TrayCallback:
      if (lParamLow == kMouseLeftUp || lParamLow == kMouseLeftDoubleClick) {
        setEditorVisible(true);
      } else if (lParamLow == kMouseRightUp) {
        windows_.showTrayMenu();
      }
      break;
    case HostMessage::ShowEditor:
      editorVisible_ = true;
      // Restored before it is shown, which setEditorVisible(true) does not do.
      windows_.showEditor(EditorShow::Restore);
      windows_.showEditor(EditorShow::Show);
      windows_.bringEditorToFront();
      windows_.invalidateEditor();
      break;
    case HostMessage::EditorChanged:
      // Must come before runResults(). If it were cleared afterwards, a result queued while that
      // runs would find the flag still true, post nothing and be left waiting for a later one.
      posted_.store(false);  // results queued from now on post again
      // A result changes what the editor shows: one frame follows.
      if (callEditor([](HostEditor& ed) { return ed.runResults(); })) repaintIfVisible();
      break;
    case HostMessage::AimHide:
    case HostMessage::AimShow:
      aimHidden_ = message == HostMessage::AimHide;
      updateOverlay();
      break;
    case HostMessage::ForegroundChanged:
      onForegroundChanged();
      break;
  }
}

void Runner::onDisplayChange() {
  updateOverlay();
}

void Runner::onTaskbarCreated() {
  windows_.addTrayIcon();
}

// --- Actions -------------------------------------------------------------------------------------

void Runner::setEditorVisible(bool visible) {
  editorVisible_ = visible;
  if (visible) {
    windows_.showEditor(EditorShow::Show);
    windows_.bringEditorToFront();
    windows_.invalidateEditor();
    return;
  }
  windows_.showEditor(EditorShow::Hide);
  // Saves on each hide, changed or not, which also gives a failed save another try.
  saveNow();
}

void Runner::toggleCrosshair() {
  callEditor([](HostEditor& ed) { ed.setOverlayVisible(!ed.overlayVisible()); });
  // Called directly, so the overlay follows whether or not the editor reports this change through
  // OnToggleOverlay.
  updateOverlay();
  repaintIfVisible();
}

void Runner::cyclePreset() {
  const std::optional<std::string> next = nextBuiltInPreset(state_);
  if (!next) return;
  // Reported back like any change: the overlay and the save follow.
  callEditor([&](HostEditor& ed) { ed.activatePreset(*next); });
  repaintIfVisible();
}

void Runner::quit() {
  quitting_ = true;
  // The loop is told first: from then on a new start waits for this one to end instead of
  // handing itself over to it (the save and the tray icon can take a while).
  windows_.quitLoop();
  saveNow();
  windows_.removeTrayIcon();
}

void Runner::finish() {
  repaint_.stop();
  if (!quitting_) return;
  editor_.finishBackgroundWork();
  // finishBackgroundWork() is called without callEditor(), so requests made during it are still in
  // pending_. Only the save is honoured; an overlay update or a hide no longer matters at the end.
  // savePending_ covers a save held back by a button that was never released.
  const unsigned what = std::exchange(pending_, 0u);
  if ((what & kPendingSave) || savePending_) saveNow();
}

}  // namespace pinmark
