// Account field rules and keys.
#include "server/rules/account_rules.h"

#include "base/text.h"

namespace pinmark::server {

namespace {

// Checks account fields byte by byte with ASCII-only tests, so the result does not depend on the
// locale. Each check returns at the first broken rule, so the order of the tests decides which
// text the user sees. Names and addresses are measured in bytes, passwords in code points through
// countChars. accountKey does no checking itself and leaves bytes outside A-Z as they are.
bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool validDomain(std::string_view domain) {
  if (domain.empty() || domain.find('.') == std::string_view::npos) return false;
  size_t start = 0;
  // The <= lets a trailing dot yield one last empty label: for "a.b." start reaches 4, the size,
  // and the domain is refused. Without that dot, start ends at size + 1.
  while (start <= domain.size()) {
    size_t end = domain.find('.', start);
    if (end == std::string_view::npos) end = domain.size();
    const std::string_view label = domain.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return false;
    }
    for (char c : label) {
      if (!isAsciiLetter(c) && !isDigit(c) && c != '-') return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

size_t countChars(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n) {
    size_t len = 1;
    (void)decodeUtf8(text, i, len);
    i += len;
  }
  return n;
}

std::string checkUsername(std::string_view username) {
  // The size is in bytes, so a wrong length with non-ASCII text gets the letters message instead:
  // a lone "é" is two bytes, and a length complaint would mislead.
  if (username.size() < kUsernameMinChars || username.size() > kUsernameMaxChars) {
    for (char c : username) {
      if (static_cast<unsigned char>(c) >= 0x80) {
        return "User names may only use the letters A-Z, digits, '.', '_' and '-'.";
      }
    }
    return "User names must be 3 to 24 characters long.";
  }
  for (char c : username) {
    if (!isAsciiLetter(c) && !isDigit(c) && c != '.' && c != '_' && c != '-') {
      return "User names may only use the letters A-Z, digits, '.', '_' and '-'.";
    }
  }
  if (!isAsciiLetter(username.front()) && !isDigit(username.front())) {
    return "User names must begin with a letter or a digit.";
  }
  return {};
}

std::string checkEmail(std::string_view email) {
  const std::string invalid = "Please enter a valid e-mail address.";
  if (email.empty() || email.size() > kEmailMaxBytes) return invalid;
  for (char c : email) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return invalid;
  }
  const size_t at = email.find('@');
  if (at == 0 || at == std::string_view::npos ||
      email.find('@', at + 1) != std::string_view::npos) {
    return invalid;
  }
  // The index of '@' equals the length of the part before it, so 64 bytes pass and 65 fail.
  if (at > 64 || !validDomain(email.substr(at + 1))) return invalid;
  return {};
}

std::string checkPassword(std::string_view password) {
  const size_t n = countChars(password);
  if (n < kPasswordMinChars) return "Passwords must be at least 8 characters long.";
  if (n > kPasswordMaxChars) return "Passwords may be at most 256 characters long.";
  return {};
}

std::string accountKey(std::string_view text) {
  std::string key(text);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace pinmark::server
