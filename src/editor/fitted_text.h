// Text drawn within a width: names that may be longer than their box are shortened with "..."
// (at the end, or at the start for a field whose caret sits at the end). Text that fits is drawn
// as it is, without building a new string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/color.h"
#include "ui/font_manager.h"
#include "ui/ui_context.h"

namespace pinmark {

struct FittedText {
  double size = 12;
  bool bold = false;
  int64_t maxWidth = 0;  // at most this many pixels wide
};

// text (or its longest prefix followed by "...") with its left edge at x, centred on centerY.
void drawTextFittedMidY(const Ui& ui, std::string_view text, const FittedText& fit, int64_t x,
                        int64_t centerY, Color c);

// text when it fits in maxWidth pixels (with room for suffixWidth more); else "..." followed by
// the longest end of text (starting at a character boundary) that fits so.
std::string fitTail(FontManager& fm, std::string_view text, double size, bool bold,
                    int64_t maxWidth, int64_t suffixWidth = 0);

// The same, but what is dropped is the start of text: "..." followed by its longest suffix that
// fits (suffix starting at a character boundary), then tail (a caret, say) which is always
// shown.
void drawTextTailFittedMidY(const Ui& ui, std::string_view text, std::string_view tail,
                            const FittedText& fit, int64_t x, int64_t centerY, Color c);

}  // namespace pinmark
