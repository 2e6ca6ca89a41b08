// The over-transparent tables, built by blending every (alpha, sample) pair once.
#include "render/over_transparent.h"

#include <memory>

#include "render/overlay_bitmap.h"
#include "render/pixels.h"

namespace pinmark {

namespace {

std::unique_ptr<OverTransparent> buildTables() {
  auto t = std::make_unique<OverTransparent>();
  for (int a = 0; a < 256; ++a) {
    for (int v = 0; v < 256; ++v) {
      const auto s = static_cast<uint8_t>(v);
      uint8_t p[4] = {0, 0, 0, 0};
      // The colour is grey, so one blend serves all three channels: p[0] and q[0] suffice below,
      // though q is in B, G, R order.
      blendInto(p, Color{s, s, s, static_cast<uint8_t>(a)});
      uint8_t q[4];
      premultipliedBgraPixel(p, q);
      t->sample[a][v] = p[0];
      // Rewritten for each v, so the alpha left must not depend on the colour sample.
      t->alpha[a] = p[3];
      t->premultiplied[a][v] = q[0];
    }
  }
  return t;
}

}  // namespace

const OverTransparent& overTransparent() {
  // The returned reference stays valid until static destruction at exit frees the tables.
  static const std::unique_ptr<OverTransparent> tables = buildTables();
  return *tables;
}

}  // namespace pinmark
