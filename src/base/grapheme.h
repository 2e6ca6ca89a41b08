// Grapheme clusters (user-perceived characters) of UTF-8 text, by the extended grapheme
// cluster rules: a letter with its combining marks, a flag, a joined emoji sequence or a
// Hangul syllable made of jamo each count as one character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/grapheme_tables.h"

namespace pinmark {

// The break property of one code point.
GraphemeBreak graphemeBreakOf(int32_t codePoint);

// The end of the cluster that starts at byte i (i < text.size()); text.size() when i is at or
// past the end. An invalid UTF-8 byte is a cluster of its own.
size_t nextGraphemeBoundary(std::string_view text, size_t i);

// The start of the cluster that ends at or contains byte i (0 when i is 0); linear in i.
size_t previousGraphemeBoundary(std::string_view text, size_t i);

// The number of grapheme clusters: what character limits and counters count.
size_t countGraphemes(std::string_view text);

// The byte length of the longest prefix of text that holds at most maxClusters clusters.
size_t graphemePrefixBytes(std::string_view text, size_t maxClusters);

// Whether byte i of text lies on a cluster boundary (0 and text.size() always do).
bool isGraphemeBoundary(std::string_view text, size_t i);

}  // namespace pinmark
