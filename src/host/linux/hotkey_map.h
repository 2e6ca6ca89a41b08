// The global hotkeys as keysyms: which key (with which modifiers) starts which host action, and
// the tracker that turns raw key presses and releases into actions on the press edge only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "config/game_settings.h"
#include "host/host_messages.h"

namespace pinmark::linux_host {

// Modifier bits as the tracker keeps them.
inline constexpr uint32_t kModShift = 1, kModCtrl = 2, kModAlt = 4, kModSuper = 8;

struct KeyBinding {
  uint32_t keysym = 0;
  uint32_t modifiers = 0;  // exactly these of Shift, Ctrl and Alt held (Super does not count)
  HostMessage action = HostMessage::ToggleEditor;
};

// F2 shows or hides the editor, F3 toggles the crosshair, F4 steps the built-in presets.
std::span<const KeyBinding> defaultKeyBindings();

// The bindings of the state's hotkeys (an action without a key has none).
std::vector<KeyBinding> keyBindingsFor(const HotkeySettings& keys);

// The keysym a bindable key carries at the first level of a US layout (letters lower case, the
// keypad's digits as their NumLock-off keys); 0 for any other key.
uint32_t keysymOfKey(int vk);

// The modifier bit a keysym stands for (Shift_L, Control_R, Alt_L, Meta_L, Super_R, ...);
// 0 for every other keysym.
uint32_t modifierBitOf(uint32_t keysym);

// Fed every raw key event of the keyboard with the keysym its keycode carries at the first
// level of the first layout. Keeps the held modifiers and keys itself (raw events carry no
// modifier state) and reports a binding's action when its key goes down; auto-repeated presses
// of a key still held report nothing.
class RawKeyTracker {
 public:
  explicit RawKeyTracker(std::span<const KeyBinding> bindings);
  void setBindings(std::span<const KeyBinding> bindings);

  std::optional<HostMessage> press(uint32_t keycode, uint32_t keysym);
  void release(uint32_t keycode);
  // Forgets every held key (the keymap changed, so the keysyms of held keys may have too).
  void reset();

  uint32_t modifiers() const;

 private:
  struct Held {
    uint32_t keycode;
    uint32_t modifierBit;
  };
  std::vector<KeyBinding> bindings_;
  std::vector<Held> held_;
};

}  // namespace pinmark::linux_host
