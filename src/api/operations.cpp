// The service operations: each builds its path, query and body and decodes its reply through
// one doJSON exchange.
#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "api/catalog.h"
#include "api/client.h"
#include "api/reply_decoding.h"
#include "api/url_escape.h"
#include "base/json_text.h"
#include "base/text.h"
#include "config/config_json.h"

namespace pinmark {

namespace {

// A request body: members written in ascending byte order of their names, whatever order they
// were added in.
class BodyWriter {
 public:
  // Values are stored as finished JSON text, so finish() only has to join them. A name added twice
  // keeps its first value, since emplace does not overwrite.
  void string(std::string_view name, std::string_view value) {
    std::string text;
    appendJsonString(text, value);
    members_.emplace(std::string(name), std::move(text));
  }
  void boolean(std::string_view name, bool value) {
    members_.emplace(std::string(name), value ? "true" : "false");
  }
  // Fails (and adds nothing) when a real member of the settings is not a finite number.
  Status config(std::string_view name, const CrosshairConfig& cfg) {
    // Written to a local string first, so a failure part way leaves nothing in the body.
    std::string text;
    Status s = appendCrosshairConfigJson(text, cfg, -1);
    if (!s.ok()) return s;
    members_.emplace(std::string(name), std::move(text));
    return Status::success();
  }
  std::string finish() const {
    std::string out = "{";
    bool first = true;
    // The map supplies the byte order. Adding name "a" and then is_public false gives
    // {"is_public":false,"name":"a"}; with no members the result is {}.
    for (const auto& [name, value] : members_) {
      if (!first) out.push_back(',');
      first = false;
      appendJsonString(out, name);
      out.push_back(':');
      out += value;
    }
    out.push_back('}');
    return out;
  }

 private:
  std::map<std::string, std::string> members_;
};

std::string trimmed(std::string_view s) {
  return std::string(trimUnicodeSpace(s));
}

std::string idPath(int64_t id, std::string_view suffix = {}) {
  // Id 7 with the suffix "/like" gives "/api/crosshairs/7/like".
  return "/api/crosshairs/" + std::to_string(id) + std::string(suffix);
}

// Decoding fills only configRaw, so this must follow a successful decode, or parsedConfig would
// not reflect what was received. An item without a config gets the default settings.
void fillParsedConfigs(std::vector<CommunityCrosshair>& items) {
  for (CommunityCrosshair& c : items) {
    c.parsedConfig = parseConfigInto(c.configRaw ? &*c.configRaw : nullptr);
  }
}

template <class T>
ReplyDecoder into(T& out) {
  // The decoder holds a reference to the record, which must outlive it. That holds here because
  // doJSON calls the decoder before it returns, while the caller's local record still exists.
  return [&out](const JsonValue& v) { return decodeReply(v, out); };
}

}  // namespace

Result<std::vector<CommunityCrosshair>> Client::browse(std::string_view query,
                                                       std::string_view game,
                                                       std::string_view sortBy,
                                                       int64_t page) const {
  // The map sorts the members by name, so equal searches give equal addresses. Searching " dot "
  // in "cs2" by "newest" on page 2 gives "game=cs2&limit=24&page=2&q=dot&sort=newest".
  std::map<std::string, std::string> q;
  if (!game.empty() && game != kAnyGameFilter) q["game"] = std::string(game);
  q["limit"] = "24";
  if (page > 1) q["page"] = std::to_string(page);
  // A search made only of spaces trims to nothing and is left out, the same as no search.
  if (std::string t = trimmed(query); !t.empty()) q["q"] = std::move(t);
  if (!sortBy.empty()) q["sort"] = std::string(sortBy);
  PaginatedResponse reply;
  Status s = doJSON("GET", "/api/crosshairs?" + encodeQuery(q), nullptr, into(reply));
  if (!s.ok()) return s;
  fillParsedConfigs(reply.items);
  // The list is a member of a local record, which a plain return would copy; the move avoids
  // copying every crosshair.
  return std::move(reply.items);
}

Result<std::vector<CommunityCrosshair>> Client::getMyCrosshairs() const {
  std::vector<CommunityCrosshair> items;
  Status s = doJSON("GET", "/api/me/crosshairs", nullptr, into(items));
  if (!s.ok()) return s;
  fillParsedConfigs(items);
  return items;
}

Result<std::vector<CommunityCrosshair>> Client::getMyCloudPresets() const {
  std::vector<CommunityCrosshair> items;
  Status s = doJSON("GET", "/api/me/crosshairs?include_private=1", nullptr, into(items));
  if (!s.ok()) return s;
  fillParsedConfigs(items);
  return items;
}

Result<CommunityCrosshair> Client::savePrivatePreset(std::string_view name,
                                                     const CrosshairConfig& cfg) const {
  // A private preset is an ordinary crosshair that is not public and has no description, so it
  // shares the encoding and reply handling of share().
  return share(name, "", kDefaultGameTag, false, cfg);
}

Status Client::updateCrosshair(int64_t id, std::string_view name, const CrosshairConfig& cfg,
                               int* replyStatus) const {
  // Cleared here as well as in doJSON, because settings that cannot be encoded return before
  // doJSON is reached.
  if (replyStatus != nullptr) *replyStatus = 0;
  BodyWriter body;
  if (Status s = body.config("config", cfg); !s.ok()) return s;
  body.string("name", name);
  const std::string text = body.finish();
  // Without a decoder the reply body is ignored on success; only the status decides the outcome.
  return doJSON("PUT", idPath(id), &text, nullptr, replyStatus);
}

Status Client::deleteCrosshair(int64_t id) const {
  return doJSON("DELETE", idPath(id), nullptr, nullptr);
}

Result<CommunityCrosshair> Client::getByCode(std::string_view code) const {
  CommunityCrosshair c;
  Status s =
      doJSON("GET", "/api/crosshairs/" + pathEscape(trimUnicodeSpace(code)), nullptr, into(c));
  if (!s.ok()) return s;
  c.parsedConfig = parseConfigInto(c.configRaw ? &*c.configRaw : nullptr);
  return c;
}

Status Client::incrementImport(int64_t id) const {
  // No body is sent, so the request carries no Content-Type header either.
  return doJSON("POST", idPath(id, "/import"), nullptr, nullptr);
}

Result<LikeReply> Client::toggleLike(int64_t id) const {
  LikeReply reply;
  Status s = doJSON("POST", idPath(id, "/like"), nullptr, into(reply));
  if (!s.ok()) return s;
  return reply;
}

Result<CommunityCrosshair> Client::share(std::string_view name, std::string_view desc,
                                         std::string_view gameTag, bool isPublic,
                                         const CrosshairConfig& cfg) const {
  BodyWriter body;
  // Encoded before anything is sent, so settings with a number that is not finite never reach the
  // service.
  if (Status s = body.config("config", cfg); !s.ok()) return s;
  body.string("description", desc);
  body.string("game_tag", gameTag);
  body.boolean("is_public", isPublic);
  body.string("name", name);
  const std::string text = body.finish();
  CommunityCrosshair c;
  Status s = doJSON("POST", "/api/crosshairs", &text, into(c));
  if (!s.ok()) return s;
  // The returned settings come from the service's reply and not from cfg, so they show what the
  // service sent back.
  c.parsedConfig = parseConfigInto(c.configRaw ? &*c.configRaw : nullptr);
  return c;
}

Result<AuthResponse> Client::login(std::string_view identifier, std::string_view password) {
  BodyWriter body;
  // Spaces around the identifier are dropped, but the password is sent exactly as given, since
  // spaces may be part of it.
  body.string("identifier", trimUnicodeSpace(identifier));
  body.string("password", password);
  const std::string text = body.finish();
  AuthResponse reply;
  Status s = doJSON("POST", "/api/auth/login", &text, into(reply));
  if (!s.ok()) return s;
  // The reply is returned whether or not the token is adopted, so the caller must look at its user
  // and requiresVerification to know if sign-in is complete.
  if (!reply.token.empty() && reply.user) setToken(reply.token);
  return reply;
}

Result<AuthResponse> Client::registerAccount(std::string_view username, std::string_view email,
                                             std::string_view password) {
  BodyWriter body;
  body.string("email", trimUnicodeSpace(email));
  body.string("password", password);
  // Added last, yet also written last only because "username" sorts after "email" and "password".
  body.string("username", trimUnicodeSpace(username));
  const std::string text = body.finish();
  AuthResponse reply;
  Status s = doJSON("POST", "/api/auth/register", &text, into(reply));
  if (!s.ok()) return s;
  if (!reply.token.empty() && reply.user) setToken(reply.token);
  return reply;
}

Result<GoogleStartResponse> Client::googleStart() const {
  GoogleStartResponse reply;
  Status s = doJSON("GET", "/api/auth/google/start", nullptr, into(reply));
  if (!s.ok()) return s;
  return reply;
}

Status Client::signOut() {
  // Without a token there is nothing to revoke, so no request is made.
  if (token().empty()) return Status::success();
  const Status s = doJSON("POST", "/api/auth/logout", nullptr, nullptr);
  // Must come after the exchange, which reads the token for its Authorization header; cleared
  // earlier, the service would not know which token to revoke. The result of the exchange is still
  // returned.
  setToken("");
  return s;
}

Result<UserProfile> Client::me() const {
  UserProfile reply;
  Status s = doJSON("GET", "/api/auth/me", nullptr, into(reply));
  if (!s.ok()) return s;
  return reply;
}

Result<GoogleCheckResponse> Client::googleCheck(std::string_view sessionID) {
  GoogleCheckResponse reply;
  // Escaped so that a "&" or "=" in the id cannot end the value or start another query member.
  Status s = doJSON("GET", "/api/auth/google/check?session_id=" + queryEscape(sessionID), nullptr,
                    into(reply));
  if (!s.ok()) return s;
  // A reply that does not sign in still counts as a successful call, so the caller has to read its
  // status and error.
  if (reply.status == "success" && !reply.token.empty() && reply.user) setToken(reply.token);
  return reply;
}

}  // namespace pinmark
