// The Linux host's run: the start in order (display, overlay, runner, editor window, hotkeys,
// tray, editor start) and the poll() loop over the X connection, posted messages, the
// single-instance socket, the tray's bus and the quit signals.
#include "host/linux/run_linux_host.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "base/log.h"
#include "host/linux/app_icon.h"
#include "host/linux/single_instance.h"
#include "host/linux/x11_errors.h"
#include "host/linux/x11_events.h"
#include "host/linux/x11_window_system.h"
#include "host/runner.h"
//
#include "host/linux/x11_host.h"

namespace pinmark {

namespace {

using linux_host::X11EventTargets;

constexpr int32_t kIconEdge = 64;

sigset_t quitSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// SIGINT and SIGTERM as a descriptor: they end the loop like "Quit".
int quitSignalFd() {
  const sigset_t set = quitSignals();
  return signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

int msUntil(std::optional<Clock::TimePoint> due, Clock::TimePoint now) {
  if (!due) return -1;
  if (*due <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*due - now).count();
  return static_cast<int>(std::min<int64_t>(ms, 60'000));
}

void paintEditor(X11EventTargets& t) {
  if (!t.windows.paintWanted() || !t.editor.mapped() || t.editor.uploading()) return;
  t.windows.paintDone();
  t.runner.paint([&](const EditorFrame& frame) {
    t.editor.show(frame.bgra().data(), frame.width(), frame.height());
  });
}

}  // namespace

void blockQuitSignals() {
  const sigset_t set = quitSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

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
  Runner runner(RunnerDeps{
      deps.editor, deps.state, deps.renderer, deps.tasks, windows, deps.save,
      [&keyboard](const AppState& s) { keyboard.setBindings(keyBindingsFor(s.hotkeys)); }});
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
  windows.setMonitor(chooseMonitor(listMonitors(*x), deps.state.monitor,
                                   DisplayWidth(dpy, x->screen), DisplayHeight(dpy, x->screen)));

  if (!overlay.create(0, 0, error)) return Status::fail(error);
  runner.updateOverlay();  // the crosshair shows before the editor
  XFlush(dpy);

  const std::vector<uint32_t> icon = argbWords(drawAppIcon(kIconEdge));
  if (!editor.create(windows.monitor(), icon, kIconEdge, error)) return Status::fail(error);
  if (!keyboard.start(error)) {
    logLine("[X11] " + error);
  } else {
    t.hotkeys = true;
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
    dispatchQueuedEvents(t);
    for (HostMessage m : windows.takePosted())
      runner.onHostMessage(m, 0);
    const Clock::TimePoint now = t.clock.now();
    if (raises.due(now)) overlay.raise();
    paintEditor(t);
    XFlush(dpy);
    if (windows.quitRequested()) break;
    if (XPending(dpy) > 0) continue;

    std::vector<pollfd> fds = {{ConnectionNumber(dpy), POLLIN, 0},
                               {windows.wakeFd(), POLLIN, 0},
                               {deps.instance.fd(), POLLIN, 0},
                               {signals, POLLIN, 0},
                               {tray ? tray->fd() : -1, POLLIN, 0}};
    if (poll(fds.data(), fds.size(), msUntil(raises.nextDue(), now)) < 0) continue;
    if (fds[2].revents & POLLIN) {
      if (const auto action = deps.instance.accept())
        runner.onHostMessage(hostMessageFor(*action), 0);
    }
    if (fds[3].revents & POLLIN) {
      signalfd_siginfo info{};
      (void)!read(signals, &info, sizeof(info));
      logLine("[Pinmark] quitting on signal " + std::to_string(info.ssi_signo));
      runner.quit();
    }
    if (tray) tray->process();
  }
  if (signals >= 0) close(signals);
  windows.removeTrayIcon();
  runner.finish();
  XSync(dpy, False);
  return Status::success();
}

}  // namespace pinmark
