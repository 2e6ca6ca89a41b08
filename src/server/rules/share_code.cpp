// Share code generation and normalisation.
#include "server/rules/share_code.h"

#include <sodium.h>

#include "base/text.h"

namespace pinmark::server {

// Makes nine-character codes, the prefix plus six random draws, and brings typed ones to the same
// upper case for lookup.
std::string randomShareCode() {
  std::string code(kShareCodePrefix);
  for (size_t i = 0; i < kShareCodeLength; ++i) {
    // Draws 0 to 29 for the 30 characters, without the bias of a plain modulo.
    const uint32_t k = randombytes_uniform(static_cast<uint32_t>(kShareCodeAlphabet.size()));
    code.push_back(kShareCodeAlphabet[k]);
  }
  return code;
}

std::string normalizeShareCode(std::string_view code) {
  std::string out(trimUnicodeSpace(code));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace pinmark::server
