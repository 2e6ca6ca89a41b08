// Joining UTF-16 surrogate pairs from character messages.
#include "host/utf16_char_joiner.h"

namespace pinmark {

// Holds at most one high surrogate between calls, taken and cleared first, so the next unit either
// completes it or discards it.
std::optional<char32_t> Utf16CharJoiner::feed(uint32_t unit) {
  const uint32_t high = high_;
  high_ = 0;
  if (unit > 0xFFFF) return std::nullopt;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_ = unit;
    return std::nullopt;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (high == 0) return std::nullopt;
    // 0xD83D then 0xDE00: 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return static_cast<char32_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
  }
  return static_cast<char32_t>(unit);
}

}  // namespace pinmark
