// Limits shared by the game-code readers: pasted text is refused early when it is far longer
// than any code, so the work on outside input stays small.
#pragma once

#include <cstddef>
#include <string>

namespace pinmark::codes {

// Longest text any reader looks at; Valorant codes with every key written fit easily.
inline constexpr size_t kMaxTextBytes = 4096;

inline std::string tooLongText() {
  return "the text is too long to be a crosshair code (at most " + std::to_string(kMaxTextBytes) +
         " bytes)";
}

}  // namespace pinmark::codes
