// The Linux host's run: the start in order (display, overlay, runner, editor window, hotkeys,
// tray, editor start) and the poll() loop over the X connection, posted messages, the
// single-instance socket, the tray's bus and the quit signals.
#include "host/linux/run_linux_host.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "base/log.h"
#include "host/linux/app_icon.h"
#include "host/linux/quit_signals.h"
#include "host/linux/single_instance.h"
#include "host/linux/wayland/portal_shortcuts.h"
#include "host/linux/wayland/wayland_overlay.h"
#include "host/linux/x11_errors.h"
#include "host/linux/x11_events.h"
#include "host/linux/x11_window_system.h"
#include "host/runner.h"
//
#include "host/linux/x11_host.h"

namespace pinmark {

namespace {

using linux_host::X11EventTargets;

// Builds the host step by step, then serves it from one loop: each pass drains the tray, portal, X
// and posted messages, raises and paints what is due, and sleeps in poll() only when no X event
// waits. A display or window that cannot be made ends the run with a failed Status, while a
// missing keyboard, portal or tray only leaves out that way of control.
constexpr int32_t kIconEdge = 64;

// Gives poll() its timeout: -1 waits without limit. Rounding up matters, since 0.4 ms cut to 0
// would spin the loop until the time is due; the cap keeps the value within int, and the loop
// simply computes the rest again.
int msUntil(std::optional<Clock::TimePoint> due, Clock::TimePoint now) {
  if (!due) return -1;
  if (*due <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*due - now).count();
  return static_cast<int>(std::min<int64_t>(ms, 60'000));
}

void paintEditor(X11EventTargets& t) {
  // Returning before paintDone() keeps the request, so a frame held back by an unfinished upload
  // is painted in a later pass.
  if (!t.windows.paintWanted() || !t.editor.mapped() || t.editor.uploading()) return;
  t.windows.paintDone();
  t.runner.paint([&](const EditorFrame& frame) {
    t.editor.show(frame.windowBytes(), frame.width(), frame.height());
  });
}

}  // namespace

Status runLinuxHost(const LinuxHostDeps& deps) {
  using namespace linux_host;
  std::string error;
  std::unique_ptr<X11Connection> x = openX11(error);
  if (!x) return Status::fail(error);
  installXErrorHandler();
  Display* dpy = x->dpy;

  OverlayWindow overlay(*x);
  EditorWindow editor(*x);
  X11WindowSystem windows(*x, overlay, editor);
  X11Keyboard keyboard(*x);
  RaiseLimiter raises;
  // While the desktop's portal delivers the hotkeys the raw keys start nothing (they would act
  // twice while an X11 window has the focus).
  bool portalBound = false;
  // portalBound is captured by reference: hotkeys changed after the portal took over still leave
  // the raw keyboard without bindings.
  Runner runner(RunnerDeps{deps.editor, deps.state, deps.renderer, deps.tasks, windows, deps.save,
                           [&keyboard, &portalBound](const AppState& s) {
                             keyboard.setBindings(portalBound ? std::vector<KeyBinding>{}
                                                              : keyBindingsFor(s.hotkeys));
                           }});
  runner.installCallbacks();
  X11EventTargets t{
      *x, runner, windows, overlay, editor, keyboard, raises, deps.tasks.clock(), deps.state};

  // What the loop hears about: windows stacked above the overlay, the compositor coming and
  // going, and screen changes.
  XSelectInput(dpy, x->root, SubstructureNotifyMask);
  XFixesSelectSelectionInput(dpy, x->root, x->atoms.netWmCmSelection,
                             XFixesSetSelectionOwnerNotifyMask |
                                 XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  XRRSelectInput(dpy, x->root,
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  // Set before the windows are made, because editor.create reads windows.monitor().
  windows.setMonitor(chooseMonitor(listMonitors(*x), deps.state.monitor,
                                   DisplayWidth(dpy, x->screen), DisplayHeight(dpy, x->screen)));

  // With a layer surface the X11 overlay object still exists, but its window is not created.
  if (deps.layerOverlay) {
    if (!deps.layerOverlay->create(deps.state.monitor, error)) return Status::fail(error);
    windows.setCentredOverlay(deps.layerOverlay);
  } else if (!overlay.create(0, 0, error)) {
    return Status::fail(error);
  }
  runner.updateOverlay();  // the crosshair shows before the editor
  XFlush(dpy);

  const std::vector<uint32_t> icon = argbWords(drawAppIcon(kIconEdge));
  if (!editor.create(windows.monitor(), icon, kIconEdge, error)) return Status::fail(error);
  // Not fatal: the editor, the tray and the instance socket can still start the same actions.
  if (!keyboard.start(error)) {
    logLine("[X11] " + error);
  } else {
    t.hotkeys = true;
  }

  std::unique_ptr<PortalShortcuts> portal;
  if (deps.waylandSession) {
    portal = startPortalShortcuts(
        deps.state.hotkeys,
        {[&runner](HostMessage m) { runner.onHostMessage(m, 0); },
         [&](bool bound) {
           // A refusal is only logged, so the bindings the raw keyboard already has stay in force.
           if (!bound) {
             logLine(
                 "[Wayland] the hotkeys come from XInput2 under XWayland (while an X11 window "
                 "has the focus); `pinmark --action toggle-overlay|show-editor|next-preset` "
                 "can be bound in the compositor");
             return;
           }
           portalBound = true;
           keyboard.setBindings({});
         }});
  }

  std::unique_ptr<Tray> tray;
  if (deps.makeTray) tray = deps.makeTray([&runner](int command) { runner.onCommand(command); });
  windows.setTray(tray.get());
  windows.addTrayIcon();
  windows.showEditor(EditorShow::Show);
  windows.invalidateEditor();
  // Only now, with one instance and the callbacks in place, may the editor reach the service.
  deps.editor.start();

  const int signals = quitSignalFd();
  while (!windows.quitRequested()) {
    if (tray) tray->process();
    if (portal) portal->process();
    dispatchQueuedEvents(t);
    for (HostMessage m : windows.takePosted())
      runner.onHostMessage(m, 0);
    const Clock::TimePoint now = t.clock.now();
    if (raises.due(now)) overlay.raise();
    paintEditor(t);
    XFlush(dpy);
    if (windows.quitRequested()) break;
    // Events Xlib has already read into its own queue no longer make the socket readable, so
    // poll() could sleep while they wait.
    if (XPending(dpy) > 0) continue;

    // The slots are fixed, as 2, 3 and 5 are read by index below. An absent source keeps its place
    // with descriptor -1, which poll() ignores and reports with no events.
    std::vector<pollfd> fds = {
        {ConnectionNumber(dpy), POLLIN, 0},
        {windows.wakeFd(), POLLIN, 0},
        {deps.instance.fd(), POLLIN, 0},
        {signals, POLLIN, 0},
        {tray ? tray->fd() : -1, POLLIN, 0},
        {deps.layerOverlay ? deps.layerOverlay->fd() : -1, POLLIN, 0},
        {portal ? portal->fd() : -1, portal ? portal->events() : short{0}, 0}};
    if (deps.layerOverlay) deps.layerOverlay->beforePoll();
    const int ready = poll(fds.data(), fds.size(), msUntil(raises.nextDue(), now));
    // Called even when poll() fails or times out, then with 0, so each beforePoll() gets its
    // counterpart.
    if (deps.layerOverlay) deps.layerOverlay->afterPoll(ready > 0 ? fds[5].revents : 0);
    // After a failure, such as an interrupted call, the revents say nothing about readiness, so
    // the pass starts over.
    if (ready < 0) continue;
    if (fds[2].revents & POLLIN) {
      // accept() has already answered the other process by the time the action runs, so "ok" means
      // received, not done.
      if (const auto action = deps.instance.accept())
        runner.onHostMessage(hostMessageFor(*action), 0);
    }
    if (fds[3].revents & POLLIN) {
      logLine("[Pinmark] quitting on signal " + std::to_string(takeQuitSignal(signals)));
      runner.quit();
    }
    if (tray) tray->process();
    if (portal) portal->process();
  }
  if (signals >= 0) close(signals);
  deps.instance.release();  // a start from now on waits for this process to end
  windows.removeTrayIcon();
  runner.finish();
  XSync(dpy, False);
  return Status::success();
}

}  // namespace pinmark
