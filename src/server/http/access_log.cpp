// Access-log lines.
#include "server/http/access_log.h"

#include <cstdio>

namespace pinmark::server {

namespace {

void appendEscaped(std::string& out, std::string_view text, size_t cap) {
  // The dash keeps an empty value from shifting the fields after it.
  if (text.empty()) {
    out.push_back('-');
    return;
  }
  // The cap counts input bytes; an escaped byte takes four characters, so 200 bytes can become
  // 800.
  for (size_t i = 0; i < text.size() && i < cap; ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    // A space is escaped as well, as \x20, so that fields can still be split at spaces.
    if (u > 0x20 && u < 0x7f && u != '"' && u != '\\') {
      out.push_back(static_cast<char>(u));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    }
  }
  if (text.size() > cap) out += "...";
}

}  // namespace

std::string accessLogLine(std::string_view client, std::string_view method, std::string_view target,
                          int status, size_t bodyBytes, int64_t micros) {
  std::string line;
  appendEscaped(line, client, 64);
  line += " \"";
  appendEscaped(line, method, 16);
  line.push_back(' ');
  // Without a '?' find gives npos, and substr then takes the whole target.
  appendEscaped(line, target.substr(0, target.find('?')), 200);
  line += "\" " + std::to_string(status) + " " + std::to_string(bodyBytes) + " ";
  // A negative time is written as a dash; 1234 microseconds come out as 1.2ms.
  if (micros < 0) {
    line.push_back('-');
  } else {
    char took[32];
    std::snprintf(took, sizeof took, "%.1fms", static_cast<double>(micros) / 1000.0);
    line += took;
  }
  return line;
}

}  // namespace pinmark::server
