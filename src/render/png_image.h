// PNG decoding into premultiplied crosshair images, and PNG encoding of straight RGBA images.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"
#include "render/pixels.h"

namespace pinmark {

// Largest width and height of a decoded image.
inline constexpr uint32_t kMaxPngDimension = 4096;

// Decodes a PNG of any colour type and bit depth (transparency chunks applied, gamma not)
// into 8-bit RGBA whose colour samples are premultiplied by alpha at 16-bit precision, then cut
// to their upper 8 bits: for 16-bit samples trunc(C * A / 65535) >> 8, for 8-bit samples
// trunc(C * 257 * A / 255) >> 8; the new A is the upper 8 bits of the old. Fails for
// malformed data and for pictures wider or higher than kMaxPngDimension.
Result<RgbaImage> decodePngPremultiplied(std::span<const uint8_t> data);

// Decodes a PNG into straight 8-bit RGBA as stored (transparency chunks applied, 16-bit samples
// cut to their upper 8 bits), with the same limits. For reading back pictures we wrote.
Result<RgbaImage> decodePngStraight(std::span<const uint8_t> data);

// An 8-bit RGBA PNG holding img's bytes exactly (straight alpha). Fails for an empty image.
Result<std::vector<uint8_t>> encodePngRgba(const RgbaImage& img);

}  // namespace pinmark
