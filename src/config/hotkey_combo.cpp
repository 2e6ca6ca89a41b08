// Parsing and formatting key combinations.
#include "config/hotkey_combo.h"

#include <array>

#include "base/text.h"

namespace pinmark {

namespace {

// Virtual-key codes of the named keys beyond letters, digits and function keys.
constexpr int kVkNum0 = 0x60, kVkF1 = 0x70;
// A key whose code belongs to no run of consecutive codes, so its name is found by search instead
// of by index.
struct NamedKey {
  int vk;
  std::string_view name;
};
constexpr std::array<NamedKey, 8> kNamedKeys = {{{0x2D, "Insert"},
                                                 {0x2E, "Delete"},
                                                 {0x24, "Home"},
                                                 {0x23, "End"},
                                                 {0x21, "PageUp"},
                                                 {0x22, "PageDown"},
                                                 {0x13, "Pause"},
                                                 {0x91, "ScrollLock"}}};

// Indexed by vk - kVkF1: 0x73 - 0x70 = 3 gives "F4".
constexpr std::array<std::string_view, 24> kFunctionKeyNames = {
    "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
constexpr std::array<std::string_view, 10> kNumpadNames = {"Num0", "Num1", "Num2", "Num3", "Num4",
                                                           "Num5", "Num6", "Num7", "Num8", "Num9"};
// One-letter names are views cut out of this literal, so they stay valid for the whole run; the
// digits below work the same way.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

// Position i stands for modifier bit 1 << i, so the order must match kComboCtrl = 1, kComboAlt = 2
// and kComboShift = 4. It is also the order in which the modifiers are written.
constexpr std::array<std::string_view, 3> kModifierNames = {"Ctrl", "Alt", "Shift"};

// The key a name stands for, 0 for none.
int keyOfName(std::string_view name) {
  // Searches through bindableKeyName rather than a second table, so parsing and formatting cannot
  // drift apart. Code 0 has no name, which leaves it free to mean none.
  for (int vk = 0; vk < 256; ++vk) {
    const std::string_view known = bindableKeyName(vk);
    if (!known.empty() && equalAsciiNoCase(known, name)) return vk;
  }
  return 0;
}

}  // namespace

// Letter and digit codes equal their ASCII characters, and the numpad and function keys are
// consecutive runs, so a subtraction gives the index: 0x67 - 0x60 = 7 is "Num7".
std::string_view bindableKeyName(int vk) {
  if (vk >= 'A' && vk <= 'Z') return kLetters.substr(static_cast<size_t>(vk - 'A'), 1);
  if (vk >= '0' && vk <= '9') return kDigits.substr(static_cast<size_t>(vk - '0'), 1);
  if (vk >= kVkNum0 && vk < kVkNum0 + 10) return kNumpadNames[static_cast<size_t>(vk - kVkNum0)];
  if (vk >= kVkF1 && vk < kVkF1 + 24) return kFunctionKeyNames[static_cast<size_t>(vk - kVkF1)];
  for (const NamedKey& k : kNamedKeys) {
    if (k.vk == vk) return k.name;
  }
  return {};
}

bool isBindableKey(int vk) {
  return !bindableKeyName(vk).empty();
}

std::optional<HotkeyCombo> parseHotkeyCombo(std::string_view text) {
  text = trimUnicodeSpace(text);
  // Blank text is a valid result with no key, unlike nullopt, which reports text that cannot be
  // read.
  if (text.empty()) return HotkeyCombo{};
  HotkeyCombo combo;
  // Each round takes the part before the next plus sign as a modifier; the part with no plus after
  // it is the key and ends the loop. "ctrl + f9" sets bit 1, then finds key 0x78.
  while (true) {
    const size_t plus = text.find('+');
    const std::string_view part = trimUnicodeSpace(text.substr(0, plus));
    if (plus == std::string_view::npos) {
      combo.vk = keyOfName(part);
      // Also refuses "Ctrl" alone, which is no key name, and "Ctrl+", whose last part is empty.
      if (combo.vk == 0) return std::nullopt;
      return combo;
    }
    uint8_t bit = 0;
    for (size_t i = 0; i < kModifierNames.size(); ++i) {
      if (equalAsciiNoCase(part, kModifierNames[i])) bit = static_cast<uint8_t>(1u << i);
    }
    // A key placed before a modifier fails here: in "F9+Ctrl" the first part matches no modifier,
    // so bit stays 0.
    if (bit == 0 || (combo.modifiers & bit) != 0) return std::nullopt;
    combo.modifiers |= bit;
    text.remove_prefix(plus + 1);
  }
}

std::string formatHotkeyCombo(const HotkeyCombo& combo) {
  const std::string_view key = bindableKeyName(combo.vk);
  // Without a nameable key the modifiers are dropped too, so the result is never a bare "Ctrl+",
  // which parseHotkeyCombo would refuse.
  if (key.empty()) return {};
  std::string out;
  for (size_t i = 0; i < kModifierNames.size(); ++i) {
    if (combo.modifiers & (1u << i)) {
      out.append(kModifierNames[i]);
      out.push_back('+');
    }
  }
  out.append(key);
  return out;
}

}  // namespace pinmark
