// The checks an address passes before it reaches the browser, and the quoting of one argument
// for a Windows command line (used by the Windows opener, plain text here so it is tested
// everywhere).
#include "platform/open_browser.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "base/text.h"

namespace pinmark {

Status checkBrowserUrl(std::string_view url) {
  size_t rest = 0;
  if (startsWithAsciiNoCase(url, "https://")) {
    rest = 8;
  } else if (startsWithAsciiNoCase(url, "http://")) {
    rest = 7;
  } else {
    return Status::fail("the address is not an http or https address");
  }
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'') {
      return Status::fail("the address holds a space, quote or control character");
    }
  }
  const std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  if (authority.empty()) return Status::fail("the address names no host");
  return Status::success();
}

std::string quoteWindowsArgument(std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(arg);
  }
  std::string out = "\"";
  size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; elsewhere they stay.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, '\\');  // before the closing quote
  out.push_back('"');
  return out;
}

}  // namespace pinmark
