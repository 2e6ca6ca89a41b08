// The global hotkeys on Wayland through the desktop portal's GlobalShortcuts interface (KDE
// Plasma 5.27 and later, GNOME 48 and later, Hyprland): a session is created and the three
// shortcuts are bound with the hotkey settings' keys as preferred triggers (the desktop may ask
// the user and has the last word); their activations then arrive as signals on the session bus.
// Where no portal offers the interface, or it declines, nothing is bound and the host keeps its
// other ways (XInput2 under XWayland, `pinmark --action ...` bound in the compositor).
#pragma once

#include <functional>
#include <memory>

#include "config/game_settings.h"
#include "host/host_messages.h"

namespace pinmark::linux_host {

class PortalShortcuts {
 public:
  virtual ~PortalShortcuts() = default;
  // The descriptor to wait on, the poll events it waits for, and the work when it is ready.
  virtual int fd() = 0;
  virtual short events() = 0;
  virtual void process() = 0;
};

struct PortalShortcutHandlers {
  std::function<void(HostMessage)> action;  // a bound shortcut went down
  // Once: true when the shortcuts are bound, false when there is no portal or it declined.
  std::function<void(bool bound)> settled;
};

// Starts asking on the session bus; null (settled already told false) without a session bus.
std::unique_ptr<PortalShortcuts> startPortalShortcuts(const HotkeySettings& keys,
                                                      PortalShortcutHandlers handlers);

}  // namespace pinmark::linux_host
