// Argon2id password hashing with a bound on concurrent hashes.
#include "server/auth/password_hashing.h"

#include <sodium.h>

#include <algorithm>

#include "server/auth/random_text.h"

namespace pinmark::server {

// Holds one of the hasher's slots while alive.
class PasswordHasher::Slot {
 public:
  explicit Slot(PasswordHasher& h) : h_(h) {
    std::unique_lock<std::mutex> lock(h_.mutex_);
    h_.freed_.wait(lock, [this] { return h_.free_ > 0; });
    --h_.free_;
  }
  ~Slot() {
    {
      std::lock_guard<std::mutex> lock(h_.mutex_);
      ++h_.free_;
    }
    h_.freed_.notify_one();
  }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  PasswordHasher& h_;
};

PasswordHashCost InteractivePasswordHashCost() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost MinimalPasswordHashCost() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(PasswordHashCost cost, int maxConcurrent)
    : cost_(cost), free_(std::max(1, maxConcurrent)) {
  EnsureSodium();
}

Result<std::string> PasswordHasher::Hash(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  Slot slot(*this);
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit,
                            cost_.memLimitBytes, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return Result<std::string>::Fail("password hashing failed (out of memory)");
  }
  return std::string(out);
}

bool PasswordHasher::Verify(std::string_view storedHash, std::string_view password) {
  // libsodium wants a terminated text of at most crypto_pwhash_STRBYTES bytes.
  if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
  char stored[crypto_pwhash_STRBYTES] = {};
  storedHash.copy(stored, storedHash.size());
  Slot slot(*this);
  return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

void PasswordHasher::VerifyNothing(std::string_view password) {
  std::call_once(decoyOnce_, [this] {
    Result<std::string> decoy = Hash(RandomToken());
    if (decoy.ok()) decoy_ = *decoy;
  });
  (void)Verify(decoy_, password);
}

}  // namespace pinmark::server
