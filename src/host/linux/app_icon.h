// Pinmark's program icon drawn by our own raster primitives: a cyan ring with four ticks and a
// centre dot on a dark rounded tile, at any edge length.
#pragma once

#include <cstdint>
#include <vector>

#include "render/pixels.h"

namespace pinmark::linux_host {

RgbaImage drawAppIcon(int32_t edge);

// The icon's pixels as 32-bit words 0xAARRGGBB (not premultiplied), rows top to bottom.
std::vector<uint32_t> argbWords(const RgbaImage& img);

}  // namespace pinmark::linux_host
