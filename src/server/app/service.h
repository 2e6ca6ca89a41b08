// The service assembled: the store, the password hasher, the attempt limits and the Google
// sign-in flow behind one request handler. The HTTP server, the tests, the benchmark and the
// fuzz target all drive it through Handle.
#pragma once

#include <cstdint>
#include <memory>

#include "server/app/wall_clock.h"
#include "server/auth/password_hashing.h"
#include "server/auth/rate_limiter.h"
#include "server/handlers/context.h"
#include "server/http/message.h"
#include "server/http/router.h"
#include "server/storage/repository.h"

namespace pinmark::server {

struct ServiceOptions {
  int64_t tokenLifetimeMillis = 30LL * 24 * 3600 * 1000;
  PasswordHashCost passwordCost = interactivePasswordHashCost();
  int maxConcurrentHashes = 2;
  int maxWaitingHashes = 8;        // sign-ins waiting for a hashing slot; more get 503
  int64_t hashWaitMillis = 2'000;  // the longest such wait, then 503
  RateLimit signInLimit{10, 30'000};
  // Sign-in attempts per account name or e-mail, from any address: slows down guessing one
  // account's password from many addresses. A successful sign-in starts it afresh.
  RateLimit signInIdentifierLimit{10, 60'000};
  RateLimit registrationLimit{5, 600'000};
  RateLimit creationLimit{30, 10'000};  // new crosshairs per account
  int64_t maxCrosshairsPerAccount = 500;
  int64_t maxListDepth = 1000;  // browse and own listings page no deeper than this many rows
  GoogleSettings google;        // Google sign-in is offered when it is configured()
  // How long browse pages are kept (0: not at all); see CachingRepository.
  int64_t browseCacheMillis = 1000;
};

class Service {
 public:
  Service(const ServiceOptions& options, std::unique_ptr<Repository> repo, const WallClock& clock);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Thread-safe: many requests are handled at once.
  Reply handle(const Request& request) const;

  Repository& repo() { return *repo_; }
  PasswordHasher& passwords() { return passwords_; }

 private:
  std::unique_ptr<Repository> repo_;
  PasswordHasher passwords_;
  RateLimiter signInLimiter_;
  RateLimiter signInIdentifierLimiter_;
  RateLimiter registrationLimiter_;
  RateLimiter creationLimiter_;
  const GoogleSettings google_;
  ServiceContext ctx_;
  Router router_;
};

}  // namespace pinmark::server
