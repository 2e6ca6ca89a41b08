// Password hashes: Argon2id through libsodium, in its self-describing text form (algorithm,
// cost and salt included), so a change of cost applies to new hashes and old ones still verify.
// Each hash takes the configured memory for a moment; the hasher lets only a few run at once so
// that a burst of sign-ins cannot take the machine's memory.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "base/result.h"

namespace pinmark::server {

struct PasswordHashCost {
  uint64_t opsLimit = 0;
  size_t memLimitBytes = 0;
};

// libsodium's "interactive" cost: 2 passes over 64 MiB.
PasswordHashCost InteractivePasswordHashCost();
// The smallest cost libsodium accepts; for tests only.
PasswordHashCost MinimalPasswordHashCost();

class PasswordHasher {
 public:
  PasswordHasher(PasswordHashCost cost, int maxConcurrent);
  PasswordHasher(const PasswordHasher&) = delete;
  PasswordHasher& operator=(const PasswordHasher&) = delete;

  Result<std::string> Hash(std::string_view password);
  // True when password matches the stored hash; false for any other hash text.
  bool Verify(std::string_view storedHash, std::string_view password);
  // Does the work of a verification against a hash of no account, so that a sign-in for an
  // unknown name takes as long as one with a wrong password.
  void VerifyNothing(std::string_view password);

 private:
  class Slot;
  const PasswordHashCost cost_;
  std::mutex mutex_;
  std::condition_variable freed_;
  int free_;
  std::once_flag decoyOnce_;
  std::string decoy_;  // made on first use: it costs as much as a sign-in
};

}  // namespace pinmark::server
