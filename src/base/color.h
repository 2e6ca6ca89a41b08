// A colour as four 8-bit straight (not premultiplied) samples.
#pragma once

#include <cstdint>

namespace pinmark {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;
};

}  // namespace pinmark
