// Share codes: "KV-" and six characters from an alphabet that survives the program's
// upper-casing of typed codes and reads aloud without doubt (no 0/O, 1/I/L, U).
#pragma once

#include <string>
#include <string_view>

namespace pinmark::server {

inline constexpr std::string_view kShareCodePrefix = "KV-";
inline constexpr std::string_view kShareCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr size_t kShareCodeLength = 6;
// Looked-up codes longer than this are not codes at all.
inline constexpr size_t kMaxShareCodeBytes = 64;

// A new random code (uniform over the alphabet, from the system's secure random source).
std::string randomShareCode();

// A typed code as looked up: surrounding white space removed, ASCII letters upper-cased.
std::string normalizeShareCode(std::string_view code);

}  // namespace pinmark::server
