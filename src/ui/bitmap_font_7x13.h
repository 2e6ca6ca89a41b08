// The built-in 7 x 13 bitmap face used when no TrueType font can be loaded.
#pragma once

#include <cstdint>

namespace pinmark {

inline constexpr int kBitmapFontAdvance = 7;
inline constexpr int kBitmapFontAscent = 11;
inline constexpr int kBitmapFontLineHeight = 13;

// Glyphs for the printable ASCII characters 32..126: 13 rows each, one byte per row, the
// leftmost pixel in bit 7, the baseline under row 10.
extern const uint8_t kBitmapFont7x13[95][13];

}  // namespace pinmark
