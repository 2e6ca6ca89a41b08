// Conversion of a straight RGBA image into the premultiplied BGRA bytes of a layered window.
#include "render/overlay_bitmap.h"

#include <cstddef>
#include <cstring>

namespace pinmark {

namespace {

// trunc(x / 255) for 0 <= x <= 255 * 255, without a division.
inline uint32_t div255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

}  // namespace

void PremultipliedBgraInto(const RgbaImage& img, uint8_t* out) {
  const uint8_t* in = img.data();
  const size_t n = img.bytes().size();
  for (size_t i = 0; i < n; i += 4) {
    const uint32_t a = in[i + 3];
    if (a == 0) {  // most of an overlay: transparent, whatever the colour samples hold
      std::memset(out + i, 0, 4);
      continue;
    }
    if (a == 255) {
      out[i + 0] = in[i + 2];
      out[i + 1] = in[i + 1];
      out[i + 2] = in[i + 0];
      out[i + 3] = 255;
      continue;
    }
    out[i + 0] = static_cast<uint8_t>(div255(in[i + 2] * a));
    out[i + 1] = static_cast<uint8_t>(div255(in[i + 1] * a));
    out[i + 2] = static_cast<uint8_t>(div255(in[i + 0] * a));
    out[i + 3] = static_cast<uint8_t>(a);
  }
}

std::vector<uint8_t> PremultipliedBgra(const RgbaImage& img) {
  std::vector<uint8_t> out(img.bytes().size());
  PremultipliedBgraInto(img, out.data());
  return out;
}

}  // namespace pinmark
