// The pure parts of the global shortcuts through the desktop portal
// (org.freedesktop.portal.GlobalShortcuts): the shortcuts Pinmark asks for with the triggers
// its hotkey settings prefer, their ids read back from the portal's signals, and the object
// paths the portal answers on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/linux/hotkey_map.h"

namespace pinmark::linux_host {

struct PortalShortcut {
  std::string id;           // "show-editor", "toggle-overlay", "next-preset"
  std::string description;  // shown by the desktop when it asks the user
  std::string trigger;      // the preferred trigger, "CTRL+SHIFT+F3"; empty: none preferred
  HostMessage action = HostMessage::ToggleEditor;
};

// The preferred trigger of a binding in the portal's shortcut text: the modifiers (CTRL, ALT,
// SHIFT, LOGO) and the key's keysym name joined by "+"; empty for a keysym without a name.
std::string triggerText(const KeyBinding& binding);

// The three shortcuts, each with the trigger of its hotkey (an action without a key still asks
// for a shortcut, with no preference).
std::vector<PortalShortcut> portalShortcutsFor(const HotkeySettings& keys);

// The action of a shortcut id the portal reports; nothing for ids Pinmark never asked for.
std::optional<HostMessage> shortcutAction(std::string_view id);

// Where the portal answers a request made with this handle token by the connection with this
// unique bus name: /org/freedesktop/portal/desktop/request/SENDER/TOKEN, SENDER being the name
// without its ':' and with '.' as '_'. The same under .../session/ for a session token.
std::string portalRequestPath(std::string_view uniqueName, std::string_view token);
std::string portalSessionPath(std::string_view uniqueName, std::string_view token);

}  // namespace pinmark::linux_host
