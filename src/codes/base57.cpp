// Base-57 conversion between share-code symbols and big-endian byte arrays.
#include "codes/base57.h"

#include <string>

namespace pinmark::codes {

// Converts between symbol strings and big-endian byte arrays by long arithmetic on single bytes,
// so the number may be wider than a machine integer. Decoding multiplies by 57 and adds a digit,
// from the last symbol backwards; encoding divides by 57 repeatedly and emits each remainder,
// which yields the lowest digit first.
int base57Digit(char c) {
  const size_t at = kBase57Alphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string describeSymbol(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u > 0x20 && u < 0x7F) return std::string("'") + c + "'";
  static constexpr char kHex[] = "0123456789abcdef";
  return std::string("the byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

Result<std::vector<uint8_t>> decodeBase57(std::string_view digits, size_t byteCount) {
  for (size_t i = 0; i < digits.size(); ++i) {
    if (base57Digit(digits[i]) < 0) {
      return Status::fail(describeSymbol(digits[i]) + " at place " + std::to_string(i + 1) +
                          " is not a crosshair code symbol");
    }
  }
  std::vector<uint8_t> n(byteCount, 0);
  // Most significant digit first: from the last symbol to the first, n = n * 57 + digit.
  for (size_t i = digits.size(); i-- > 0;) {
    // The loop above has rejected foreign symbols, so a -1 cannot reach this cast.
    unsigned carry = static_cast<unsigned>(base57Digit(digits[i]));
    for (size_t b = byteCount; b-- > 0;) {
      // At most 255 * 57 + 56 = 14591, so the carry stays within 56.
      const unsigned v = n[b] * 57u + carry;
      n[b] = static_cast<uint8_t>(v & 0xFF);
      carry = v >> 8;
    }
    if (carry != 0) return Status::fail("the code's number is too large");
  }
  return n;
}

std::string encodeBase57(std::span<const uint8_t> bytes, size_t digitCount) {
  std::vector<uint8_t> n(bytes.begin(), bytes.end());
  std::string out;
  out.reserve(digitCount);
  for (size_t i = 0; i < digitCount; ++i) {
    // n = n / 57, remainder is the next digit.
    unsigned rem = 0;
    for (uint8_t& b : n) {
      // A single byte 200 leaves remainder 29 and then 3, giving the symbols e and D.
      const unsigned v = (rem << 8) | b;
      b = static_cast<uint8_t>(v / 57);
      rem = v % 57;
    }
    out += kBase57Alphabet[rem];
  }
  return out;
}

}  // namespace pinmark::codes
