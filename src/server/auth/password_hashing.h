// Password hashes: Argon2id through libsodium, in its self-describing text form (algorithm,
// cost and salt included), so a change of cost applies to new hashes and old ones still verify.
// Each hash takes the configured memory for a moment; the hasher lets only a few run at once so
// that a burst of sign-ins cannot take the machine's memory, and lets only a few more wait, for
// a bounded time: beyond that a hash is refused as busy rather than holding a worker.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "base/result.h"
#include "server/auth/hashing_gate.h"

namespace pinmark::server {

struct PasswordHashCost {
  uint64_t opsLimit = 0;
  size_t memLimitBytes = 0;
};

// libsodium's "interactive" cost: 2 passes over 64 MiB.
PasswordHashCost interactivePasswordHashCost();
// The smallest cost libsodium accepts; for tests only.
PasswordHashCost minimalPasswordHashCost();

enum class HashFailure {
  Busy,    // no hashing slot within the wait limits: try again shortly
  Failed,  // libsodium failed (out of memory)
};

enum class PasswordCheck { Match, Mismatch, Busy };

class PasswordHasher {
 public:
  PasswordHasher(PasswordHashCost cost, HashingGateLimits limits);
  PasswordHasher(const PasswordHasher&) = delete;
  PasswordHasher& operator=(const PasswordHasher&) = delete;

  Result<std::string, HashFailure> hash(std::string_view password);
  // Match when password matches the stored hash; Mismatch for any other hash text.
  PasswordCheck verify(std::string_view storedHash, std::string_view password);
  // Does the work of a verification against a hash of no account, so that a sign-in for an
  // unknown name takes as long as one with a wrong password. Mismatch or Busy.
  PasswordCheck verifyNothing(std::string_view password);

  // The gate every hash passes (tests hold its slots to see the busy replies).
  HashingGate& gate() { return gate_; }

 private:
  const PasswordHashCost cost_;
  HashingGate gate_;
  std::once_flag decoyOnce_;
  std::string decoy_;  // made on first use: it costs as much as a sign-in
};

}  // namespace pinmark::server
