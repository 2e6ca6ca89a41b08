// Conversion of a straight RGBA image into the premultiplied BGRA bytes of a layered window.
#include "render/overlay_bitmap.h"

#include <cstddef>

namespace pinmark {

void PremultipliedBgraInto(const RgbaImage& img, uint8_t* out) {
  const uint8_t* in = img.data();
  const size_t n = img.bytes().size();
  for (size_t i = 0; i < n; i += 4) {
    const uint32_t a = in[i + 3];
    // Integer arithmetic throughout; the divisions by the constant 255 compile to multiplies.
    out[i + 0] = static_cast<uint8_t>(in[i + 2] * a / 255);
    out[i + 1] = static_cast<uint8_t>(in[i + 1] * a / 255);
    out[i + 2] = static_cast<uint8_t>(in[i + 0] * a / 255);
    out[i + 3] = static_cast<uint8_t>(a);
  }
}

std::vector<uint8_t> PremultipliedBgra(const RgbaImage& img) {
  std::vector<uint8_t> out(img.bytes().size());
  PremultipliedBgraInto(img, out.data());
  return out;
}

}  // namespace pinmark
