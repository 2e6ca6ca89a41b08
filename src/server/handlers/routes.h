// The service's routes, one registration function per resource (each in its own file).
#pragma once

#include "server/handlers/context.h"
#include "server/http/router.h"

namespace pinmark::server {

// /api/auth/register, /api/auth/login, /api/auth/me
void addAccountRoutes(Router& router, ServiceContext& ctx);
// /api/auth/google/start, /api/auth/google/check, /api/auth/google/callback
void addGoogleRoutes(Router& router, ServiceContext& ctx);
// /api/crosshairs and /api/crosshairs/{code or id}[/like|/import]
void addCrosshairRoutes(Router& router, ServiceContext& ctx);
// /api/me/crosshairs
void addMyCrosshairRoutes(Router& router, ServiceContext& ctx);
// /healthz
void addHealthRoutes(Router& router);

// Every route above.
Router buildRouter(ServiceContext& ctx);

}  // namespace pinmark::server
