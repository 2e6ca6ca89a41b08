// Random secrets and their hashes through libsodium.
#include "server/auth/random_text.h"

#include <sodium.h>

#include <array>
#include <cstdlib>

namespace pinmark::server {

// Makes random tokens and digests through libsodium. randomToken prepares the library, fills 32
// bytes and passes them to base64Url. Of the two digest functions, hashSecret returns printable
// text and sha256 raw bytes.
void ensureSodium() {
  // sodium_init returns 1 when the library is already set up, so only a negative result is a
  // failure.
  static const bool ready = sodium_init() >= 0;
  if (!ready) std::abort();  // no secure random source: nothing here can run safely
}

std::string base64Url(std::string_view bytes) {
  // This length includes the terminating zero libsodium writes: 32 bytes give len 44 and, after
  // the resize, 43 characters.
  const size_t len =
      sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  std::string out(len, '\0');
  sodium_bin2base64(out.data(), len, reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(len - 1);  // the terminating zero
  return out;
}

std::string randomToken() {
  ensureSodium();
  std::array<unsigned char, 32> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  return base64Url(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string sha256(std::string_view text) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()),
                     text.size());
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::string hashSecret(std::string_view secret) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(secret.data()),
                     secret.size());
  // Two digits per byte and a terminating zero: 65 for the 32-byte digest, 64 after pop_back.
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  hex.pop_back();
  return hex;
}

}  // namespace pinmark::server
