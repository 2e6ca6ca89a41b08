// What every handler works with: the store, the clock, the password hasher, the attempt
// limits, the Google sign-in flow (absent when not configured) and the token lifetime. Owned
// by the service; handlers keep references only.
#pragma once

#include <cstdint>

#include "server/app/wall_clock.h"
#include "server/auth/google_oauth.h"
#include "server/auth/password_hashing.h"
#include "server/auth/rate_limiter.h"
#include "server/storage/repository.h"

namespace pinmark::server {

struct ServiceContext {
  Repository& repo;
  const WallClock& clock;
  PasswordHasher& passwords;
  RateLimiter& signInLimiter;
  RateLimiter& signInIdentifierLimiter;
  RateLimiter& registrationLimiter;
  RateLimiter& creationLimiter;            // new crosshairs, per account
  const GoogleSettings* google = nullptr;  // null: Google sign-in is not set up
  int64_t tokenLifetimeMillis = 30LL * 24 * 3600 * 1000;
  int64_t maxCrosshairsPerAccount = 500;  // 0: no cap
  int64_t maxListDepth = 1000;            // listings page no deeper than this many rows
};

}  // namespace pinmark::server
