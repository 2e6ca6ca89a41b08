// The full route table.
#include "server/handlers/routes.h"

namespace pinmark::server {

// The registered handlers keep a reference to ctx, so it must outlive the returned router and its
// copies.
Router BuildRouter(ServiceContext& ctx) {
  Router router;
  AddHealthRoutes(router);
  AddAccountRoutes(router, ctx);
  AddGoogleRoutes(router, ctx);
  AddCrosshairRoutes(router, ctx);
  AddMyCrosshairRoutes(router, ctx);
  return router;
}

}  // namespace pinmark::server
