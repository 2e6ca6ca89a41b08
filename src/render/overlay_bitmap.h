// The overlay window's bitmap: straight RGBA turned into premultiplied B, G, R, A bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "render/pixels.h"

namespace pinmark {

// Rows first <= y < last of an image; empty when first == last.
struct RowSpan {
  int64_t first = 0, last = 0;
  bool operator==(const RowSpan&) const = default;
};

// Writes width * height * 4 bytes to out, top row first: for each pixel (R, G, B, A) the bytes
// 0, 0, 0, 0 when A is 0; B, G, R, 255 when A is 255; otherwise trunc(B * A / 255),
// trunc(G * A / 255), trunc(R * A / 255), A. Returns the rows of img from the first to the last
// that holds a non-zero byte (empty when every byte is zero), so a caller that reuses the image
// can clear just those.
RowSpan premultipliedBgraInto(const RgbaImage& img, uint8_t* out);

// One pixel of premultipliedBgraInto: the four bytes R, G, B, A at in become the four at out.
void premultipliedBgraPixel(const uint8_t* in, uint8_t* out);

// The same into a new buffer.
std::vector<uint8_t> premultipliedBgra(const RgbaImage& img);

}  // namespace pinmark
