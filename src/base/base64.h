// Base64 text of byte strings: the standard alphabet with '=' padding, and a strict decoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pinmark {

// The padded base64 text of the bytes (standard alphabet "A-Za-z0-9+/").
std::string base64Encode(std::string_view bytes);

// The bytes of a padded base64 text, or nothing when the text is not exactly what
// base64Encode writes: a length that is not a multiple of four, a character outside the
// alphabet (white space included), padding anywhere but at the end, or unused low bits set in
// the last character.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace pinmark
