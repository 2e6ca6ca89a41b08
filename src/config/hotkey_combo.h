// Key combinations of the global hotkeys: a key of the bindable set with any of Ctrl, Alt and
// Shift, as Windows virtual-key codes, and their text form "Ctrl+Alt+Shift+Key".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pinmark {

// Modifier bits of a combination.
inline constexpr uint8_t kComboCtrl = 1, kComboAlt = 2, kComboShift = 4;

struct HotkeyCombo {
  int vk = 0;             // 0: no key (the action has no hotkey)
  uint8_t modifiers = 0;  // kComboCtrl | kComboAlt | kComboShift

  bool none() const { return vk == 0; }
  bool operator==(const HotkeyCombo&) const = default;
};

// The keys a combination may end in: F1-F24, A-Z, 0-9, Num0-Num9, Insert, Delete, Home, End,
// PageUp, PageDown, Pause, ScrollLock.
bool isBindableKey(int vk);

// The key's name as the text form writes it ("F9", "A", "7", "Num7", "PageUp"); empty for a key
// that is not bindable.
std::string_view bindableKeyName(int vk);

// Reads a combination: modifiers and key joined by "+", letters in any case, modifiers in any
// order but each at most once, surrounding blanks of each part ignored ("ctrl + f9"). "" is no
// key. Nullopt for anything else (an unknown or missing key, a modifier alone, a repeat).
std::optional<HotkeyCombo> parseHotkeyCombo(std::string_view text);

// The canonical form: modifiers in the order Ctrl, Alt, Shift, then the key ("Ctrl+Shift+F9");
// "" for no key.
std::string formatHotkeyCombo(const HotkeyCombo& combo);

}  // namespace pinmark
