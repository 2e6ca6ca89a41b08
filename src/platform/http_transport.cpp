// Request checks shared by every HTTP transport: what is refused before anything is sent.
#include "platform/http_transport.h"

namespace pinmark {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
      return true;
    default:
      return false;
  }
}

bool isToken(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!isTokenChar(c)) return false;
  }
  return true;
}

}  // namespace

std::string CheckHttpRequest(const HttpRequest& request) {
  const std::string_view url = request.url;
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return "invalid control character or blank in URL";
  }
  size_t hostStart;
  if (startsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else if (startsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else {
    return "unsupported URL \"" + request.url +
           "\": the address must begin with http:// or https://";
  }
  const size_t hostEnd = url.find_first_of("/?#", hostStart);
  const std::string_view authority = url.substr(
      hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
  if (authority.empty() || authority.front() == ':' || authority.front() == '@') {
    return "unsupported URL \"" + request.url + "\": no host in the address";
  }
  if (!isToken(request.method)) return "invalid method \"" + request.method + "\"";
  for (const auto& [name, value] : request.headers) {
    if (!isToken(name)) return "invalid header field name \"" + name + "\"";
    for (char ch : value) {
      const auto c = static_cast<unsigned char>(ch);
      if ((c < 0x20 && c != '\t') || c == 0x7f) {
        return "invalid header field value for \"" + name + "\"";
      }
    }
  }
  return {};
}

std::string HttpBodyLimitText(size_t limit) {
  std::string text = "reply body larger than ";
  if (limit % (1u << 20) == 0) {
    text += std::to_string(limit >> 20) + " MiB";
  } else {
    text += std::to_string(limit) + " bytes";
  }
  return text;
}

}  // namespace pinmark
