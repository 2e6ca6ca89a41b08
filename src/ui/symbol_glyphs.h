// Symbols the text layer draws itself for faces whose font lacks them: which code points have
// one, and their coverage bitmaps rasterised for a face's size.
#pragma once

#include <cstdint>

#include "ui/font_face.h"

namespace pinmark {

// Built-in symbols are numbered 0 .. kBuiltInSymbolCount - 1.
inline constexpr uint32_t kBuiltInSymbolCount = 1;

// The number of the built-in symbol drawn for codePoint, or -1 when there is none.
int32_t builtInSymbolFor(int32_t codePoint);

// The glyph of a built-in symbol (0 .. kBuiltInSymbolCount - 1) for a face of pixelsPerEm whose
// capital letters are capHeight pixels tall: an anti-aliased bitmap sitting on the baseline,
// about as tall as a capital, with a whole-pixel advance. Sizes outside 1..1024 pixels are
// clamped to that range.
Glyph renderBuiltInSymbol(uint32_t symbol, double pixelsPerEm, double capHeight);

}  // namespace pinmark
