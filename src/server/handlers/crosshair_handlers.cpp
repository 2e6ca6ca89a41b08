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

// The handlers settle who is calling, check the input, ask the store and turn its answer into a
// reply, in an order that suits each. Reads and import counts use IdentifyCaller and work without
// an account; create, update, remove and like use RequireCaller. Access by id goes through
// findVisible, and ownedBy adds the ownership test for update and remove. Create and update share
// readFields, which keeps absent members apart from given ones. A crosshair can vanish between the
// lookup and the write, so writes to an existing one test for not-found again.
constexpr size_t kMaxSearchChars = 100;
constexpr int kShareCodeAttempts = 8;

const char* const kNoSuchCrosshair = "That crosshair does not exist.";

bool visibleTo(const CrosshairRecord& c, const Caller& caller) {
  // The signedIn test is needed because a caller who is not signed in carries a default user
  // record, whose id must not be compared with an owner's.
  return c.isPublic || (caller.signedIn() && caller.user.id == c.userId);
}

// The crosshair an id in the path names, as far as the caller may see it.
Result<CrosshairRecord, StoreFailure> findVisible(ServiceContext& ctx, int64_t id,
                                                  const Caller& caller) {
  // caller.id() is 0 for a caller who is not signed in. A hidden crosshair becomes an ordinary
  // not-found, so the handlers need no separate case for it.
  Result<CrosshairRecord, StoreFailure> c = ctx.repo.FindCrosshairById(id, caller.id());
  if (c.ok() && !visibleTo(*c, caller)) return NotFoundFailure();
  return c;
}

// --- Browse and fetch -------------------------------------------------------------------------

Reply browse(ServiceContext& ctx, const Request& req) {
  BrowseQuery q;
  // An absent, empty or catch-all game sets no filter. An unknown one is an error rather than an
  // empty list, so a misspelt filter is noticed.
  if (const std::string* game = req.Query("game");
      game && !game->empty() && *game != kAnyGameFilter) {
    if (!FindGame(*game)) return ErrorReply(400, UnknownGameFilterText());
    q.gameTag = *game;
  }
  if (const std::string* sort = req.Query("sort"); sort && !sort->empty()) {
    const SortEntry* entry = FindSort(*sort);
    if (!entry) return ErrorReply(400, UnknownSortText());
    q.sort = entry->order;
  }
  const Result<Paging> paging = ReadPaging(req, ctx.maxListDepth);
  if (!paging.ok()) return ErrorReply(400, paging.error());
  if (const std::string* text = req.Query("q")) {
    // Trimmed before it is measured, so outer spaces do not count towards the 100; a text of
    // spaces only means no search.
    const std::string_view search = TrimUnicodeSpace(*text);
    if (CountChars(search) > kMaxSearchChars) {
      return ErrorReply(400, "Search texts may be at most 100 characters long.");
    }
    if (!search.empty()) q.search = SearchKey(search);
  }
  q.limit = paging->limit;
  q.offset = paging->offset();
  // A token that no longer works does not stop anyone from browsing.
  q.viewerId = IdentifyCaller(ctx, req).id();
  Result<CrosshairPage, StoreFailure> result = ctx.repo.BrowsePublicCrosshairs(q);
  if (!result.ok()) return StoreFailureReply(result.error());
  return JsonReply(200, PageJson(*result, paging->page, paging->limit));
}

Reply getByCode(ServiceContext& ctx, const Request& req, std::string_view rawCode) {
  const std::string code = NormalizeShareCode(rawCode);
  const Caller caller = IdentifyCaller(ctx, req);
  const char* const unknown = "No crosshair has that share code.";
  // Emptiness and length are tested on the normalised code, so the store is not asked about one
  // that is too long to exist.
  if (code.empty() || code.size() > kMaxShareCodeBytes) return ErrorReply(404, unknown);
  Result<CrosshairRecord, StoreFailure> c = ctx.repo.FindCrosshairByShareCode(code, caller.id());
  // Someone else's private crosshair gets the very text of an unknown code. The ok() test must
  // precede *c, which holds no record after a failure.
  if (IsFailure(c, StoreError::NotFound) || (c.ok() && !visibleTo(*c, caller))) {
    return ErrorReply(404, unknown);
  }
  if (!c.ok()) return StoreFailureReply(c.error());
  return JsonReply(200, CrosshairJson(*c));
}

// --- Publish, change, delete ------------------------------------------------------------------

// The members a create or update may carry, checked; absent members stay absent.
struct CrosshairFields {
  std::optional<std::string> name, description, gameTag, settings;
  std::optional<bool> isPublic;
};

// Stops at the first bad member, in the order name, description, game_tag, is_public, config, so a
// request with several faults learns of one at a time.
Result<CrosshairFields> readFields(const JsonBody& body) {
  CrosshairFields f;
  Result<std::optional<std::string>> name = body.Text("name");
  if (!name.ok()) return name.status();
  // There are two layers: name.ok() is false when reading the member failed, while *name is false
  // when there is no value. A given name is checked after trimming, and the trimmed form is what
  // is kept.
  if (*name) {
    f.name = std::string(TrimUnicodeSpace(**name));
    if (std::string p = CheckCrosshairName(*f.name); !p.empty()) return Status::Fail(p);
  }
  Result<std::optional<std::string>> desc = body.Text("description");
  if (!desc.ok()) return desc.status();
  if (*desc) {
    f.description = std::string(TrimUnicodeSpace(**desc));
    if (std::string p = CheckDescription(*f.description); !p.empty()) return Status::Fail(p);
  }
  Result<std::optional<std::string>> tag = body.Text("game_tag");
  if (!tag.ok()) return tag.status();
  if (*tag) {
    if (!FindGame(**tag)) return Status::Fail(UnknownGameTagText());
    f.gameTag = **tag;
  }
  Result<std::optional<bool>> isPublic = body.Bool("is_public");
  if (!isPublic.ok()) return isPublic.status();
  f.isPublic = *isPublic;
  // A config of null counts as absent: create then reports missing settings, and update leaves
  // them out of the changes.
  if (const JsonValue* settings = body.Find("config"); settings && !settings->isNull()) {
    Result<std::string> stored = StoredSettings(*settings);
    if (!stored.ok()) return stored.status();
    f.settings = *stored;
  }
  return f;
}

Reply create(ServiceContext& ctx, const Request& req) {
  const Caller caller = RequireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  // Counted before the body is read, so a malformed request uses up an attempt as well.
  if (const int64_t wait = ctx.creationLimiter.Take("user:" + std::to_string(caller.user.id));
      wait > 0) {
    return TooManyReply("Too many new crosshairs from your account.", wait);
  }
  Result<JsonBody> body = JsonBody::Parse(req.body);
  if (!body.ok()) return ErrorReply(400, body.error());
  Result<CrosshairFields> f = readFields(*body);
  if (!f.ok()) return ErrorReply(400, f.error());
  // Name and settings have no default; the other members fall back to an empty description,
  // kDefaultGameTag and private.
  if (!f->name) return ErrorReply(400, "Crosshair name is required.");
  if (!f->settings) return ErrorReply(400, "The crosshair settings are missing.");

  NewCrosshair c;
  c.userId = caller.user.id;
  c.name = *f->name;
  c.description = f->description.value_or("");
  c.gameTag = f->gameTag.value_or(std::string(kDefaultGameTag));
  c.configJson = *f->settings;
  c.isPublic = f->isPublic.value_or(false);
  c.searchText = CrosshairSearchText(c.name, c.description, caller.user.username);
  c.createdAt = ctx.clock.NowMillis();
  // The cap travels with the record, and the store answers LimitReached; no count is made here.
  c.maxPerOwner = ctx.maxCrosshairsPerAccount;
  // Only a clash of the share code is worth another round, since a fresh code can cure it.
  // LimitReached and the other failures end the loop at once.
  for (int attempt = 0; attempt < kShareCodeAttempts; ++attempt) {
    c.shareCode = NewShareCode();
    Result<CrosshairRecord, StoreFailure> created = ctx.repo.CreateCrosshair(c);
    if (created.ok()) return JsonReply(201, CrosshairJson(*created));
    if (IsFailure(created, StoreError::LimitReached)) {
      return ErrorReply(403, "You have reached the limit of " +
                                 std::to_string(ctx.maxCrosshairsPerAccount) +
                                 " crosshairs. Please delete some before saving more.");
    }
    if (!IsFailure(created, StoreError::Duplicate) || created.error().detail != "share_code") {
      return StoreFailureReply(created.error());
    }
  }
  return StoreFailureReply(StoreFailed("no free share code after several attempts"));
}

// The crosshair of an update or delete, when the caller owns it; else the reply to send.
Result<CrosshairRecord, StoreFailure> ownedBy(ServiceContext& ctx, std::string_view idText,
                                              const Caller& caller, Reply& refusal) {
  // A failed result always comes with refusal filled in, and that is what the callers send; the
  // failure itself only signals that there is nothing to change. This is why a malformed id and a
  // wrong owner both return NotFoundFailure although their replies differ.
  const std::optional<int64_t> id = ParseId(idText);
  if (!id) {
    refusal = BadIdReply();
    return NotFoundFailure();
  }
  Result<CrosshairRecord, StoreFailure> c = findVisible(ctx, *id, caller);
  if (IsFailure(c, StoreError::NotFound)) {
    refusal = ErrorReply(404, kNoSuchCrosshair);
  } else if (!c.ok()) {
    refusal = StoreFailureReply(c.error());
  } else if (c->userId != caller.user.id) {
    // Reached only for a public crosshair, since findVisible has already turned other people's
    // private ones into a 404. Testing the owner first would tell callers that a private crosshair
    // exists.
    refusal = ErrorReply(403, "Only the crosshair's author can change it.");
    return NotFoundFailure();
  }
  return c;
}

Reply update(ServiceContext& ctx, const Request& req, std::string_view idText) {
  const Caller caller = RequireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  Reply refusal;
  // Ownership is settled before the body is read, so a request from someone else gets its 403 or
  // 404 even when its body is malformed.
  Result<CrosshairRecord, StoreFailure> current = ownedBy(ctx, idText, caller, refusal);
  if (!current.ok()) return refusal;
  Result<JsonBody> body = JsonBody::Parse(req.body);
  if (!body.ok()) return ErrorReply(400, body.error());
  Result<CrosshairFields> f = readFields(*body);
  if (!f.ok()) return ErrorReply(400, f.error());

  CrosshairChanges ch;
  ch.name = f->name;
  ch.description = f->description;
  ch.gameTag = f->gameTag;
  ch.configJson = f->settings;
  ch.isPublic = f->isPublic;
  // The search text covers name and description together, so it is rebuilt from the new values
  // with the current ones filling the gaps. A request with only a description still needs
  // current->name here, or the name would drop out of the search text.
  ch.searchText =
      CrosshairSearchText(ch.name.value_or(current->name),
                          ch.description.value_or(current->description), caller.user.username);
  ch.updatedAt = ctx.clock.NowMillis();
  Result<CrosshairRecord, StoreFailure> updated =
      ctx.repo.UpdateCrosshair(current->id, caller.user.id, ch);
  if (IsFailure(updated, StoreError::NotFound)) return ErrorReply(404, kNoSuchCrosshair);
  if (!updated.ok()) return StoreFailureReply(updated.error());
  return JsonReply(200, CrosshairJson(*updated));
}

Reply remove(ServiceContext& ctx, const Request& req, std::string_view idText) {
  const Caller caller = RequireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  Reply refusal;
  Result<CrosshairRecord, StoreFailure> current = ownedBy(ctx, idText, caller, refusal);
  if (!current.ok()) return refusal;
  StoreStatus s = ctx.repo.DeleteCrosshair(current->id, caller.user.id);
  // Two deletes at once can both pass ownedBy; the one that finds the crosshair gone gets a 404,
  // not a storage failure.
  if (IsFailure(s, StoreError::NotFound)) return ErrorReply(404, kNoSuchCrosshair);
  if (!s.ok()) return StoreFailureReply(s.error());
  Reply r;
  r.status = 204;
  return r;
}

// --- Likes and imports ------------------------------------------------------------------------

Reply like(ServiceContext& ctx, const Request& req, std::string_view idText) {
  const Caller caller = RequireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  const std::optional<int64_t> id = ParseId(idText);
  if (!id) return BadIdReply();
  Result<CrosshairRecord, StoreFailure> c = findVisible(ctx, *id, caller);
  if (!c.ok())
    return IsFailure(c, StoreError::NotFound) ? ErrorReply(404, kNoSuchCrosshair)
                                              : StoreFailureReply(c.error());
  Result<LikeReply, StoreFailure> r =
      ctx.repo.ToggleLike(*id, caller.user.id, ctx.clock.NowMillis());
  if (IsFailure(r, StoreError::NotFound)) return ErrorReply(404, kNoSuchCrosshair);
  if (!r.ok()) return StoreFailureReply(r.error());
  return JsonReply(200, LikeReplyJson(*r));
}

Reply recordImport(ServiceContext& ctx, const Request& req, std::string_view idText) {
  const std::optional<int64_t> id = ParseId(idText);
  if (!id) return BadIdReply();
  // Imports also count for people who are not signed in; a broken token counts as none.
  const Caller caller = IdentifyCaller(ctx, req);
  Result<CrosshairRecord, StoreFailure> c = findVisible(ctx, *id, caller);
  if (!c.ok())
    return IsFailure(c, StoreError::NotFound) ? ErrorReply(404, kNoSuchCrosshair)
                                              : StoreFailureReply(c.error());
  // One count per account, or per network for people who are not signed in, however often
  // the request is repeated.
  const std::string importer = caller.signedIn() ? "user:" + std::to_string(caller.user.id)
                                                 : "addr:" + RateLimitKey(req.clientAddress);
  // The prefixes keep the two kinds of importer apart: account 42 becomes user:42, while an
  // address key starts with addr:, so neither can be mistaken for the other. The store receives
  // this key with the request, which lets it recognise a repeat.
  Result<ImportCount, StoreFailure> count =
      ctx.repo.RecordImport(*id, importer, ctx.clock.NowMillis());
  if (IsFailure(count, StoreError::NotFound)) return ErrorReply(404, kNoSuchCrosshair);
  if (!count.ok()) return StoreFailureReply(count.error());
  return JsonReply(200, "{\"downloads_count\":" + std::to_string(count->count) + "}");
}

}  // namespace

// The path placeholder arrives as p[0]. {code} and {id} stand at the same position, so GET reads a
// share code where PUT and DELETE read a numeric id. ctx is captured by reference and must outlive
// the routes.
void AddCrosshairRoutes(Router& router, ServiceContext& ctx) {
  router.Add("GET", "/api/crosshairs",
             [&ctx](const Request& r, const RouteParams&) { return browse(ctx, r); });
  router.Add("POST", "/api/crosshairs",
             [&ctx](const Request& r, const RouteParams&) { return create(ctx, r); });
  router.Add("GET", "/api/crosshairs/{code}",
             [&ctx](const Request& r, const RouteParams& p) { return getByCode(ctx, r, p[0]); });
  router.Add("PUT", "/api/crosshairs/{id}",
             [&ctx](const Request& r, const RouteParams& p) { return update(ctx, r, p[0]); });
  router.Add("DELETE", "/api/crosshairs/{id}",
             [&ctx](const Request& r, const RouteParams& p) { return remove(ctx, r, p[0]); });
  router.Add("POST", "/api/crosshairs/{id}/like",
             [&ctx](const Request& r, const RouteParams& p) { return like(ctx, r, p[0]); });
  router.Add("POST", "/api/crosshairs/{id}/import",
             [&ctx](const Request& r, const RouteParams& p) { return recordImport(ctx, r, p[0]); });
}

}  // namespace pinmark::server
