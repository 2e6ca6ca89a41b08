// The portal shortcuts' pure parts: the preferred triggers written from the hotkey settings,
// the ids read back, and the request and session paths the portal answers on.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <string>

#include "host/linux/wayland/portal_shortcuts_text.h"

namespace pinmark::linux_host {
namespace {

TEST(PortalShortcuts, TriggersInTheShortcutText) {
  struct Case {
    KeyBinding binding;
    std::string want;
  };
  const Case cases[] = {
      {{XKB_KEY_F3, 0}, "F3"},
      {{XKB_KEY_a, kModCtrl | kModShift}, "CTRL+SHIFT+a"},
      {{XKB_KEY_KP_Insert, kModAlt}, "ALT+KP_Insert"},
      // xkbcommon's own name of Page_Up, which every keysym parser reads.
      {{XKB_KEY_Page_Up, kModCtrl | kModAlt | kModShift | kModSuper}, "CTRL+ALT+SHIFT+LOGO+Prior"},
      // No name: no preference rather than a code the desktop cannot read.
      {{0, 0}, ""},
      {{0x1234567, kModCtrl}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(triggerText(c.binding), c.want) << c.binding.keysym;
}

TEST(PortalShortcuts, OneShortcutPerActionWithItsHotkey) {
  HotkeySettings keys;  // F2, F3, F4
  keys.nextPreset = {'N', kComboCtrl};
  keys.showEditor = {0, 0};  // no key
  const auto shortcuts = portalShortcutsFor(keys);
  ASSERT_EQ(shortcuts.size(), 3u);
  EXPECT_EQ(shortcuts[0].id, "show-editor");
  EXPECT_EQ(shortcuts[0].trigger, "");
  EXPECT_EQ(shortcuts[1].id, "toggle-overlay");
  EXPECT_EQ(shortcuts[1].trigger, "F3");
  EXPECT_EQ(shortcuts[2].id, "next-preset");
  EXPECT_EQ(shortcuts[2].trigger, "CTRL+n");
  for (const PortalShortcut& s : shortcuts) {
    EXPECT_EQ(shortcutAction(s.id), s.action);
    EXPECT_FALSE(s.description.empty());
  }
  EXPECT_EQ(shortcutAction("toggle-overlay"), HostMessage::ToggleOverlay);
  EXPECT_EQ(shortcutAction("next-preset"), HostMessage::CyclePreset);
  EXPECT_EQ(shortcutAction("show-editor"), HostMessage::ToggleEditor);
  for (const char* unknown : {"", "quit", "toggle-overlay ", "Toggle-Overlay"})
    EXPECT_EQ(shortcutAction(unknown), std::nullopt) << unknown;
}

TEST(PortalShortcuts, RequestAndSessionPathsFromTheUniqueName) {
  EXPECT_EQ(portalRequestPath(":1.42", "pinmark_bind"),
            "/org/freedesktop/portal/desktop/request/1_42/pinmark_bind");
  EXPECT_EQ(portalSessionPath(":1.7", "pinmark"),
            "/org/freedesktop/portal/desktop/session/1_7/pinmark");
}

}  // namespace
}  // namespace pinmark::linux_host
