// Typed characters arrive as UTF-16 code units, one message each: a character outside the
// basic plane comes as a high and a low surrogate. This joins them into code points.
#pragma once

#include <cstdint>
#include <optional>

namespace pinmark {

class Utf16CharJoiner {
 public:
  // The code point completed by `unit`, if any. A high surrogate waits for its low half; a
  // lone surrogate (a low one without a high one before it, or a high one not followed by a
  // low one) is dropped. Values above 0xFFFF are not code units and are dropped.
  std::optional<char32_t> feed(uint32_t unit);

 private:
  uint32_t high_ = 0;  // a pending high surrogate, 0 when none
};

}  // namespace pinmark
