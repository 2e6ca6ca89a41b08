// Secrets made of random bytes, and their one-way hashes: bearer tokens, Google sign-in
// session ids and OAuth states are 256-bit random values in URL-safe base64; the service keeps
// only their SHA-256 hashes.
#pragma once

#include <string>
#include <string_view>

namespace pinmark::server {

// Initialises libsodium once (safe from any thread).
void ensureSodium();

// 32 random bytes from the system's secure source as unpadded URL-safe base64 (43 characters).
std::string randomToken();

// The lower-case hexadecimal SHA-256 of the text.
std::string hashSecret(std::string_view secret);

// The raw 32-byte SHA-256 digest of the text.
std::string sha256(std::string_view text);

// Unpadded URL-safe base64 of bytes.
std::string base64Url(std::string_view bytes);

}  // namespace pinmark::server
