// The Linux host's run on Wayland without an X display: the layer-shell overlay, the editor
// window, the runner, the portal's shortcuts, the tray and the single-instance socket in one
// poll() loop.
#include <poll.h>
#include <unistd.h>

#include <vector>

#include "base/log.h"
#include "host/linux/quit_signals.h"
#include "host/linux/run_linux_host.h"
#include "host/linux/single_instance.h"
#include "host/linux/wayland/portal_shortcuts.h"
#include "host/linux/wayland/wayland_editor_window.h"
#include "host/linux/wayland/wayland_overlay.h"
#include "host/linux/wayland/wayland_window_system.h"
#include "host/runner.h"

namespace pinmark {

// Builds the host from the overlay outwards, then repeats one cycle until a quit is requested:
// handle what is queued, paint if the editor wants it, wait, and pass what woke the loop to the
// runner. The overlay is essential, so a missing, uncreatable or lost one ends the run with a
// failure, while the editor window, tray and portal may each be null and are skipped. The runner
// holds the windows and is captured by the portal and tray callbacks, so it is created before
// both.
Status runWaylandHost(const LinuxHostDeps& deps) {
  using namespace linux_host;
  if (!deps.layerOverlay) return Status::fail("no Wayland layer surface to show the overlay on");
  WaylandOverlay& overlay = *deps.layerOverlay;
  std::string error;
  if (!overlay.create(deps.state.monitor, error)) return Status::fail(error);

  std::unique_ptr<WaylandEditorWindow> editor = WaylandEditorWindow::connect(error);
  // Not fatal: the overlay runs on without an editor, and each later use of the pointer is
  // guarded.
  if (!editor) logLine("[Wayland] no editor window: " + error);
  WaylandWindowSystem windows(overlay, editor.get());
  Runner runner(RunnerDeps{deps.editor, deps.state, deps.renderer, deps.tasks, windows, deps.save});
  runner.installCallbacks();
  if (editor) editor->setRunner(runner);
  runner.updateOverlay();

  std::unique_ptr<PortalShortcuts> portal = startPortalShortcuts(
      deps.state.hotkeys, {[&runner](HostMessage m) { runner.onHostMessage(m, 0); },
                           [](bool bound) {
                             if (bound) return;
                             logLine(
                                 "[Wayland] no global hotkeys: bind `pinmark "
                                 "--action toggle-overlay|show-editor|next-preset` "
                                 "in the compositor");
                           }});

  std::unique_ptr<Tray> tray;
  if (deps.makeTray) tray = deps.makeTray([&runner](int command) { runner.onCommand(command); });
  windows.setTray(tray.get());
  windows.addTrayIcon();
  windows.showEditor(EditorShow::Show);
  windows.invalidateEditor();
  deps.editor.start();

  const int signals = quitSignalFd();
  while (!windows.quitRequested()) {
    if (tray) tray->process();
    if (portal) portal->process();
    for (HostMessage m : windows.posted().take())
      runner.onHostMessage(m, 0);
    // canShow() is asked before painting, so no frame is drawn while there is no configured
    // surface or free buffer to take it.
    if (editor && editor->paintWanted() && editor->canShow()) {
      runner.paint([&](const EditorFrame& frame) {
        editor->show(frame.windowBytes(), frame.width(), frame.height());
      });
    }
    // The work above may have asked to quit. The wait below has no timeout, so going on could
    // block until some unrelated event.
    if (windows.quitRequested()) break;
    if (overlay.lost()) return Status::fail("the connection to the Wayland compositor was lost");

    // The code below picks entries by position (0 overlay, 2 instance, 3 signals, 6 editor), so a
    // new descriptor belongs at the end. poll() ignores entries whose descriptor is -1 and reports
    // no events for them.
    std::vector<pollfd> fds = {
        {overlay.fd(), POLLIN, 0},
        {windows.posted().fd(), POLLIN, 0},
        {deps.instance.fd(), POLLIN, 0},
        {signals, POLLIN, 0},
        {tray ? tray->fd() : -1, POLLIN, 0},
        {portal ? portal->fd() : -1, portal ? portal->events() : short{0}, 0},
        {editor ? editor->fd() : -1, POLLIN, 0}};
    // The editor's queued events may change the overlay: its requests go out after them.
    if (editor) editor->beforePoll();
    overlay.beforePoll();
    const int ready = poll(fds.data(), fds.size(), -1);
    // Each beforePoll() gets its afterPoll() even when poll() failed, with 0 for the events; that
    // is why the failure check comes only after both.
    overlay.afterPoll(ready > 0 ? fds[0].revents : 0);
    if (editor) editor->afterPoll(ready > 0 ? fds[6].revents : 0);
    if (ready < 0) continue;
    if (fds[2].revents & POLLIN) {
      if (const auto action = deps.instance.accept())
        runner.onHostMessage(hostMessageFor(*action), 0);
    }
    if (fds[3].revents & POLLIN) {
      logLine("[Pinmark] quitting on signal " + std::to_string(takeQuitSignal(signals)));
      runner.quit();
    }
    if (portal) portal->process();
  }
  if (signals >= 0) close(signals);
  deps.instance.release();  // a start from now on waits for this process to end
  windows.removeTrayIcon();
  runner.finish();
  return Status::success();
}

}  // namespace pinmark
