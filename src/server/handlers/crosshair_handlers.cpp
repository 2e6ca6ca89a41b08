// Crosshairs: browsing the public ones, fetching one by share code, publishing, changing and
// deleting (owner only), likes and import counts. Private crosshairs exist only for their
// owner: everyone else gets the same 404 as for a crosshair that does not exist.
#include "api/catalog.h"

#include "base/text.h"
#include "server/handlers/caller.h"
#include "server/handlers/paging.h"
#include "server/handlers/replies.h"
#include "server/handlers/routes.h"
#include "server/http/client_address.h"
#include "server/http/json_body.h"
#include "server/http/wire_records.h"
#include "server/rules/account_rules.h"
#include "server/rules/crosshair_rules.h"
#include "server/rules/search_text.h"
#include "server/rules/share_code.h"

namespace pinmark::server {

namespace {

// Answers the HTTP requests about crosshairs: each handler works out the caller, checks the input,
// calls the store and turns its result or failure into a reply. Reading handlers and import
// counting accept callers who are not signed in, while the others begin with requireCaller and
// stop at its refusal. Lookups go through visibleTo, directly or by way of findVisible, and
// ownedBy adds the ownership test for update and remove. create and update share readFields, so
// both apply the same checks to a body.
constexpr size_t kMaxSearchChars = 100;
constexpr int kShareCodeAttempts = 8;

const char* const kNoSuchCrosshair = "That crosshair does not exist.";

// signedIn() is tested before the ids are compared, because user is only filled in for a signed-in
// caller.
bool visibleTo(const CrosshairRecord& c, const Caller& caller) {
  return c.isPublic || (caller.signedIn() && caller.user.id == c.userId);
}

// The crosshair an id in the path names, as far as the caller may see it.
Result<CrosshairRecord, StoreFailure> findVisible(ServiceContext& ctx, int64_t id,
                                                  const Caller& caller) {
  Result<CrosshairRecord, StoreFailure> c = ctx.repo.findCrosshairById(id, caller.id());
  // A hidden crosshair becomes the same NotFound failure as a missing one, so handlers need a
  // single test and cannot tell the two apart in a reply.
  if (c.ok() && !visibleTo(*c, caller)) return notFoundFailure();
  return c;
}

// --- Browse and fetch -------------------------------------------------------------------------

Reply browse(ServiceContext& ctx, const Request& req) {
  BrowseQuery q;
  // A missing game, an empty one and kAnyGameFilter all leave gameTag unset; another value must be
  // a known game or the request ends with 400.
  if (const std::string* game = req.queryValue("game");
      game && !game->empty() && *game != kAnyGameFilter) {
    if (!findGame(*game)) return errorReply(400, unknownGameFilterText());
    q.gameTag = *game;
  }
  if (const std::string* sort = req.queryValue("sort"); sort && !sort->empty()) {
    const SortEntry* entry = findSort(*sort);
    if (!entry) return errorReply(400, unknownSortText());
    q.sort = entry->order;
  }
  const Result<Paging> paging = readPaging(req, ctx.maxListDepth);
  if (!paging.ok()) return errorReply(400, paging.error());
  if (const std::string* text = req.queryValue("q")) {
    const std::string_view search = trimUnicodeSpace(*text);
    // The length is taken after trimming, so 100 characters with spaces around them pass and 101
    // do not.
    if (countChars(search) > kMaxSearchChars) {
      return errorReply(400, "Search texts may be at most 100 characters long.");
    }
    // A search of nothing but spaces is treated like no search at all.
    if (!search.empty()) q.search = searchKey(search);
  }
  q.limit = paging->limit;
  q.offset = paging->offset();
  // A token that no longer works does not stop anyone from browsing.
  q.viewerId = identifyCaller(ctx, req).id();
  Result<CrosshairPage, StoreFailure> result = ctx.repo.browsePublicCrosshairs(q);
  if (!result.ok()) return storeFailureReply(result.error());
  return jsonReply(200, pageJson(*result, paging->page, paging->limit));
}

Reply getByCode(ServiceContext& ctx, const Request& req, std::string_view rawCode) {
  // Normalizing comes first, so the length test and the lookup both work on the same form of the
  // code.
  const std::string code = normalizeShareCode(rawCode);
  const Caller caller = identifyCaller(ctx, req);
  const char* const unknown = "No crosshair has that share code.";
  // A code that cannot exist gets the 404 of an unknown one, without a store call.
  if (code.empty() || code.size() > kMaxShareCodeBytes) return errorReply(404, unknown);
  Result<CrosshairRecord, StoreFailure> c = ctx.repo.findCrosshairByShareCode(code, caller.id());
  // c.ok() guards the dereference in visibleTo. Failures other than NotFound fall through to the
  // next test.
  if (isFailure(c, StoreError::NotFound) || (c.ok() && !visibleTo(*c, caller))) {
    return errorReply(404, unknown);
  }
  if (!c.ok()) return storeFailureReply(c.error());
  return jsonReply(200, crosshairJson(*c));
}

// --- Publish, change, delete ------------------------------------------------------------------

// The members a create or update may carry, checked; absent members stay absent.
struct CrosshairFields {
  // The body calls two of these by other names: gameTag comes from "game_tag" and settings from
  // "config", the latter as the text storedSettings returns.
  std::optional<std::string> name, description, gameTag, settings;
  std::optional<bool> isPublic;
};

// Goes through the members in turn and stops at the first problem, whose text becomes the 400
// reply. For each one, a read error fails, an absent member leaves its field unset, and a present
// one is checked before it is kept. Nothing is required here; create makes its own demands
// afterwards.
Result<CrosshairFields> readFields(const JsonBody& body) {
  CrosshairFields f;
  Result<std::optional<std::string>> name = body.text("name");
  if (!name.ok()) return name.status();
  if (*name) {
    // Trimmed before the check, so the text that was checked is the text that gets stored.
    f.name = std::string(trimUnicodeSpace(**name));
    if (std::string p = checkCrosshairName(*f.name); !p.empty()) return Status::fail(p);
  }
  Result<std::optional<std::string>> desc = body.text("description");
  if (!desc.ok()) return desc.status();
  if (*desc) {
    f.description = std::string(trimUnicodeSpace(**desc));
    if (std::string p = checkDescription(*f.description); !p.empty()) return Status::fail(p);
  }
  Result<std::optional<std::string>> tag = body.text("game_tag");
  if (!tag.ok()) return tag.status();
  if (*tag) {
    if (!findGame(**tag)) return Status::fail(unknownGameTagText());
    f.gameTag = **tag;
  }
  Result<std::optional<bool>> isPublic = body.boolean("is_public");
  if (!isPublic.ok()) return isPublic.status();
  f.isPublic = *isPublic;
  // A null config counts as absent: create then rejects the request, while update goes ahead with
  // configJson unset.
  if (const JsonValue* settings = body.find("config"); settings && !settings->isNull()) {
    Result<std::string> stored = storedSettings(*settings);
    if (!stored.ok()) return stored.status();
    f.settings = *stored;
  }
  return f;
}

Reply create(ServiceContext& ctx, const Request& req) {
  const Caller caller = requireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  // Taken before the body is parsed, so malformed requests use up the allowance too. The key is
  // per account, such as "user:42"; a positive result is the wait to report.
  if (const int64_t wait = ctx.creationLimiter.take("user:" + std::to_string(caller.user.id));
      wait > 0) {
    return tooManyReply("Too many new crosshairs from your account.", wait);
  }
  Result<JsonBody> body = JsonBody::parse(req.body);
  if (!body.ok()) return errorReply(400, body.error());
  Result<CrosshairFields> f = readFields(*body);
  if (!f.ok()) return errorReply(400, f.error());
  if (!f->name) return errorReply(400, "Crosshair name is required.");
  if (!f->settings) return errorReply(400, "The crosshair settings are missing.");

  NewCrosshair c;
  c.userId = caller.user.id;
  c.name = *f->name;
  c.description = f->description.value_or("");
  c.gameTag = f->gameTag.value_or(std::string(kDefaultGameTag));
  c.configJson = *f->settings;
  // A new crosshair is private unless the body asks for it to be public.
  c.isPublic = f->isPublic.value_or(false);
  // The author's user name goes into the search text along with the crosshair's own texts.
  c.searchText = crosshairSearchText(c.name, c.description, caller.user.username);
  c.createdAt = ctx.clock.nowMillis();
  // The cap travels with the record and the store reports LimitReached, so this handler does no
  // counting beforehand.
  c.maxPerOwner = ctx.maxCrosshairsPerAccount;
  // Only the share code changes from one attempt to the next. A code already in use leads to
  // another draw, up to eight in all, and after that the request fails as a storage failure.
  for (int attempt = 0; attempt < kShareCodeAttempts; ++attempt) {
    c.shareCode = randomShareCode();
    Result<CrosshairRecord, StoreFailure> created = ctx.repo.createCrosshair(c);
    if (created.ok()) return jsonReply(201, crosshairJson(*created));
    if (isFailure(created, StoreError::LimitReached)) {
      return errorReply(403, "You have reached the limit of " +
                                 std::to_string(ctx.maxCrosshairsPerAccount) +
                                 " crosshairs. Please delete some before saving more.");
    }
    // The retry depends on the store naming exactly "share_code" in the detail; a duplicate of
    // something else would not be cured by a new code and ends the request.
    if (!isFailure(created, StoreError::Duplicate) || created.error().detail != "share_code") {
      return storeFailureReply(created.error());
    }
  }
  return storeFailureReply(storeFailed("no free share code after several attempts"));
}

// The crosshair of an update or delete, when the caller owns it; else the reply to send.
Result<CrosshairRecord, StoreFailure> ownedBy(ServiceContext& ctx, std::string_view idText,
                                              const Caller& caller, Reply& refusal) {
  // Each path that returns a failure also fills in refusal, so callers test the result and then
  // send refusal, not the returned error.
  const std::optional<int64_t> id = parseId(idText);
  if (!id) {
    refusal = badIdReply();
    return notFoundFailure();
  }
  // Visibility is settled before ownership: someone else's private crosshair gives 404, and only a
  // public one reaches the 403 below, which therefore reveals nothing hidden.
  Result<CrosshairRecord, StoreFailure> c = findVisible(ctx, *id, caller);
  if (isFailure(c, StoreError::NotFound)) {
    refusal = errorReply(404, kNoSuchCrosshair);
  } else if (!c.ok()) {
    refusal = storeFailureReply(c.error());
  } else if (c->userId != caller.user.id) {
    refusal = errorReply(403, "Only the crosshair's author can change it.");
    // NotFound only marks the result as failed here; the reply to send is the 403 in refusal.
    return notFoundFailure();
  }
  return c;
}

Reply update(ServiceContext& ctx, const Request& req, std::string_view idText) {
  const Caller caller = requireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  Reply refusal;
  // Ownership is checked before the body is parsed, so a caller who may not change the crosshair
  // learns nothing about errors in the body.
  Result<CrosshairRecord, StoreFailure> current = ownedBy(ctx, idText, caller, refusal);
  if (!current.ok()) return refusal;
  Result<JsonBody> body = JsonBody::parse(req.body);
  if (!body.ok()) return errorReply(400, body.error());
  Result<CrosshairFields> f = readFields(*body);
  if (!f.ok()) return errorReply(400, f.error());

  CrosshairChanges ch;
  ch.name = f->name;
  ch.description = f->description;
  ch.gameTag = f->gameTag;
  ch.configJson = f->settings;
  ch.isPublic = f->isPublic;
  // Rebuilt on every update from the values as they will be: a body with only a description is
  // combined with the current name. The caller's user name is the author's, since ownedBy has
  // matched the two ids.
  ch.searchText =
      crosshairSearchText(ch.name.value_or(current->name),
                          ch.description.value_or(current->description), caller.user.username);
  ch.updatedAt = ctx.clock.nowMillis();
  Result<CrosshairRecord, StoreFailure> updated =
      ctx.repo.updateCrosshair(current->id, caller.user.id, ch);
  // Still possible after ownedBy succeeded, because the crosshair can be deleted between that read
  // and this write.
  if (isFailure(updated, StoreError::NotFound)) return errorReply(404, kNoSuchCrosshair);
  if (!updated.ok()) return storeFailureReply(updated.error());
  return jsonReply(200, crosshairJson(*updated));
}

Reply remove(ServiceContext& ctx, const Request& req, std::string_view idText) {
  const Caller caller = requireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  Reply refusal;
  Result<CrosshairRecord, StoreFailure> current = ownedBy(ctx, idText, caller, refusal);
  if (!current.ok()) return refusal;
  // The owner's id is passed along with the crosshair's, as in update, and a crosshair that has
  // gone in the meantime gives 404.
  StoreStatus s = ctx.repo.deleteCrosshair(current->id, caller.user.id);
  if (isFailure(s, StoreError::NotFound)) return errorReply(404, kNoSuchCrosshair);
  if (!s.ok()) return storeFailureReply(s.error());
  Reply r;
  r.status = 204;
  return r;
}

// --- Likes and imports ------------------------------------------------------------------------

Reply like(ServiceContext& ctx, const Request& req, std::string_view idText) {
  const Caller caller = requireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  const std::optional<int64_t> id = parseId(idText);
  if (!id) return badIdReply();
  // Checked before the like is touched, so a private crosshair can be liked by its owner only and
  // looks missing to others.
  Result<CrosshairRecord, StoreFailure> c = findVisible(ctx, *id, caller);
  if (!c.ok())
    return isFailure(c, StoreError::NotFound) ? errorReply(404, kNoSuchCrosshair)
                                              : storeFailureReply(c.error());
  Result<LikeReply, StoreFailure> r =
      ctx.repo.toggleLike(*id, caller.user.id, ctx.clock.nowMillis());
  if (isFailure(r, StoreError::NotFound)) return errorReply(404, kNoSuchCrosshair);
  if (!r.ok()) return storeFailureReply(r.error());
  // The reply is built from the toggle's own result, not from c, which was read before the change.
  return jsonReply(200, likeReplyJson(*r));
}

Reply recordImport(ServiceContext& ctx, const Request& req, std::string_view idText) {
  // The id is parsed before the caller is identified, so a malformed one costs no token lookup.
  const std::optional<int64_t> id = parseId(idText);
  if (!id) return badIdReply();
  // Imports also count for people who are not signed in; a broken token counts as none.
  const Caller caller = identifyCaller(ctx, req);
  Result<CrosshairRecord, StoreFailure> c = findVisible(ctx, *id, caller);
  if (!c.ok())
    return isFailure(c, StoreError::NotFound) ? errorReply(404, kNoSuchCrosshair)
                                              : storeFailureReply(c.error());
  // One count per account, or per network for people who are not signed in, however often
  // the request is repeated.
  const std::string importer = caller.signedIn() ? "user:" + std::to_string(caller.user.id)
                                                 : "addr:" + rateLimitKey(req.clientAddress);
  // The prefixes in importer keep accounts and networks apart, so an account's key such as
  // "user:42" cannot equal a network's key.
  Result<ImportCount, StoreFailure> count =
      ctx.repo.recordImport(*id, importer, ctx.clock.nowMillis());
  if (isFailure(count, StoreError::NotFound)) return errorReply(404, kNoSuchCrosshair);
  if (!count.ok()) return storeFailureReply(count.error());
  // Written by hand because the only value is a number, which needs no escaping.
  return jsonReply(200, "{\"downloads_count\":" + std::to_string(count->count) + "}");
}

}  // namespace

// The handlers capture ctx by reference, so it must outlive the router. p[0] is the single
// placeholder in each path. The same path shape carries a share code for GET but a numeric id for
// PUT and DELETE, so the method decides how that segment is read.
void addCrosshairRoutes(Router& router, ServiceContext& ctx) {
  router.add("GET", "/api/crosshairs",
             [&ctx](const Request& r, const RouteParams&) { return browse(ctx, r); });
  router.add("POST", "/api/crosshairs",
             [&ctx](const Request& r, const RouteParams&) { return create(ctx, r); });
  router.add("GET", "/api/crosshairs/{code}",
             [&ctx](const Request& r, const RouteParams& p) { return getByCode(ctx, r, p[0]); });
  router.add("PUT", "/api/crosshairs/{id}",
             [&ctx](const Request& r, const RouteParams& p) { return update(ctx, r, p[0]); });
  router.add("DELETE", "/api/crosshairs/{id}",
             [&ctx](const Request& r, const RouteParams& p) { return remove(ctx, r, p[0]); });
  router.add("POST", "/api/crosshairs/{id}/like",
             [&ctx](const Request& r, const RouteParams& p) { return like(ctx, r, p[0]); });
  router.add("POST", "/api/crosshairs/{id}/import",
             [&ctx](const Request& r, const RouteParams& p) { return recordImport(ctx, r, p[0]); });
}

}  // namespace pinmark::server
