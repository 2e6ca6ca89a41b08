// Google sign-in: the program starts a session, opens the returned address in the browser and
// polls the session until it has an outcome. Without Google settings, start says so.
#include "server/handlers/routes.h"

namespace pinmark::server {

void AddGoogleRoutes(Router& router, ServiceContext& ctx) {
  router.Add("GET", "/api/auth/google/start", [&ctx](const Request&, const RouteParams&) {
    (void)ctx;
    return ErrorReply(503, "Google sign-in is not set up on this server.");
  });
}

}  // namespace pinmark::server
