// Base-57 numbers as CS share codes write them: least-significant symbol first, read into a
// fixed-length big-endian byte array.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace pinmark::codes {

// The 57 symbols, index = digit value (no I, g, l, 0, 1).
inline constexpr std::string_view kBase57Alphabet =
    "ABCDEFGHJKLMNOPQRSTUVWXYZabcdefhijkmnopqrstuvwxyz23456789";

// The digit value of c, or -1 for a symbol outside the alphabet.
int base57Digit(char c);

// c as error texts show it: 'c' when printable ASCII, else its byte value.
std::string describeSymbol(char c);

// Reads digits (least significant first) into byteCount big-endian bytes. Fails on a symbol
// outside the alphabet or a number that does not fit. Work is digits.size() × byteCount.
Result<std::vector<uint8_t>> decodeBase57(std::string_view digits, size_t byteCount);

// Writes the big-endian number in bytes as exactly digitCount symbols, least significant
// first (higher digits that do not fit are dropped, so give enough digits).
std::string encodeBase57(std::span<const uint8_t> bytes, size_t digitCount);

}  // namespace pinmark::codes
