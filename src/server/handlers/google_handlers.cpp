// Google sign-in: the program starts a session (and opens the returned address in the
// browser), the browser comes back to the callback with the provider's code, and the program
// polls the session until it has an outcome, which is handed out once. Sessions live in the
// store, so the callback and the polls may reach different server instances; their ids and
// states are kept only as hashes. Without Google settings, start says so.
//
// A session is bound to its starter: the program holds the polling secret, and the session
// remembers the address it was started from. A browser that comes back from another address
// (someone else's, who was sent the sign-in address) does not complete it silently: it is
// shown which account would be signed in and must confirm with a POST whose token only that
// page carries, so a sign-in started by one person cannot quietly hand them another's token.
#include <sodium.h>

#include <charconv>

#include "base/log.h"
#include "server/auth/random_text.h"
#include "server/handlers/caller.h"
#include "server/handlers/replies.h"
#include "server/handlers/routes.h"
#include "server/http/client_address.h"
#include "server/http/wire_records.h"
#include "server/rules/account_rules.h"

namespace pinmark::server {

namespace {

constexpr size_t kMaxSecretChars = 128;
constexpr int kUsernameAttempts = 10;

const char* const kExpired = "This Google sign-in has expired. Please try again.";
const char* const kFailed = "Google sign-in failed. Please try again.";

// --- The browser's pages ----------------------------------------------------------------------

Reply page(int status, const std::string& title, const std::string& text) {
  Reply r;
  r.status = status;
  r.contentType = "text/html; charset=utf-8";
  r.headers.emplace_back("Content-Security-Policy",
                         "default-src 'none'; style-src 'unsafe-inline'");
  r.headers.emplace_back("Referrer-Policy", "no-referrer");
  // Both texts are the server's own, so they need no escaping.
  r.body = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Pinmark - " + title +
           "</title></head><body style=\"font-family:sans-serif;background:#0f172a;"
           "color:#e2e8f0;text-align:center;padding-top:12%\"><h1>" +
           title + "</h1><p>" + text + "</p></body></html>";
  return r;
}

Reply failurePage(const std::string& text) {
  return page(400, "Sign-in failed", text + " You can close this window.");
}

std::string htmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// --- Confirming a sign-in from another address ------------------------------------------------

// The confirmation token: the state, the account and a MAC keyed by the session's PKCE
// verifier, which never leaves the server but for the provider's token endpoint, so only the
// page the server made can carry a valid one, and any instance can check it.
std::string confirmMac(const GoogleSessionRecord& s, std::string_view state, int64_t userId) {
  unsigned char key[crypto_auth_KEYBYTES];
  crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(s.codeVerifier.data()),
                     s.codeVerifier.size(), nullptr, 0);
  const std::string message = "confirm|" + std::string(state) + "|" + std::to_string(userId);
  unsigned char mac[crypto_auth_BYTES];
  crypto_auth(mac, reinterpret_cast<const unsigned char*>(message.data()), message.size(), key);
  static const char* const kHex = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : mac) {
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 15]);
  }
  return hex;
}

Reply confirmPage(const GoogleSessionRecord& s, std::string_view state, const UserRecord& user) {
  const std::string token =
      std::string(state) + "." + std::to_string(user.id) + "." + confirmMac(s, state, user.id);
  Reply r = page(200, "Confirm sign-in", "");
  const std::string account =
      htmlEscaped(user.username) + (user.email.empty() ? "" : " (" + htmlEscaped(user.email) + ")");
  const std::string form =
      "<p>Sign in to Pinmark as <b>" + account +
      "</b>?</p><p>This sign-in was started from another network. Only continue if you "
      "started it yourself in Pinmark.</p><form method=\"post\" "
      "action=\"/api/auth/google/confirm\"><input type=\"hidden\" name=\"token\" value=\"" +
      htmlEscaped(token) +
      "\"><button name=\"answer\" value=\"yes\">Sign in</button> <button name=\"answer\" "
      "value=\"no\">Cancel</button></form>";
  const size_t at = r.body.find("<p></p>");
  r.body.replace(at, 7, form);
  return r;
}

// --- Accounts for Google identities -----------------------------------------------------------

// A user name from the Google profile's name or e-mail: the allowed characters only, starting
// with a letter or digit, at most 20 characters (room for a number after it).
std::string usernameFrom(std::string_view source) {
  std::string out;
  for (char c : source) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (c == ' ') c = '_';
    if (!alnum && out.empty()) continue;
    if (alnum || c == '_' || c == '-' || c == '.') out.push_back(c);
    if (out.size() == 20) break;
  }
  return out;
}

std::string usernameBase(const GoogleIdentity& id) {
  std::string out = usernameFrom(id.name);
  if (out.size() < kUsernameMinChars) out = usernameFrom(id.email.substr(0, id.email.find('@')));
  if (out.size() < kUsernameMinChars) out = "player";
  return out;
}

// The account of a Google identity: the one linked to it, or a new one. An e-mail address
// that belongs to an account with a password is not linked on the provider's word alone (this
// server does not verify e-mail addresses, so that account's owner may not be the address's).
Result<UserRecord, StoreFailure> accountFor(ServiceContext& ctx, const GoogleIdentity& id,
                                            std::string& userError) {
  Result<UserRecord, StoreFailure> linked = ctx.repo.findUserByGoogleSubject(id.subject);
  if (!isFailure(linked, StoreError::NotFound)) return linked;
  if (!id.emailVerified || !checkEmail(id.email).empty()) {
    userError = "Your Google account has no verified e-mail address.";
    return notFoundFailure();
  }
  NewUser user;
  user.email = id.email;
  user.emailKey = accountKey(id.email);
  user.googleSubject = id.subject;
  user.createdAt = ctx.clock.nowMillis();
  const std::string base = usernameBase(id);
  for (int attempt = 0; attempt < kUsernameAttempts; ++attempt) {
    user.username = attempt == 0 ? base : base + std::to_string(1000 + randombytes_uniform(9000));
    user.usernameKey = accountKey(user.username);
    Result<UserRecord, StoreFailure> created = ctx.repo.createUser(user);
    if (!isFailure(created, StoreError::Duplicate)) return created;
    const std::string& what = created.error().detail;
    if (what == "email_key") {
      userError =
          "An account with this e-mail address already exists. Please sign in with your user "
          "name and password.";
      return notFoundFailure();
    }
    // The same Google account signing in twice at once: the other attempt created it.
    if (what == "google_subject") return ctx.repo.findUserByGoogleSubject(id.subject);
  }
  return storeFailed("no free user name for a Google account");
}

// --- Handlers ---------------------------------------------------------------------------------

Reply start(ServiceContext& ctx, const Request& req) {
  if (ctx.google == nullptr) return errorReply(503, "Google sign-in is not set up on this server.");
  // Each start stores a session, so starts count as sign-in attempts.
  if (const int64_t wait = ctx.signInLimiter.take(rateLimitKey(req.clientAddress)); wait > 0) {
    return tooManyReply("Too many sign-in attempts from your network.", wait);
  }
  const int64_t now = ctx.clock.nowMillis();
  if (StoreStatus s = ctx.repo.deleteExpiredGoogleSessions(now); !s.ok()) {
    return storeFailureReply(s.error());
  }
  const std::string sessionId = randomToken();
  const std::string state = randomToken();
  GoogleSessionRecord session;
  session.idHash = hashSecret(sessionId);
  session.stateHash = hashSecret(state);
  session.codeVerifier = randomToken();
  session.createdAt = now;
  session.expiresAt = now + ctx.google->sessionLifetimeMillis;
  session.starter = rateLimitKey(req.clientAddress);
  if (StoreStatus s = ctx.repo.addGoogleSession(session); !s.ok()) {
    return storeFailureReply(s.error());
  }
  GoogleStartResponse r;
  r.authUrl = googleAuthorizationUrl(*ctx.google, state, session.codeVerifier);
  r.sessionId = sessionId;
  return jsonReply(200, googleStartJson(r));
}

Reply check(ServiceContext& ctx, const Request& req) {
  GoogleCheckResponse r;
  // The secret may come as a header, which no proxy logs, or in the query.
  const std::string* id = req.pollSecret.empty() ? req.queryValue("session_id") : &req.pollSecret;
  if (id == nullptr || id->empty() || id->size() > kMaxSecretChars) {
    r.status = "failed";
    r.error = kExpired;
    return jsonReply(200, googleCheckJson(r));
  }
  Result<GoogleSessionRecord, StoreFailure> s =
      ctx.repo.takeGoogleSession(hashSecret(*id), ctx.clock.nowMillis());
  if (isFailure(s, StoreError::NotFound)) {
    r.status = "failed";
    r.error = kExpired;
  } else if (!s.ok()) {
    return storeFailureReply(s.error());
  } else if (s->status == GoogleSessionStatus::Pending) {
    r.status = "pending";
  } else if (s->status == GoogleSessionStatus::Failed) {
    r.status = "failed";
    r.error = s->error.empty() ? kFailed : s->error;
  } else {
    Result<UserRecord, StoreFailure> user = ctx.repo.findUserById(s->userId);
    Result<std::string> token =
        user.ok() ? issueToken(ctx, user->id) : Result<std::string>::fail("no account");
    if (!user.ok() || !token.ok()) {
      r.status = "failed";
      r.error = kFailed;
    } else {
      r.status = "success";
      r.token = *token;
      r.user = AuthUser{user->id, user->username, user->email};
    }
  }
  return jsonReply(200, googleCheckJson(r));
}

Reply callback(ServiceContext& ctx, const Request& req) {
  if (ctx.google == nullptr) return failurePage("Google sign-in is not set up on this server.");
  const std::string* state = req.queryValue("state");
  if (state == nullptr || state->empty() || state->size() > kMaxSecretChars) {
    return failurePage("This sign-in address is not valid.");
  }
  Result<GoogleSessionRecord, StoreFailure> session =
      ctx.repo.findPendingGoogleSession(hashSecret(*state), ctx.clock.nowMillis());
  if (isFailure(session, StoreError::NotFound)) {
    return failurePage(
        "This sign-in has expired or was already used. Please start again in "
        "Pinmark.");
  }
  if (!session.ok()) return storeFailureReply(session.error());

  auto finish = [&](int64_t userId, const std::string& error) -> Reply {
    StoreStatus done = ctx.repo.finishGoogleSession(session->idHash, userId, error);
    if (isFailure(done, StoreError::NotFound)) {
      return failurePage("This sign-in was already used. Please start again in Pinmark.");
    }
    if (!done.ok()) return storeFailureReply(done.error());
    if (userId <= 0) return failurePage(error);
    return page(200, "Signed in",
                "You are signed in. You can close this window and return to "
                "Pinmark.");
  };

  if (const std::string* error = req.queryValue("error")) {
    return finish(0, *error == "access_denied" ? "Google sign-in was cancelled." : kFailed);
  }
  const std::string* code = req.queryValue("code");
  if (code == nullptr || code->empty() || code->size() > 2048) return finish(0, kFailed);
  Result<GoogleIdentity> identity = exchangeGoogleCode(*ctx.google, *code, session->codeVerifier);
  if (!identity.ok()) {
    logLine("google sign-in: " + identity.error());
    return finish(0, kFailed);
  }
  std::string userError;
  Result<UserRecord, StoreFailure> user = accountFor(ctx, *identity, userError);
  if (!user.ok()) {
    if (user.error().kind == StoreError::Failed) logLine("storage: " + user.error().detail);
    return finish(0, userError.empty() ? kFailed : userError);
  }
  if (session->starter != rateLimitKey(req.clientAddress)) {
    return confirmPage(*session, *state, *user);
  }
  return finish(user->id, "");
}

Reply confirm(ServiceContext& ctx, const Request& req) {
  if (ctx.google == nullptr) return failurePage("Google sign-in is not set up on this server.");
  std::vector<std::string> ignored;
  Request parsed;
  if (req.body.size() > 4096 || !parseTarget("/?" + req.body, ignored, parsed.query)) {
    return failurePage("This sign-in address is not valid.");
  }
  const std::string* token = parsed.queryValue("token");
  const std::string* answer = parsed.queryValue("answer");
  // token: STATE.USER.MAC
  const size_t dot1 = token ? token->find('.') : std::string::npos;
  const size_t dot2 =
      token && dot1 != std::string::npos ? token->find('.', dot1 + 1) : std::string::npos;
  if (answer == nullptr || dot2 == std::string::npos || token->size() > 4 * kMaxSecretChars) {
    return failurePage("This sign-in address is not valid.");
  }
  const std::string state = token->substr(0, dot1);
  const std::string userText = token->substr(dot1 + 1, dot2 - dot1 - 1);
  int64_t userId = 0;
  const auto [end, ec] =
      std::from_chars(userText.data(), userText.data() + userText.size(), userId);
  Result<GoogleSessionRecord, StoreFailure> session =
      ctx.repo.findPendingGoogleSession(hashSecret(state), ctx.clock.nowMillis());
  if (isFailure(session, StoreError::NotFound)) {
    return failurePage(
        "This sign-in has expired or was already used. Please start again in "
        "Pinmark.");
  }
  if (!session.ok()) return storeFailureReply(session.error());
  const std::string expected = confirmMac(*session, state, userId);
  const std::string given = token->substr(dot2 + 1);
  if (ec != std::errc() || end != userText.data() + userText.size() || userId <= 0 ||
      given.size() != expected.size() ||
      sodium_memcmp(given.data(), expected.data(), expected.size()) != 0) {
    return failurePage("This sign-in address is not valid.");
  }
  const bool yes = *answer == "yes";
  StoreStatus done = ctx.repo.finishGoogleSession(session->idHash, yes ? userId : 0,
                                                  yes ? "" : "Google sign-in was cancelled.");
  if (isFailure(done, StoreError::NotFound)) {
    return failurePage("This sign-in was already used. Please start again in Pinmark.");
  }
  if (!done.ok()) return storeFailureReply(done.error());
  if (!yes) return failurePage("Google sign-in was cancelled.");
  return page(200, "Signed in",
              "You are signed in. You can close this window and return to Pinmark.");
}

}  // namespace

void addGoogleRoutes(Router& router, ServiceContext& ctx) {
  router.add("GET", "/api/auth/google/start",
             [&ctx](const Request& r, const RouteParams&) { return start(ctx, r); });
  router.add("GET", "/api/auth/google/check",
             [&ctx](const Request& r, const RouteParams&) { return check(ctx, r); });
  router.add("GET", "/api/auth/google/callback",
             [&ctx](const Request& r, const RouteParams&) { return callback(ctx, r); });
  router.add("POST", "/api/auth/google/confirm",
             [&ctx](const Request& r, const RouteParams&) { return confirm(ctx, r); });
}

}  // namespace pinmark::server
