// Texts that come from the service (names, authors, descriptions, error messages) prepared for
// drawing in a dialog: cut to a bounded length, so measuring and wrapping them costs the same
// whatever a reply holds, and with control characters shown as blanks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pinmark {

// Room enough for any line of a dialog, and for the three lines of a description box.
inline constexpr size_t kServiceLineBytes = 512;
inline constexpr size_t kServiceParagraphBytes = 1024;

// text with every control character (below 32, and 127) replaced by a blank; when text is
// longer than maxBytes, its first maxBytes bytes or fewer (never splitting a character)
// followed by "...".
std::string boundedServiceText(std::string_view text, size_t maxBytes);

// The end of text: its last maxBytes bytes or fewer, starting at a character boundary (for a
// field that shows where its caret is).
std::string_view boundedTail(std::string_view text, size_t maxBytes);

}  // namespace pinmark
