// Small UTF-8 and text helpers shared by every module.
#pragma once

#include <string>
#include <string_view>

namespace pinmark {

// Removes leading and trailing Unicode white space (ASCII blanks, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
std::string_view trimUnicodeSpace(std::string_view s);

// Case-insensitive comparison of two member names: ASCII letters fold, and so do the two
// non-ASCII characters whose simple case folding reaches an ASCII letter (U+017F long s to
// 's', U+212A Kelvin sign to 'k').
bool equalFoldKey(std::string_view a, std::string_view b);

// Whether a and b are equal when ASCII letters are compared without regard to case.
bool equalAsciiNoCase(std::string_view a, std::string_view b);

// Whether s begins with prefix when ASCII letters of s are lower-cased (prefix is lower case).
bool startsWithAsciiNoCase(std::string_view s, std::string_view lowerPrefix);

// Decodes one UTF-8 sequence at s[i]. Returns the code point and sets len to its length, or
// returns -1 with len = 1 for an invalid or truncated sequence (overlong forms and surrogates
// are invalid).
int32_t decodeUtf8(std::string_view s, size_t i, size_t& len);

// Appends the UTF-8 encoding of a code point (which must be valid and not a surrogate).
void appendUtf8(std::string& out, int32_t cp);

// Whether c is a UTF-8 continuation byte (10xxxxxx), never the start of a character.
inline bool isUtf8ContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// s with the ASCII letters a-z upper-cased; every other byte stays.
std::string upperAscii(std::string_view s);

}  // namespace pinmark
