// /healthz: answers as long as the server takes requests; touches nothing else, so that load
// balancers may ask often.
#include "server/handlers/routes.h"

namespace pinmark::server {

void addHealthRoutes(Router& router) {
  router.add("GET", "/healthz", [](const Request&, const RouteParams&) {
    return jsonReply(200, R"({"status":"ok"})");
  });
}

}  // namespace pinmark::server
