// The global hotkeys' keysym bindings and the raw key tracker: press edges, auto-repeat,
// modifiers kept from presses and releases, keymap resets.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <optional>

#include "host/linux/hotkey_map.h"

namespace pinmark::linux_host {
namespace {

TEST(HotkeyMap, DefaultBindingsAreF2F3F4WithoutModifiers) {
  RawKeyTracker t(defaultKeyBindings());
  // Keycodes are arbitrary: only the keysym decides.
  EXPECT_EQ(t.press(68, XKB_KEY_F2), HostMessage::ToggleEditor);
  EXPECT_EQ(t.press(10, XKB_KEY_F3), HostMessage::ToggleOverlay);
  EXPECT_EQ(t.press(200, XKB_KEY_F4), HostMessage::CyclePreset);
  EXPECT_EQ(t.press(69, XKB_KEY_F5), std::nullopt);
  EXPECT_EQ(t.press(38, XKB_KEY_a), std::nullopt);
}

TEST(HotkeyMap, ActsOnThePressEdgeOnly) {
  RawKeyTracker t(defaultKeyBindings());
  EXPECT_EQ(t.press(69, XKB_KEY_F3), HostMessage::ToggleOverlay);
  EXPECT_EQ(t.press(69, XKB_KEY_F3), std::nullopt);  // auto-repeat while held
  EXPECT_EQ(t.press(69, XKB_KEY_F3), std::nullopt);
  t.release(69);
  EXPECT_EQ(t.press(69, XKB_KEY_F3), HostMessage::ToggleOverlay);
}

TEST(HotkeyMap, ResetForgetsHeldKeys) {
  RawKeyTracker t(defaultKeyBindings());
  EXPECT_EQ(t.press(69, XKB_KEY_F3), HostMessage::ToggleOverlay);
  t.reset();  // the keymap changed while F3 was held: its release may never match
  EXPECT_EQ(t.press(69, XKB_KEY_F3), HostMessage::ToggleOverlay);
}

TEST(HotkeyMap, ModifiersTrackedFromRawEvents) {
  static constexpr KeyBinding kCtrlF3[] = {{XKB_KEY_F3, kModCtrl, HostMessage::ToggleOverlay}};
  RawKeyTracker t(kCtrlF3);
  EXPECT_EQ(t.press(69, XKB_KEY_F3), std::nullopt);
  t.release(69);
  EXPECT_EQ(t.press(37, XKB_KEY_Control_L), std::nullopt);
  EXPECT_EQ(t.modifiers(), kModCtrl);
  EXPECT_EQ(t.press(50, XKB_KEY_Shift_L), std::nullopt);
  EXPECT_EQ(t.modifiers(), kModCtrl | kModShift);
  // Extra modifiers do not stop a binding, as on Windows.
  EXPECT_EQ(t.press(69, XKB_KEY_F3), HostMessage::ToggleOverlay);
  t.release(69);
  t.release(37);
  EXPECT_EQ(t.modifiers(), kModShift);
  EXPECT_EQ(t.press(69, XKB_KEY_F3), std::nullopt);
  // Both Control keys held: releasing one keeps the modifier.
  t.press(37, XKB_KEY_Control_L);
  t.press(105, XKB_KEY_Control_R);
  t.release(37);
  EXPECT_EQ(t.modifiers() & kModCtrl, kModCtrl);
}

TEST(HotkeyMap, ModifierBits) {
  struct Case {
    uint32_t keysym, bit;
  };
  const Case cases[] = {
      {XKB_KEY_Shift_L, kModShift},  {XKB_KEY_Shift_R, kModShift},
      {XKB_KEY_Control_L, kModCtrl}, {XKB_KEY_Control_R, kModCtrl},
      {XKB_KEY_Alt_L, kModAlt},      {XKB_KEY_Meta_R, kModAlt},
      {XKB_KEY_Super_L, kModSuper},  {XKB_KEY_F2, 0},
      {XKB_KEY_Caps_Lock, 0},        {XKB_KEY_ISO_Level3_Shift, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(modifierBitOf(c.keysym), c.bit) << c.keysym;
}

TEST(HotkeyMap, ManyHeldKeysStayBounded) {
  RawKeyTracker t(defaultKeyBindings());
  for (uint32_t kc = 0; kc < 1000; ++kc)
    t.press(kc + 300, XKB_KEY_Shift_L);
  EXPECT_EQ(t.modifiers(), kModShift);
  EXPECT_EQ(t.press(69, XKB_KEY_F3), HostMessage::ToggleOverlay);
}

}  // namespace
}  // namespace pinmark::linux_host
