// A colour as four 8-bit straight (not premultiplied) samples.
#pragma once

#include <cstdint>

namespace pinmark {

struct Color {
  uint8_t R = 0, G = 0, B = 0, A = 0;
  bool operator==(const Color&) const = default;
};

}  // namespace pinmark
