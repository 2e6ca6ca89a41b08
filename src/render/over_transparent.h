// What laying a colour over a transparent pixel gives, looked up instead of computed: the
// straight pixel blendInto leaves and the premultiplied BGRA bytes that pixel becomes in an
// overlay bitmap. Both tables are filled by those two functions themselves, so a looked-up
// pixel is exactly the computed one.
#pragma once

#include <cstdint>

#include "base/color.h"

namespace pinmark {

struct OverTransparent {
  // [a][v]: a colour sample v laid at alpha a over (0, 0, 0, 0), as blendInto leaves it.
  uint8_t sample[256][256];
  // [a]: the alpha it leaves.
  uint8_t alpha[256];
  // [a][v]: that pixel's sample v as premultipliedBgraPixel writes it.
  uint8_t premultiplied[256][256];

  // The straight pixel c leaves on a transparent one.
  Color straight(Color c) const {
    return Color{sample[c.a][c.r], sample[c.a][c.g], sample[c.a][c.b], alpha[c.a]};
  }
  // The overlay bitmap word (bytes B, G, R, A in memory) of c laid over a transparent pixel.
  uint32_t bgraWord(Color c) const {
    return uint32_t{premultiplied[c.a][c.b]} | uint32_t{premultiplied[c.a][c.g]} << 8 |
           uint32_t{premultiplied[c.a][c.r]} << 16 | uint32_t{alpha[c.a]} << 24;
  }
};

// The tables, built on first use (thread-safe) and kept for the program's life (160 kB).
const OverTransparent& overTransparent();

}  // namespace pinmark
