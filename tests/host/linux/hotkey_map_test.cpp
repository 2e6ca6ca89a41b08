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

// A keycode counts as held from its first press until its release, and a further press in between
// gives no action.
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
  // Without the reset this press would pass for auto-repeat, and F3 would stay dead until a
  // release with that keycode came.
  EXPECT_EQ(t.press(69, XKB_KEY_F3), HostMessage::ToggleOverlay);
}

TEST(HotkeyMap, ModifiersTrackedFromRawEvents) {
  static constexpr KeyBinding kCtrlF3[] = {{XKB_KEY_F3, kModCtrl, HostMessage::ToggleOverlay}};
  RawKeyTracker t(kCtrlF3);
  EXPECT_EQ(t.press(69, XKB_KEY_F3), std::nullopt);
  // F3 is released after each try. Otherwise the next empty result could come from auto-repeat and
  // would say nothing about the modifiers.
  t.release(69);
  EXPECT_EQ(t.press(37, XKB_KEY_Control_L), std::nullopt);
  EXPECT_EQ(t.modifiers(), kModCtrl);
  EXPECT_EQ(t.press(50, XKB_KEY_Shift_L), std::nullopt);
  EXPECT_EQ(t.modifiers(), kModCtrl | kModShift);
  // A combination fires only with exactly its modifiers (Super does not count).
  EXPECT_EQ(t.press(69, XKB_KEY_F3), std::nullopt);
  t.release(69);
  t.release(50);
  t.press(133, XKB_KEY_Super_L);
  // Control and Super are held here, Shift no longer is, so the modifiers match the binding once
  // Super is left out.
  EXPECT_EQ(t.press(69, XKB_KEY_F3), HostMessage::ToggleOverlay);
  t.release(69);
  t.release(133);
  t.release(37);
  t.press(50, XKB_KEY_Shift_L);
  EXPECT_EQ(t.modifiers(), kModShift);
  EXPECT_EQ(t.press(69, XKB_KEY_F3), std::nullopt);
  t.release(50);
  // Both Control keys held: releasing one keeps the modifier.
  t.press(37, XKB_KEY_Control_L);
  t.press(105, XKB_KEY_Control_R);
  // The modifier has to follow from the keys still held: clearing the bit on any Control release
  // would lose the right-hand key.
  t.release(37);
  EXPECT_EQ(t.modifiers() & kModCtrl, kModCtrl);
}

TEST(HotkeyMap, BindingsFollowTheStateHotkeys) {
  HotkeySettings keys;
  keys.showEditor = {'K', kComboCtrl | kComboShift};
  // An empty hotkey gives no binding at all, so the list has two entries and the next preset moves
  // up to index 1.
  keys.toggleOverlay = {};
  // The keypad digit is bound by the keysym its key gives without Num Lock, KP_Next rather than
  // KP_3.
  keys.nextPreset = {0x63, kComboAlt};  // Num3
  const std::vector<KeyBinding> b = keyBindingsFor(keys);
  // Stops the test here on a wrong size, since the lines below index the list.
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].keysym, uint32_t{XKB_KEY_k});
  EXPECT_EQ(b[0].modifiers, kModCtrl | kModShift);
  EXPECT_EQ(b[0].action, HostMessage::ToggleEditor);
  EXPECT_EQ(b[1].keysym, uint32_t{XKB_KEY_KP_Next});
  EXPECT_EQ(b[1].modifiers, kModAlt);
  EXPECT_EQ(b[1].action, HostMessage::CyclePreset);
  RawKeyTracker t(defaultKeyBindings());
  t.setBindings(b);
  EXPECT_EQ(t.press(69, XKB_KEY_F3), std::nullopt);  // the old key
  t.press(37, XKB_KEY_Control_L);
  t.press(50, XKB_KEY_Shift_L);
  // The keysym stays the lowercase k although Shift is held: bindings hold a letter's unshifted
  // keysym, and Shift is matched through the modifiers alone.
  EXPECT_EQ(t.press(45, XKB_KEY_k), HostMessage::ToggleEditor);

  // The function keys run in order, so 0x87 - 0x70 = 23 steps lead from F1 to F24. A code with no
  // keysym in the mapping gives 0, as the last two rows show.
  const struct {
    int vk;
    uint32_t keysym;
  } keysyms[] = {{0x70, XKB_KEY_F1},
                 {0x87, XKB_KEY_F24},
                 {'A', XKB_KEY_a},
                 {'0', XKB_KEY_0},
                 {0x60, XKB_KEY_KP_Insert},
                 {0x69, XKB_KEY_KP_Prior},
                 {0x2D, XKB_KEY_Insert},
                 {0x2E, XKB_KEY_Delete},
                 {0x24, XKB_KEY_Home},
                 {0x23, XKB_KEY_End},
                 {0x21, XKB_KEY_Page_Up},
                 {0x22, XKB_KEY_Page_Down},
                 {0x13, XKB_KEY_Pause},
                 {0x91, XKB_KEY_Scroll_Lock},
                 {0x20, 0},
                 {0, 0}};
  for (const auto& k : keysyms)
    EXPECT_EQ(keysymOfKey(k.vk), k.keysym) << k.vk;
}

TEST(HotkeyMap, ModifierBits) {
  struct Case {
    uint32_t keysym, bit;
  };
  // Meta counts as Alt. Caps Lock and the level-three shift (AltGr) set no bit, so they cannot
  // keep a hotkey from matching.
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
  // A thousand different keycodes, 300 to 1299, go down and none is released, as if every release
  // had been lost. The tracker must still report Shift and still see F3 as a new press.
  for (uint32_t kc = 0; kc < 1000; ++kc)
    t.press(kc + 300, XKB_KEY_Shift_L);
  EXPECT_EQ(t.modifiers(), kModShift);
  static constexpr KeyBinding kShiftF3[] = {{XKB_KEY_F3, kModShift, HostMessage::ToggleOverlay}};
  // Changing the bindings keeps the held keys: the Shift pressed before this call still counts for
  // F3 below.
  t.setBindings(kShiftF3);
  EXPECT_EQ(t.press(69, XKB_KEY_F3), HostMessage::ToggleOverlay);
}

}  // namespace
}  // namespace pinmark::linux_host
