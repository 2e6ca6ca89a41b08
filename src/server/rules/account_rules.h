// What makes a user name, an e-mail address and a password acceptable, with the texts shown to
// the user when they are not, and the keys under which names and addresses are unique.
#pragma once

#include <string>
#include <string_view>

namespace pinmark::server {

inline constexpr size_t kUsernameMinChars = 3;
inline constexpr size_t kUsernameMaxChars = 24;
inline constexpr size_t kEmailMaxBytes = 254;
inline constexpr size_t kPasswordMinChars = 8;
inline constexpr size_t kPasswordMaxChars = 256;

// Each returns an empty text when the value is acceptable, else the reason for the user.
// User names: 3 to 24 of the letters A-Z and a-z, digits, '.', '_' and '-', beginning with a
// letter or digit (so they never contain '@' and never look like an e-mail address).
std::string checkUsername(std::string_view username);
// E-mail addresses: printable ASCII without blanks, one '@' with text before it, and a domain
// of dot-separated labels; at most 254 bytes.
std::string checkEmail(std::string_view email);
// Passwords: 8 to 256 characters (Unicode code points), anything allowed.
std::string checkPassword(std::string_view password);

// The key a user name or e-mail address is unique under: ASCII letters lower-cased (both are
// ASCII by the rules above).
std::string accountKey(std::string_view text);

// The number of Unicode characters in valid UTF-8 text (invalid bytes count one each).
size_t countChars(std::string_view text);

}  // namespace pinmark::server
