// Feeds arbitrary bytes to the crosshair image decoder. Every input must either fail cleanly
// or give a picture within the size limits whose colour samples never exceed its alpha.
#include <cstdint>
#include <span>

#include "render/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  pinmark::Result<pinmark::RgbaImage> img = pinmark::decodePngPremultiplied(bytes);
  if (img.ok()) {
    if (img->width() < 1 || img->height() < 1 || img->width() > pinmark::kMaxPngDimension ||
        img->height() > pinmark::kMaxPngDimension) {
      __builtin_trap();
    }
    const auto& px = img->bytes();
    for (size_t i = 0; i < px.size(); i += 4) {
      if (px[i] > px[i + 3] || px[i + 1] > px[i + 3] || px[i + 2] > px[i + 3]) __builtin_trap();
    }
  }
  pinmark::Result<pinmark::RgbaImage> straight = pinmark::decodePngStraight(bytes);
  if (straight.ok() != img.ok()) __builtin_trap();
  return 0;
}
