// The overlay window's bitmap: straight RGBA turned into premultiplied B, G, R, A bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "render/pixels.h"

namespace pinmark {

// Writes width * height * 4 bytes to out, top row first: for each pixel (R, G, B, A) the bytes
// 0, 0, 0, 0 when A is 0; B, G, R, 255 when A is 255; otherwise trunc(B * A / 255),
// trunc(G * A / 255), trunc(R * A / 255), A.
void PremultipliedBgraInto(const RgbaImage& img, uint8_t* out);

// The same into a new buffer.
std::vector<uint8_t> PremultipliedBgra(const RgbaImage& img);

}  // namespace pinmark
