// Keysym bindings of the global hotkeys and the raw key tracker.
#include "host/linux/hotkey_map.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <array>

namespace pinmark::linux_host {

namespace {

// Translates configured combinations into keysym bindings and matches raw key events against them.
// Settings go through keyBindingsFor and keysymOfKey into a tracker, whose press() consults held_
// both to spot repeats and to derive the modifiers. A tracked key therefore needs its release(),
// or a reset(), before it can fire again.
constexpr std::array<KeyBinding, 3> kDefaultBindings = {{
    {XKB_KEY_F2, 0, HostMessage::ToggleEditor},
    {XKB_KEY_F3, 0, HostMessage::ToggleOverlay},
    {XKB_KEY_F4, 0, HostMessage::CyclePreset},
}};

// Held keys beyond this many are not tracked (a keyboard reports far fewer).
constexpr size_t kMaxHeldKeys = 64;

// Indexed by digit, so the order matters: code 0x67 is keypad 7, index 7, XKB_KEY_KP_Home.
constexpr std::array<uint32_t, 10> kKeypadKeysyms = {
    XKB_KEY_KP_Insert, XKB_KEY_KP_End,   XKB_KEY_KP_Down, XKB_KEY_KP_Next, XKB_KEY_KP_Left,
    XKB_KEY_KP_Begin,  XKB_KEY_KP_Right, XKB_KEY_KP_Home, XKB_KEY_KP_Up,   XKB_KEY_KP_Prior};

}  // namespace

std::span<const KeyBinding> defaultKeyBindings() {
  return kDefaultBindings;
}

uint32_t keysymOfKey(int vk) {
  if (!isBindableKey(vk)) return 0;
  if (vk >= 'A' && vk <= 'Z') return XKB_KEY_a + static_cast<uint32_t>(vk - 'A');
  if (vk >= '0' && vk <= '9') return XKB_KEY_0 + static_cast<uint32_t>(vk - '0');
  if (vk >= 0x60 && vk <= 0x69) return kKeypadKeysyms[static_cast<size_t>(vk - 0x60)];
  // Relies on the function keysyms being consecutive: 0x71 gives XKB_KEY_F1 + 1, which is F2, and
  // 0x87 gives F24.
  if (vk >= 0x70 && vk <= 0x87) return XKB_KEY_F1 + static_cast<uint32_t>(vk - 0x70);
  switch (vk) {
    case 0x2D:
      return XKB_KEY_Insert;
    case 0x2E:
      return XKB_KEY_Delete;
    case 0x24:
      return XKB_KEY_Home;
    case 0x23:
      return XKB_KEY_End;
    case 0x21:
      return XKB_KEY_Page_Up;
    case 0x22:
      return XKB_KEY_Page_Down;
    case 0x13:
      return XKB_KEY_Pause;
    case 0x91:
      return XKB_KEY_Scroll_Lock;
    default:
      return 0;
  }
}

std::vector<KeyBinding> keyBindingsFor(const HotkeySettings& keys) {
  // Indexed by the HotkeyAction value, so both orders must stay the same.
  constexpr std::array<HostMessage, kHotkeyActionCount> kActions = {
      HostMessage::ToggleEditor, HostMessage::ToggleOverlay, HostMessage::CyclePreset};
  std::vector<KeyBinding> out;
  for (int i = 0; i < kHotkeyActionCount; ++i) {
    const HotkeyCombo& combo = comboOf(keys, static_cast<HotkeyAction>(i));
    const uint32_t keysym = keysymOfKey(combo.vk);
    // A binding with keysym 0 would match any press whose keycode carries no keysym.
    if (keysym == 0) continue;
    // The settings and the tracker use separate bit sets, hence the translation: Ctrl+Shift
    // becomes kModCtrl | kModShift, 3.
    uint32_t mods = 0;
    if (combo.modifiers & kComboCtrl) mods |= kModCtrl;
    if (combo.modifiers & kComboAlt) mods |= kModAlt;
    if (combo.modifiers & kComboShift) mods |= kModShift;
    out.push_back({keysym, mods, kActions[static_cast<size_t>(i)]});
  }
  return out;
}

uint32_t modifierBitOf(uint32_t keysym) {
  switch (keysym) {
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
      return kModShift;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
      return kModCtrl;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R:
      return kModAlt;
    case XKB_KEY_Super_L:
    case XKB_KEY_Super_R:
    case XKB_KEY_Hyper_L:
    case XKB_KEY_Hyper_R:
      return kModSuper;
    default:
      return 0;
  }
}

RawKeyTracker::RawKeyTracker(std::span<const KeyBinding> bindings)
    : bindings_(bindings.begin(), bindings.end()) {}

// Leaves held_ alone, so a key that is down during the change fires under the new bindings only
// after a release and a new press.
void RawKeyTracker::setBindings(std::span<const KeyBinding> bindings) {
  bindings_.assign(bindings.begin(), bindings.end());
}

std::optional<HostMessage> RawKeyTracker::press(uint32_t keycode, uint32_t keysym) {
  const bool alreadyHeld =
      std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.keycode == keycode; });
  if (alreadyHeld) return std::nullopt;  // auto-repeat
  // Taken before this key joins held_, so a modifier's own press does not count itself. Super is
  // masked out, or holding it would defeat the exact comparison below.
  const uint32_t mods = modifiers() & (kModShift | kModCtrl | kModAlt);
  if (held_.size() < kMaxHeldKeys) held_.push_back({keycode, modifierBitOf(keysym)});
  // The first match wins when two actions share a combination.
  for (const KeyBinding& b : bindings_) {
    if (b.keysym == keysym && mods == b.modifiers) return b.action;
  }
  return std::nullopt;
}

void RawKeyTracker::release(uint32_t keycode) {
  std::erase_if(held_, [&](const Held& h) { return h.keycode == keycode; });
}

void RawKeyTracker::reset() {
  held_.clear();
}

// Derived from the held keys on each call: with both Shift keys down, releasing one keeps
// kModShift set.
uint32_t RawKeyTracker::modifiers() const {
  uint32_t mods = 0;
  for (const Held& h : held_)
    mods |= h.modifierBit;
  return mods;
}

}  // namespace pinmark::linux_host
