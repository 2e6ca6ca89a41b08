// Keys of the editor window as the portable runner takes them: the few keysyms the editor acts
// on turned into the runner's key codes, and typed text turned into UTF-16 units.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pinmark::linux_host {

// The runner's key code for a keysym (Backspace, Tab, Return and keypad Enter, Escape, the
// letter V for Ctrl+V); 0 when the editor takes the key as text or not at all.
int runnerKeyFor(uint32_t keysym);

// The UTF-16 units of UTF-8 text, as a window system hands typed characters over one unit at a
// time. Malformed bytes become U+FFFD; control characters are dropped.
std::vector<uint32_t> utf16UnitsOfTypedText(std::string_view utf8);

}  // namespace pinmark::linux_host
