// The full route table.
#include "server/handlers/routes.h"

namespace pinmark::server {

// The crosshair list route keeps a reference to ctx, so ctx must outlive the returned router.
Router buildRouter(ServiceContext& ctx) {
  Router router;
  addHealthRoutes(router);
  addAccountRoutes(router, ctx);
  addGoogleRoutes(router, ctx);
  addCrosshairRoutes(router, ctx);
  addMyCrosshairRoutes(router, ctx);
  return router;
}

}  // namespace pinmark::server
