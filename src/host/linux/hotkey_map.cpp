// Keysym bindings of the global hotkeys and the raw key tracker.
#include "host/linux/hotkey_map.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <array>

namespace pinmark::linux_host {

namespace {

constexpr std::array<KeyBinding, 3> kDefaultBindings = {{
    {XKB_KEY_F2, 0, HostMessage::ToggleEditor},
    {XKB_KEY_F3, 0, HostMessage::ToggleOverlay},
    {XKB_KEY_F4, 0, HostMessage::CyclePreset},
}};

// Held keys beyond this many are not tracked (a keyboard reports far fewer).
constexpr size_t kMaxHeldKeys = 64;

}  // namespace

std::span<const KeyBinding> defaultKeyBindings() {
  return kDefaultBindings;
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

std::optional<HostMessage> RawKeyTracker::press(uint32_t keycode, uint32_t keysym) {
  const bool alreadyHeld =
      std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.keycode == keycode; });
  if (alreadyHeld) return std::nullopt;  // auto-repeat
  const uint32_t mods = modifiers();
  if (held_.size() < kMaxHeldKeys) held_.push_back({keycode, modifierBitOf(keysym)});
  for (const KeyBinding& b : bindings_) {
    if (b.keysym == keysym && (mods & b.modifiers) == b.modifiers) return b.action;
  }
  return std::nullopt;
}

void RawKeyTracker::release(uint32_t keycode) {
  std::erase_if(held_, [&](const Held& h) { return h.keycode == keycode; });
}

void RawKeyTracker::reset() {
  held_.clear();
}

uint32_t RawKeyTracker::modifiers() const {
  uint32_t mods = 0;
  for (const Held& h : held_)
    mods |= h.modifierBit;
  return mods;
}

}  // namespace pinmark::linux_host
