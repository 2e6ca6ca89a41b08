// Escaping of texts placed into request addresses.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pinmark {

// Query-component escaping: letters, digits and - _ . ~ stay, a space becomes "+", every other
// byte becomes %XX (upper-case hex).
std::string queryEscape(std::string_view s);

// Path-segment escaping: letters, digits, - _ . ~ and $ & + : = @ stay, every other byte
// (including "/", "?", ";", "," and the space) becomes %XX, so the text stays one segment.
std::string pathEscape(std::string_view s);

// "k1=v1&k2=v2" with keys in byte order, keys and values query-escaped.
std::string encodeQuery(const std::map<std::string, std::string>& values);

}  // namespace pinmark
