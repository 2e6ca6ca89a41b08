// Fitting text to the room it has: compact number display, ellipsis truncation and word wrap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/font_manager.h"

namespace pinmark {

// v rounded to thousandths and printed with at most two decimals, trailing zeros and a
// trailing point removed ("0.5", "1", "0.05"); minus zero shows as "0".
std::string formatFloatCompact(double v);

// text itself when it fits in maxWidth pixels; else the longest prefix followed by "..." that
// fits, or "..." alone. Linear in the length of text.
std::string truncateText(FontManager& fm, std::string_view text, double size, bool bold,
                         int64_t maxWidth);

// Words (split at single spaces) wrapped to maxWidth in the regular weight, at most maxLines
// lines; only the last line is shortened with "...". Linear in the length of text.
std::vector<std::string> wrapTextLines(FontManager& fm, std::string_view text, double size,
                                       int64_t maxWidth, int64_t maxLines);

}  // namespace pinmark
