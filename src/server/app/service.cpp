// Assembly of the service's parts.
#include "server/app/service.h"

#include "server/handlers/routes.h"
#include "server/storage/browse_cache.h"

namespace pinmark::server {

namespace {
// Builds the service's parts from one set of options and ties them together: the repository, the
// hasher, the limiters and the Google settings go into one context, from which the router is
// built. After that, handling a request is a single dispatch through the router.
constexpr size_t kRateLimitTable = 100'000;  // keys remembered per limit
}  // namespace

// Members are initialised in the order the class declares them, not the order written here. ctx_
// uses *repo_, the limiters and the address of google_, and router_ uses ctx_, so both must stay
// declared after what they use. A cache time of 0 or less passes the repository through unwrapped,
// and without a configured Google sign-in the context gets a null pointer.
Service::Service(const ServiceOptions& options, std::unique_ptr<Repository> repo,
                 const WallClock& clock)
    : repo_(options.browseCacheMillis > 0 ? std::make_unique<CachingRepository>(
                                                std::move(repo), clock, options.browseCacheMillis)
                                          : std::move(repo)),
      passwords_(options.passwordCost,
                 {options.maxConcurrentHashes, options.maxWaitingHashes, options.hashWaitMillis}),
      signInLimiter_(options.signInLimit, clock, kRateLimitTable, "sign-in limits (addresses)"),
      signInIdentifierLimiter_(options.signInIdentifierLimit, clock, kRateLimitTable,
                               "sign-in limits (accounts)"),
      registrationLimiter_(options.registrationLimit, clock, kRateLimitTable,
                           "registration limits"),
      creationLimiter_(options.creationLimit, clock, kRateLimitTable, "crosshair creation limits"),
      google_(options.google),
      ctx_{*repo_,
           clock,
           passwords_,
           signInLimiter_,
           signInIdentifierLimiter_,
           registrationLimiter_,
           creationLimiter_,
           google_.configured() ? &google_ : nullptr,
           options.tokenLifetimeMillis,
           options.maxCrosshairsPerAccount,
           options.maxListDepth},
      router_(buildRouter(ctx_)) {}

Service::~Service() = default;

Reply Service::handle(const Request& request) const {
  return router_.dispatch(request);
}

}  // namespace pinmark::server
