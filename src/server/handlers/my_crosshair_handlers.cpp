// The signed-in user's own crosshairs: the public ones ("My Uploads"), or all of them with
// the private cloud copies of their presets; all at once, or in pages when asked.
#include "server/handlers/caller.h"
#include "server/handlers/paging.h"
#include "server/handlers/replies.h"
#include "server/handlers/routes.h"
#include "server/http/wire_records.h"

namespace pinmark::server {

namespace {

Reply listOwn(ServiceContext& ctx, const Request& req) {
  const Caller caller = requireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  bool includePrivate = false;
  if (const std::string* v = req.queryValue("include_private"); v && !v->empty()) {
    if (*v == "1" || *v == "true") {
      includePrivate = true;
    } else if (*v != "0" && *v != "false") {
      return errorReply(400, "include_private must be 1 or 0.");
    }
  }
  OwnQuery q;
  q.ownerId = caller.user.id;
  q.includePrivate = includePrivate;
  // The program asks without page or limit and gets every one as a plain list; a request
  // with either gets one page in the browse reply's shape.
  const bool paged = asksForPages(req);
  Paging paging;
  if (paged) {
    const Result<Paging> asked = readPaging(req, ctx.maxListDepth);
    if (!asked.ok()) return errorReply(400, asked.error());
    paging = *asked;
    q.limit = paging.limit;
    q.offset = paging.offset();
  }
  Result<CrosshairPage, StoreFailure> items = ctx.repo.listOwnCrosshairs(q);
  if (!items.ok()) return storeFailureReply(items.error());
  return jsonReply(
      200, paged ? pageJson(*items, paging.page, paging.limit) : crosshairListJson(items->items));
}

}  // namespace

void addMyCrosshairRoutes(Router& router, ServiceContext& ctx) {
  router.add("GET", "/api/me/crosshairs",
             [&ctx](const Request& r, const RouteParams&) { return listOwn(ctx, r); });
}

}  // namespace pinmark::server
