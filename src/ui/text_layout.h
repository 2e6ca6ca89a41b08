// Editing and fitting helpers on laid-out lines, in grapheme clusters: caret positions and hit
// testing, selection spans, eliding with "…" and wrapping. Offsets are byte offsets into the
// UTF-8 text; x is in whole pixels from the left end of the drawn text (as drawn by
// FontManager::drawStyled at that x). Character limits count clusters: countGraphemes and
// graphemePrefixBytes in base/grapheme.h. A line of a wrapped paragraph is laid out in the
// paragraph's direction (paragraphDirection), given as the last argument.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/font_manager.h"

namespace pinmark {

// The direction of a paragraph: that of its first strong letter (Auto when it has none).
TextDirection paragraphDirection(std::string_view text);

// The caret's x before the cluster that starts at offset (an offset inside a cluster counts as
// its start; past the end means after the last cluster). In right-to-left text the caret of a
// cluster stands at its right edge.
int64_t caretX(FontManager& fm, std::string_view text, double size, bool bold, size_t offset,
               TextDirection direction = TextDirection::Auto);

// The caret offset (a cluster boundary) nearest to x: a click on the first half of a cluster
// (in its reading direction) puts the caret before it, on the second half after it.
size_t caretAtX(FontManager& fm, std::string_view text, double size, bool bold, int64_t x,
                TextDirection direction = TextDirection::Auto);

// The next and previous caret offsets in logical order (cluster boundaries).
size_t nextCaret(std::string_view text, size_t offset);
size_t previousCaret(std::string_view text, size_t offset);

// Pixel spans [left, right) covered by the clusters of bytes [from, to), left to right, adjacent
// spans merged: one span in text of one direction, more where directions mix.
struct PixelSpan {
  int64_t left = 0, right = 0;
  bool operator==(const PixelSpan&) const = default;
};
std::vector<PixelSpan> selectionSpans(FontManager& fm, std::string_view text, double size,
                                      bool bold, size_t from, size_t to,
                                      TextDirection direction = TextDirection::Auto);

// text itself when it fits in maxWidth pixels; else its longest prefix of whole clusters that
// fits followed by ellipsis, or the ellipsis alone.
std::string elideText(FontManager& fm, std::string_view text, double size, bool bold,
                      int64_t maxWidth, std::string_view ellipsis = "\u2026");

// Words (split at single spaces) wrapped to maxWidth, at most maxLines lines; only the last
// line is elided. With breakLongWords a word wider than a line (a line of Chinese or Japanese
// has no spaces) is broken between clusters; without, it stands alone on its line.
std::vector<std::string> wrapWords(FontManager& fm, std::string_view text, double size, bool bold,
                                   int64_t maxWidth, int64_t maxLines, std::string_view ellipsis,
                                   bool breakLongWords);
// wrapWords breaking long words.
std::vector<std::string> wrapText(FontManager& fm, std::string_view text, double size, bool bold,
                                  int64_t maxWidth, int64_t maxLines,
                                  std::string_view ellipsis = "\u2026");

// The lines of an editable wrapped text, as byte ranges [begin, end) of text: words (split at
// single spaces) wrapped to maxWidth, a word wider than a line broken between clusters, no line
// limit and nothing elided. The space at a break belongs to neither line. Each line is drawn and
// edited in paragraphDirection(text).
struct LineRange {
  size_t begin = 0, end = 0;
  bool operator==(const LineRange&) const = default;
};
std::vector<LineRange> wrapLineRanges(FontManager& fm, std::string_view text, double size,
                                      bool bold, int64_t maxWidth);

}  // namespace pinmark
