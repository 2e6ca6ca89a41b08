// Key combinations: reading in any case and order, the canonical written form, and the texts
// that are no combination.
#include "config/hotkey_combo.h"

#include <gtest/gtest.h>

namespace pinmark {
namespace {

// Drives the parser, the formatter and the bindable-key check with tables of texts and key codes.
// An accepted text must give the expected key and modifier bits, and its canonical spelling must
// parse back to the same value; a refused text gives no value at all.
TEST(HotkeyComboTest, ReadsAndWritesTheCanonicalForm) {
  // Blank text is accepted as an empty combination, which differs from a refusal. Modifiers are
  // written in a fixed order: "shift+alt+ctrl+a" becomes "Ctrl+Alt+Shift+A".
  const struct {
    const char* text;
    HotkeyCombo combo;
    const char* canonical;
  } cases[] = {
      {"", {}, ""},
      {"   ", {}, ""},
      {"F2", {0x71, 0}, "F2"},
      {"f24", {0x87, 0}, "F24"},
      {"F1", {0x70, 0}, "F1"},
      {"Ctrl+Shift+F9", {0x78, kComboCtrl | kComboShift}, "Ctrl+Shift+F9"},
      {"shift+alt+ctrl+a", {'A', kComboCtrl | kComboAlt | kComboShift}, "Ctrl+Alt+Shift+A"},
      {" Alt + 7 ", {'7', kComboAlt}, "Alt+7"},
      {"CTRL+num0", {0x60, kComboCtrl}, "Ctrl+Num0"},
      {"Num9", {0x69, 0}, "Num9"},
      {"z", {'Z', 0}, "Z"},
      {"0", {'0', 0}, "0"},
      {"insert", {0x2D, 0}, "Insert"},
      {"Delete", {0x2E, 0}, "Delete"},
      {"HOME", {0x24, 0}, "Home"},
      {"End", {0x23, 0}, "End"},
      {"pageup", {0x21, 0}, "PageUp"},
      {"PageDown", {0x22, 0}, "PageDown"},
      {"Pause", {0x13, 0}, "Pause"},
      {"Alt+ScrollLock", {0x91, kComboAlt}, "Alt+ScrollLock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<HotkeyCombo> parsed = parseHotkeyCombo(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.combo);
    EXPECT_EQ(formatHotkeyCombo(*parsed), c.canonical);
    EXPECT_EQ(parseHotkeyCombo(formatHotkeyCombo(*parsed)), parsed);
  }
}

TEST(HotkeyComboTest, RefusesTextsThatAreNoCombination) {
  for (const char* text : {"F0",           "F25",      "Ctrl",          "Ctrl+",    "+F2", "F2+",
                           "Ctrl+Ctrl+F2", "Win+F2",   "Ctrl+F2+F3",    "Ctrl++",   "AA",  "Num10",
                           "Numpad0",      "Esc",      "Escape",        "Space",    "Tab", "F2 F3",
                           "Ctrl+Alt",     "\xc3\xa9", "F\xef\xbc\x92", "Ctrl\0+F2"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseHotkeyCombo(text).has_value());
  }
  // The explicit length keeps the zero byte in the view; without it the text would end as "F2",
  // which is valid.
  EXPECT_FALSE(parseHotkeyCombo(std::string_view("F2\0", 3)).has_value());
  EXPECT_FALSE(parseHotkeyCombo(std::string(100000, '+')).has_value());
}

TEST(HotkeyComboTest, OnlyTheBindableKeysHaveNames) {
  int bindable = 0;
  // Runs one past each end of the 0 to 255 range of virtual-key codes.
  for (int vk = -1; vk <= 256; ++vk) {
    if (isBindableKey(vk)) ++bindable;
  }
  // Function keys, letters, digits, number pad digits and the eight named keys from Insert to
  // ScrollLock: 78.
  EXPECT_EQ(bindable, 24 + 26 + 10 + 10 + 8);
  for (int vk : {0, 0x1B, 0x20, 0x10, 0x11, 0x12, 0x5B, 0x6A, 0x88, 0x90, -5, 1000}) {
    EXPECT_FALSE(isBindableKey(vk)) << vk;
    // A modifier does not rescue an unnamed key: the result is empty, not "Ctrl+".
    EXPECT_EQ(formatHotkeyCombo({vk, kComboCtrl}), "") << vk;
  }
}

}  // namespace
}  // namespace pinmark
