// Folding and LIKE patterns for crosshair search.
#include "server/rules/search_text.h"

#include <string>

#include "base/text.h"

namespace pinmark::server {

namespace {

// Folds text one code point at a time, mapping each capital to a single small letter and passing
// the rest through. Stored fields and queries both go through foldForSearch, so a change to these
// ranges would leave already stored text folded by the old rule.
int32_t foldCodePoint(int32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;  // Latin-1 capitals (not the multiplication sign)
  // Capitals are even here, with the small letter one above: 0x100 gives 0x101, and 0x101 stays.
  // From 0x139 to 0x148 the capitals are odd, so 0x139 gives 0x13A.
  if (c >= 0x100 && c <= 0x137) return (c % 2 == 0) ? c + 1 : c;
  if (c >= 0x139 && c <= 0x148) return (c % 2 == 1) ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return (c % 2 == 0) ? c + 1 : c;
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return (c % 2 == 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;  // Greek capitals
  if (c >= 0x400 && c <= 0x40F) return c + 80;                // Cyrillic Ѐ..Џ
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic А..Я
  return c;
}

constexpr char kFieldSeparator = '\x1f';

}  // namespace

std::string foldForSearch(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const int32_t c = decodeUtf8(text, i, len);
    // A byte that does not decode is copied unchanged.
    if (c < 0) {
      out.push_back(text[i]);
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(foldCodePoint(c)));
    } else {
      appendUtf8(out, foldCodePoint(c));
    }
    i += len;
  }
  return out;
}

std::string crosshairSearchText(std::string_view name, std::string_view description,
                                std::string_view author) {
  std::string out = foldForSearch(name);
  out.push_back(kFieldSeparator);
  out += foldForSearch(description);
  out.push_back(kFieldSeparator);
  out += foldForSearch(author);
  return out;
}

std::string searchKey(std::string_view query) {
  std::string out = foldForSearch(query);
  std::erase(out, kFieldSeparator);
  return out;
}

}  // namespace pinmark::server
