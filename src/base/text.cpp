// UTF-8 decoding, white-space trimming and key folding.
#include "base/text.h"

#include <cstdint>

namespace pinmark {

// Reads and writes UTF-8 one code point at a time, and builds trimming and key comparison on that
// decoder. A caller walks a string by adding the returned length to its index; a bad sequence
// counts as one byte, so the walk still advances. The index must lie inside the string, since its
// byte is read unchecked. The ASCII-only helpers work byte by byte and never decode.
int32_t decodeUtf8(std::string_view s, size_t i, size_t& len) {
  len = 1;
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return b0;
  int need;
  int32_t cp;
  int32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return -1;
  }
  if (s.size() - i <= static_cast<size_t>(need)) return -1;
  for (int k = 1; k <= need; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The lead byte alone does not rule out bad values: E0 80 80 gives 0, below the 0x800 that three
  // bytes must reach, and ED A0 80 gives the surrogate 0xD800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  len = static_cast<size_t>(need) + 1;
  return cp;
}

// Picks the shortest form for the range without checking the value. For 0x20AC the three-byte
// branch writes E2 82 AC.
void appendUtf8(std::string& out, int32_t cp) {
  const auto u = static_cast<uint32_t>(cp);
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

namespace {

bool isUnicodeSpace(int32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

// Length of the white-space sequence that ends at s[end-1], or 0.
size_t trailingSpaceLen(std::string_view s, size_t end) {
  // Three bytes are enough to step back, as the highest white-space character, U+3000, takes
  // three.
  for (size_t len = 1; len <= 3 && len <= end; ++len) {
    size_t got;
    const int32_t cp = decodeUtf8(s, end - len, got);
    // The decoded length must reach exactly to end; otherwise a blank followed by a stray 80 byte
    // would pass as a two-byte space.
    if (cp >= 0 && got == len) return isUnicodeSpace(cp) ? len : 0;
  }
  return 0;
}

int32_t foldToAscii(int32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + ('a' - 'A');
  if (cp == 0x017F) return 's';
  if (cp == 0x212A) return 'k';
  return cp;
}

}  // namespace

std::string_view trimUnicodeSpace(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    size_t len;
    const int32_t cp = decodeUtf8(s, begin, len);
    if (cp < 0 || !isUnicodeSpace(cp)) break;
    begin += len;
  }
  size_t end = s.size();
  // Stops at begin, so a string of nothing but white space yields an empty view.
  while (end > begin) {
    const size_t len = trailingSpaceLen(s, end);
    if (len == 0) break;
    end -= len;
  }
  return s.substr(begin, end - begin);
}

bool equalAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Only s is folded, so an upper-case letter in lowerPrefix matches nothing.
bool startsWithAsciiNoCase(std::string_view s, std::string_view lowerPrefix) {
  if (s.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

// Keeps two indexes because equal keys can differ in byte length: k takes one byte, the Kelvin
// sign three.
bool equalFoldKey(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    size_t la, lb;
    const int32_t ca = decodeUtf8(a, i, la);
    const int32_t cb = decodeUtf8(b, j, lb);
    if (ca < 0 || cb < 0) {
      if (a[i] != b[j]) return false;
    } else if (foldToAscii(ca) != foldToAscii(cb)) {
      return false;
    }
    i += la;
    j += lb;
  }
  return i == a.size() && j == b.size();
}

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace pinmark
