// Argon2id password hashing behind a bounded gate.
#include "server/auth/password_hashing.h"

#include <sodium.h>

#include "server/auth/random_text.h"

namespace pinmark::server {

PasswordHashCost interactivePasswordHashCost() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost minimalPasswordHashCost() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(PasswordHashCost cost, HashingGateLimits limits)
    : cost_(cost), gate_(limits) {
  ensureSodium();
}

Result<std::string, HashFailure> PasswordHasher::hash(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  HashingGateSlot slot(gate_);
  if (!slot.held()) return HashFailure::Busy;
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit,
                            cost_.memLimitBytes, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return HashFailure::Failed;
  }
  return std::string(out);
}

PasswordCheck PasswordHasher::verify(std::string_view storedHash, std::string_view password) {
  // libsodium wants a terminated text of at most crypto_pwhash_STRBYTES bytes.
  if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) {
    return PasswordCheck::Mismatch;
  }
  char stored[crypto_pwhash_STRBYTES] = {};
  storedHash.copy(stored, storedHash.size());
  HashingGateSlot slot(gate_);
  if (!slot.held()) return PasswordCheck::Busy;
  return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0
             ? PasswordCheck::Match
             : PasswordCheck::Mismatch;
}

PasswordCheck PasswordHasher::verifyNothing(std::string_view password) {
  std::call_once(decoyOnce_, [this] {
    // Made once, past the gate: a refused first try would leave no decoy for good, and
    // without one unknown names would be answered faster than wrong passwords.
    char out[crypto_pwhash_STRBYTES];
    const std::string secret = randomToken();
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), cost_.opsLimit,
                              cost_.memLimitBytes, crypto_pwhash_ALG_ARGON2ID13) == 0) {
      decoy_ = out;
    }
  });
  return verify(decoy_, password) == PasswordCheck::Busy ? PasswordCheck::Busy
                                                         : PasswordCheck::Mismatch;
}

}  // namespace pinmark::server
