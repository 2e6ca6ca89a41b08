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

// Answers the account routes by combining the rate limiters, the password hasher and the store.
// Registration and sign-in run their cheap checks first (address limit, body, fields) and reach
// the costly hashing last; both end in signedInReply, which issues the token. Profile and sign-out
// start from requireCaller and return its refusal unchanged when nobody is signed in. Each handler
// returns at the first failure, so later steps can rely on the values checked before them.
AuthUser wireUser(const UserRecord& u) {
  AuthUser out;
  out.id = u.id;
  out.username = u.username;
  out.email = u.email;
  return out;
}

// The shared end of registration (201) and sign-in (200). When registering, the account is already
// stored by now, so if issuing the token fails the user can still sign in later.
Reply signedInReply(ServiceContext& ctx, const UserRecord& user, int status) {
  Result<std::string> token = issueToken(ctx, user.id);
  if (!token.ok()) return storeFailureReply(storeFailed(token.error()));
  AuthResponse r;
  r.token = *token;
  r.requiresVerification = false;
  r.user = wireUser(user);
  return jsonReply(status, authResponseJson(r));
}

// A required text member, trimmed (trim = false keeps it exactly, for passwords).
Result<std::string> requiredText(const JsonBody& body, std::string_view name,
                                 std::string_view missing, bool trim = true) {
  Result<std::optional<std::string>> v = body.text(name);
  if (!v.ok()) return v.status();
  // An absent member is treated like an empty one, and both give the missing text. With trim off,
  // a password of spaces alone gets past this function.
  std::string text = v->value_or("");
  if (trim) text = std::string(trimUnicodeSpace(text));
  if (text.empty()) return Result<std::string>::fail(std::string(missing));
  return text;
}

Reply registerAccount(ServiceContext& ctx, const Request& req) {
  // Counted before the body is parsed, so malformed and refused registrations use up the allowance
  // too.
  if (const int64_t wait = ctx.registrationLimiter.take(rateLimitKey(req.clientAddress));
      wait > 0) {
    return tooManyReply("Too many new accounts from your network.", wait);
  }
  Result<JsonBody> body = JsonBody::parse(req.body);
  if (!body.ok()) return errorReply(400, body.error());
  Result<std::string> username = requiredText(*body, "username", "Please choose a user name.");
  if (!username.ok()) return errorReply(400, username.error());
  Result<std::string> email = requiredText(*body, "email", "Please enter your e-mail address.");
  if (!email.ok()) return errorReply(400, email.error());
  Result<std::string> password =
      requiredText(*body, "password", "Please choose a password.", false);
  if (!password.ok()) return errorReply(400, password.error());
  // An empty text means no problem. The first one found is reported, in the order user name,
  // e-mail, password.
  for (const std::string& problem :
       {checkUsername(*username), checkEmail(*email), checkPassword(*password)}) {
    if (!problem.empty()) return errorReply(400, problem);
  }

  // Hashing waits until the fields have passed, so a request with bad input does not occupy a
  // hashing slot.
  Result<std::string, HashFailure> hash = ctx.passwords.hash(*password);
  if (!hash.ok()) {
    return hash.error() == HashFailure::Busy
               ? busyReply()
               : storeFailureReply(storeFailed("password hashing failed (out of memory)"));
  }
  NewUser user;
  user.username = *username;
  // The spelling entered is stored beside its key. signIn builds its lookup key with the same
  // accountKey, so a change to that function would leave stored keys unmatched.
  user.usernameKey = accountKey(*username);
  user.email = *email;
  user.emailKey = accountKey(*email);
  user.passwordHash = *hash;
  user.createdAt = ctx.clock.nowMillis();
  Result<UserRecord, StoreFailure> created = ctx.repo.createUser(user);
  // Nothing is looked up beforehand: the store's Duplicate answer decides whether the name or
  // e-mail is taken, and its detail says which. Any detail other than "email_key" is reported as
  // the user name.
  if (isFailure(created, StoreError::Duplicate)) {
    return created.error().detail == "email_key"
               ? errorReply(409, "An account with that e-mail address already exists.")
               : errorReply(409, "That user name is already taken.");
  }
  if (!created.ok()) return storeFailureReply(created.error());
  return signedInReply(ctx, *created, 201);
}

Reply signIn(ServiceContext& ctx, const Request& req) {
  if (const int64_t wait = ctx.signInLimiter.take(rateLimitKey(req.clientAddress)); wait > 0) {
    return tooManyReply("Too many sign-in attempts from your network.", wait);
  }
  Result<JsonBody> body = JsonBody::parse(req.body);
  if (!body.ok()) return errorReply(400, body.error());
  const std::string missing = "Please enter your user name or e-mail and your password.";
  Result<std::string> identifier = requiredText(*body, "identifier", missing);
  if (!identifier.ok()) return errorReply(400, identifier.error());
  Result<std::string> password = requiredText(*body, "password", missing, false);
  if (!password.ok()) return errorReply(400, password.error());

  // Attempts per account as well, so that guessing one account's password from many
  // addresses is slow too. Names too long to be any account's are not remembered.
  std::string identifierKey;
  if (identifier->size() <= kEmailMaxBytes) {
    identifierKey = accountKey(*identifier);
    // Taken before the lookup, so unknown names are limited just like existing ones and the limit
    // does not reveal which accounts exist.
    if (const int64_t wait = ctx.signInIdentifierLimiter.take(identifierKey); wait > 0) {
      return tooManyReply("Too many sign-in attempts for this account.", wait);
    }
  }

  const std::string wrong = "Wrong user name, e-mail or password.";
  // An empty key means the identifier was too long. It skips the store but is treated as not
  // found, so it gets the same hashing work and the same answer as an unknown name.
  Result<UserRecord, StoreFailure> user = !identifierKey.empty()
                                              ? ctx.repo.findUserByLoginKey(identifierKey)
                                              : Result<UserRecord, StoreFailure>(notFoundFailure());
  // Only NotFound may go on to the wrong-password answer; a store failure must not look like bad
  // credentials.
  if (!user.ok() && !isFailure(user, StoreError::NotFound)) return storeFailureReply(user.error());
  if (!user.ok()) {
    // Busy is passed on here as it is for a real account, so a full gate answers known and unknown
    // names alike.
    if (ctx.passwords.verifyNothing(*password) == PasswordCheck::Busy) return busyReply();
    return errorReply(401, wrong);
  }
  // An account without a password hash. verify would return Mismatch for an empty hash without
  // doing any work, so verifyNothing spends the time instead.
  if (user->passwordHash.empty()) {
    if (ctx.passwords.verifyNothing(*password) == PasswordCheck::Busy) return busyReply();
    return errorReply(401,
                      "This account signs in with Google. Please use \"Continue with Google\".");
  }
  switch (ctx.passwords.verify(user->passwordHash, *password)) {
    case PasswordCheck::Busy:
      return busyReply();
    case PasswordCheck::Mismatch:
      return errorReply(401, wrong);
    case PasswordCheck::Match:
      break;
  }
  // Earlier mistypes no longer count against this identifier. The address keeps its count, so
  // signing in to one account does not renew the allowance for trying others.
  ctx.signInIdentifierLimiter.forget(identifierKey);
  return signedInReply(ctx, *user, 200);
}

Reply profile(ServiceContext& ctx, const Request& req) {
  Caller caller = requireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  Result<UserProfile, StoreFailure> p = ctx.repo.profileTotals(caller.user.id);
  // The caller was accepted but the account is gone by the time its totals are read, so the answer
  // is the one for not being signed in.
  if (isFailure(p, StoreError::NotFound)) return unauthorizedReply("Please sign in first.");
  if (!p.ok()) return storeFailureReply(p.error());
  return jsonReply(200, userProfileJson(*p));
}

// Sign-out: the token used (204), or with everywhere every token of the account, so that
// a lost or copied token stops working.
Reply signOut(ServiceContext& ctx, const Request& req, bool everywhere) {
  Caller caller = requireCaller(ctx, req);
  if (!caller.signedIn()) return caller.refusal;
  // The caller carries the hash of the token it presented, which is enough to delete that one
  // session; the account's other tokens stay valid unless everywhere is set.
  const StoreStatus s = everywhere ? ctx.repo.deleteUserSessionTokens(caller.user.id)
                                   : ctx.repo.deleteSessionToken(caller.tokenHash);
  if (!s.ok()) return storeFailureReply(s.error());
  Reply r;
  r.status = 204;
  return r;
}

}  // namespace

// The handlers keep a reference to ctx, so it must outlive the router. Both sign-out routes share
// signOut and differ only in the flag.
void addAccountRoutes(Router& router, ServiceContext& ctx) {
  router.add("POST", "/api/auth/register",
             [&ctx](const Request& r, const RouteParams&) { return registerAccount(ctx, r); });
  router.add("POST", "/api/auth/login",
             [&ctx](const Request& r, const RouteParams&) { return signIn(ctx, r); });
  router.add("GET", "/api/auth/me",
             [&ctx](const Request& r, const RouteParams&) { return profile(ctx, r); });
  router.add("POST", "/api/auth/logout",
             [&ctx](const Request& r, const RouteParams&) { return signOut(ctx, r, false); });
  router.add("POST", "/api/auth/logout-everywhere",
             [&ctx](const Request& r, const RouteParams&) { return signOut(ctx, r, true); });
}

}  // namespace pinmark::server
