// Shortcut ids, preferred triggers and the portal's object paths.
#include "host/linux/wayland/portal_shortcuts_text.h"

#include <xkbcommon/xkbcommon.h>

#include <array>

namespace pinmark::linux_host {

namespace {

// Translates in both directions between the hotkey settings and the strings the portal deals in,
// without touching the bus or keeping state. One constant table serves both ways:
// portalShortcutsFor walks it to pair each action with the trigger text of its key, and
// shortcutAction searches it again, so an id that was asked for leads back to the same action.
struct ShortcutName {
  const char* id;
  const char* description;
  HostMessage action;
};
constexpr std::array<ShortcutName, 3> kShortcuts = {{
    {"show-editor", "Show or hide the Pinmark editor", HostMessage::ToggleEditor},
    {"toggle-overlay", "Show or hide the crosshair", HostMessage::ToggleOverlay},
    {"next-preset", "Next crosshair preset", HostMessage::CyclePreset},
}};

// A connection named ":1.42" becomes "1_42". Only the leading colon is dropped, and the copy
// leaves the caller's name untouched.
std::string senderPart(std::string_view uniqueName) {
  if (uniqueName.starts_with(':')) uniqueName.remove_prefix(1);
  std::string out(uniqueName);
  for (char& c : out) {
    if (c == '.') c = '_';
  }
  return out;
}

}  // namespace

std::string triggerText(const KeyBinding& binding) {
  char name[64] = {};
  // Zero or a negative length means no usable name, which ends as an empty trigger, the same as a
  // keysym without a name.
  if (xkb_keysym_get_name(binding.keysym, name, sizeof(name)) <= 0) return {};
  const std::string_view key = name;
  // xkbcommon names keysyms without a name by their code ("0x1234567"): no trigger then.
  if (key.starts_with("0x") || key == "NoSymbol") return {};
  std::string text;
  if (binding.modifiers & kModCtrl) text += "CTRL+";
  if (binding.modifiers & kModAlt) text += "ALT+";
  if (binding.modifiers & kModShift) text += "SHIFT+";
  if (binding.modifiers & kModSuper) text += "LOGO+";
  return text + std::string(key);
}

std::vector<PortalShortcut> portalShortcutsFor(const HotkeySettings& keys) {
  const std::vector<KeyBinding> bindings = keyBindingsFor(keys);
  std::vector<PortalShortcut> out;
  for (const ShortcutName& s : kShortcuts) {
    PortalShortcut p{s.id, s.description, {}, s.action};
    for (const KeyBinding& b : bindings) {
      // Without a matching binding the trigger stays empty and the shortcut is still listed; with
      // several for one action the last one wins.
      if (b.action == s.action) p.trigger = triggerText(b);
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::optional<HostMessage> shortcutAction(std::string_view id) {
  for (const ShortcutName& s : kShortcuts) {
    if (id == s.id) return s.action;
  }
  return std::nullopt;
}

std::string portalRequestPath(std::string_view uniqueName, std::string_view token) {
  return "/org/freedesktop/portal/desktop/request/" + senderPart(uniqueName) + "/" +
         std::string(token);
}

std::string portalSessionPath(std::string_view uniqueName, std::string_view token) {
  return "/org/freedesktop/portal/desktop/session/" + senderPart(uniqueName) + "/" +
         std::string(token);
}

}  // namespace pinmark::linux_host
