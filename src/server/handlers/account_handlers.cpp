// Accounts: registration and sign-in with user name or e-mail and password (each limited per
// client address, sign-in also per account), the signed-in user's profile, and sign-out.
#include "base/text.h"
#include "server/handlers/caller.h"
#include "server/handlers/replies.h"
#include "server/handlers/routes.h"
#include "server/http/client_address.h"
#include "server/http/json_body.h"
#include "server/http/wire_records.h"
#include "server/rules/account_rules.h"

namespace pinmark::server {

namespace {

// Turns account requests into calls on the limiters, the password hasher and the store, and each
// outcome into a reply. Registration and sign-in take from a limiter before they read the body, so
// malformed requests count as attempts, and both end in signedInReply, which issues the bearer
// token. Profile and sign-out start from RequireCaller and act on the account or token it found.
// The handlers share only the ServiceContext, which the routes hold by reference, so it must
// outlive them.
AuthUser wireUser(const UserRecord& u) {
  AuthUser out;
  out.ID = u.id;
  out.Username = u.username;
  out.Email = u.email;
  return out;
}

Reply signedInReply(ServiceContext& ctx, const UserRecord& user, int status) {
  // The token is issued before the body is built: if it cannot be stored, the client gets a
  // storage failure and no token.
  Result<std::string> token = IssueToken(ctx, user.id);
  if (!token.ok()) return StoreFailureReply(StoreFailed(token.error()));
  AuthResponse r;
  r.Token = *token;
  r.RequiresVerification = false;
  r.User = wireUser(user);
  return JsonReply(status, AuthResponseJson(r));
}

// A required text member, trimmed (trim = false keeps it exactly, for passwords).
Result<std::string> requiredText(const JsonBody& body, std::string_view name,
                                 std::string_view missing, bool trim = true) {
  Result<std::optional<std::string>> v = body.Text(name);
  if (!v.ok()) return v.status();
  // An absent member and an empty one are refused with the same text. A trimmed member of spaces
  // only counts as empty too, whereas a password of spaces passes here.
  std::string text = v->value_or("");
  if (trim) text = std::string(TrimUnicodeSpace(text));
  if (text.empty()) return Result<std::string>::Fail(std::string(missing));
  return text;
}

Reply registerAccount(ServiceContext& ctx, const Request& req) {
  if (const int64_t wait = ctx.registrationLimiter.Take(RateLimitKey(req.clientAddress));
      wait > 0) {
    return TooManyReply("Too many new accounts from your network.", wait);
  }
  Result<JsonBody> body = JsonBody::Parse(req.body);
  if (!body.ok()) return ErrorReply(400, body.error());
  Result<std::string> username = requiredText(*body, "username", "Please choose a user name.");
  if (!username.ok()) return ErrorReply(400, username.error());
  Result<std::string> email = requiredText(*body, "email", "Please enter your e-mail address.");
  if (!email.ok()) return ErrorReply(400, email.error());
  Result<std::string> password =
      requiredText(*body, "password", "Please choose a password.", false);
  if (!password.ok()) return ErrorReply(400, password.error());
  // All three checks run before the loop starts, and the first problem in this order is the one
  // reported, so a bad user name hides a bad password.
  for (const std::string& problem :
       {CheckUsername(*username), CheckEmail(*email), CheckPassword(*password)}) {
    if (!problem.empty()) return ErrorReply(400, problem);
  }

  Result<std::string, HashFailure> hash = ctx.passwords.Hash(*password);
  if (!hash.ok()) {
    return hash.error() == HashFailure::Busy
               ? BusyReply()
               : StoreFailureReply(StoreFailed("password hashing failed (out of memory)"));
  }
  NewUser user;
  user.username = *username;
  // The keys come from the same AccountKey that signIn applies to the identifier, so what is
  // stored here can be found there.
  user.usernameKey = AccountKey(*username);
  user.email = *email;
  user.emailKey = AccountKey(*email);
  user.passwordHash = *hash;
  user.createdAt = ctx.clock.NowMillis();
  Result<UserRecord, StoreFailure> created = ctx.repo.CreateUser(user);
  // No lookup is made beforehand, as its answer could be outdated by the time of the insert. A
  // duplicate other than email_key is taken to be the user name.
  if (IsFailure(created, StoreError::Duplicate)) {
    return created.error().detail == "email_key"
               ? ErrorReply(409, "An account with that e-mail address already exists.")
               : ErrorReply(409, "That user name is already taken.");
  }
  if (!created.ok()) return StoreFailureReply(created.error());
  return signedInReply(ctx, *created, 201);
}

Reply signIn(ServiceContext& ctx, const Request& req) {
  if (const int64_t wait = ctx.signInLimiter.Take(RateLimitKey(req.clientAddress)); wait > 0) {
    return TooManyReply("Too many sign-in attempts from your network.", wait);
  }
  Result<JsonBody> body = JsonBody::Parse(req.body);
  if (!body.ok()) return ErrorReply(400, body.error());
  const std::string missing = "Please enter your user name or e-mail and your password.";
  Result<std::string> identifier = requiredText(*body, "identifier", missing);
  if (!identifier.ok()) return ErrorReply(400, identifier.error());
  Result<std::string> password = requiredText(*body, "password", missing, false);
  if (!password.ok()) return ErrorReply(400, password.error());

  // Attempts per account as well, so that guessing one account's password from many
  // addresses is slow too. Names too long to be any account's are not remembered.
  std::string identifierKey;
  if (identifier->size() <= kEmailMaxBytes) {
    identifierKey = AccountKey(*identifier);
    if (const int64_t wait = ctx.signInIdentifierLimiter.Take(identifierKey); wait > 0) {
      return TooManyReply("Too many sign-in attempts for this account.", wait);
    }
  }

  const std::string wrong = "Wrong user name, e-mail or password.";
  // An empty key marks a name too long for any account: the store is not asked, and the result is
  // the same not-found as for an unknown name.
  Result<UserRecord, StoreFailure> user = !identifierKey.empty()
                                              ? ctx.repo.FindUserByLoginKey(identifierKey)
                                              : Result<UserRecord, StoreFailure>(NotFoundFailure());
  // Only not-found may go on to the wrong-password reply; another failure says nothing about the
  // account.
  if (!user.ok() && !IsFailure(user, StoreError::NotFound)) return StoreFailureReply(user.error());
  if (!user.ok()) {
    // The password still goes to the hasher, so a busy hasher answers an unknown name just as it
    // does a known one. Any other result is ignored, as there is nothing to match.
    if (ctx.passwords.VerifyNothing(*password) == PasswordCheck::Busy) return BusyReply();
    return ErrorReply(401, wrong);
  }
  // An empty hash means the account has no password, so it must not reach Verify.
  if (user->passwordHash.empty()) {
    if (ctx.passwords.VerifyNothing(*password) == PasswordCheck::Busy) return BusyReply();
    return ErrorReply(401,
                      "This account signs in with Google. Please use \"Continue with Google\".");
  }
  switch (ctx.passwords.Verify(user->passwordHash, *password)) {
    case PasswordCheck::Busy:
      return BusyReply();
    case PasswordCheck::Mismatch:
      return ErrorReply(401, wrong);
    case PasswordCheck::Match:
      break;
  }
  // Only a match clears the account's attempts, so earlier typing mistakes do not count against
  // the next sign-in. The limit per address is left as it is.
  ctx.signInIdentifierLimiter.Forget(identifierKey);
  return signedInReply(ctx, *user, 200);
}

Reply profile(ServiceContext& ctx, const Request& req) {
  Caller caller = RequireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  Result<UserProfile, StoreFailure> p = ctx.repo.ProfileTotals(caller.user.id);
  // The account can be gone by now although its token was just accepted; the caller is then
  // treated as not signed in.
  if (IsFailure(p, StoreError::NotFound)) return UnauthorizedReply("Please sign in first.");
  if (!p.ok()) return StoreFailureReply(p.error());
  return JsonReply(200, UserProfileJson(*p));
}

// Sign-out: the token used (204), or with everywhere every token of the account, so that
// a lost or copied token stops working.
Reply signOut(ServiceContext& ctx, const Request& req, bool everywhere) {
  Caller caller = RequireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  // tokenHash is the hash IdentifyCaller looked up, so a plain sign-out names this one session and
  // not the account's others.
  const StoreStatus s = everywhere ? ctx.repo.DeleteUserSessionTokens(caller.user.id)
                                   : ctx.repo.DeleteSessionToken(caller.tokenHash);
  if (!s.ok()) return StoreFailureReply(s.error());
  Reply r;
  r.status = 204;
  return r;
}

}  // namespace

void AddAccountRoutes(Router& router, ServiceContext& ctx) {
  router.Add("POST", "/api/auth/register",
             [&ctx](const Request& r, const RouteParams&) { return registerAccount(ctx, r); });
  router.Add("POST", "/api/auth/login",
             [&ctx](const Request& r, const RouteParams&) { return signIn(ctx, r); });
  router.Add("GET", "/api/auth/me",
             [&ctx](const Request& r, const RouteParams&) { return profile(ctx, r); });
  router.Add("POST", "/api/auth/logout",
             [&ctx](const Request& r, const RouteParams&) { return signOut(ctx, r, false); });
  router.Add("POST", "/api/auth/logout-everywhere",
             [&ctx](const Request& r, const RouteParams&) { return signOut(ctx, r, true); });
}

}  // namespace pinmark::server
