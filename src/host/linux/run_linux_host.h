// The Linux host's run on X11: the overlay, the editor window, the global hotkeys, the tray and
// the single-instance socket in one poll() loop that drives the portable runner.
#pragma once

#include <functional>
#include <memory>

#include "base/result.h"
#include "base/task_runner.h"
#include "config/crosshair_config.h"
#include "host/host_editor.h"
#include "host/linux/tray.h"

namespace pinmark {

class CrosshairRenderer;

namespace linux_host {
class InstanceServer;
class WaylandOverlay;
}  // namespace linux_host

struct LinuxHostDeps {
  HostEditor& editor;
  AppState& state;
  CrosshairRenderer& renderer;
  TaskRunner& tasks;
  std::function<Status(const AppState&)> save;
  linux_host::InstanceServer& instance;  // already the primary instance
  // Makes the tray once the loop can serve it; may return null (no tray).
  std::function<std::unique_ptr<linux_host::Tray>(
      const std::function<void(int command)>& onCommand)>
      makeTray;
  // The overlay as a Wayland layer surface, connected but not yet made; null: the X11 window.
  linux_host::WaylandOverlay* layerOverlay = nullptr;
  // A Wayland session (WAYLAND_DISPLAY set): the hotkeys are asked of the desktop's portal first.
  bool waylandSession = false;
};

// Blocks SIGINT and SIGTERM in the calling thread and in every thread it starts afterwards, so
// that the host's loop receives them: call it first in main, before any thread exists.
void blockQuitSignals();

// Runs until "Quit", SIGINT or SIGTERM (blocked beforehand with blockQuitSignals). Errors: the
// display cannot be opened or lacks what the overlay needs, or a window cannot be made.
Status runLinuxHost(const LinuxHostDeps& deps);

// The same without an X display, on a Wayland compositor with the layer shell: the overlay, the
// editor as a Wayland window (where the compositor offers xdg-shell), the hotkeys the desktop's
// portal offers, the tray and the single-instance socket (so that `pinmark --action ...` bound
// in the compositor works).
Status runWaylandHost(const LinuxHostDeps& deps);

}  // namespace pinmark
