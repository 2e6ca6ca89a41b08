// The service's routes, one registration function per resource (each in its own file).
#pragma once

#include "server/handlers/context.h"
#include "server/http/router.h"

namespace pinmark::server {

// /api/auth/register, /api/auth/login, /api/auth/me
void AddAccountRoutes(Router& router, ServiceContext& ctx);
// /api/auth/google/start, /api/auth/google/check, /api/auth/google/callback
void AddGoogleRoutes(Router& router, ServiceContext& ctx);
// /api/crosshairs and /api/crosshairs/{code or id}[/like|/import]
void AddCrosshairRoutes(Router& router, ServiceContext& ctx);
// /api/me/crosshairs
void AddMyCrosshairRoutes(Router& router, ServiceContext& ctx);
// /healthz
void AddHealthRoutes(Router& router);

// Every route above.
Router BuildRouter(ServiceContext& ctx);

}  // namespace pinmark::server
