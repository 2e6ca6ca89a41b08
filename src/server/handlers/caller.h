// Who is calling: the account behind the request's bearer token. Tokens are looked up by
// their hash and refused once expired.
#pragma once

#include "base/result.h"
#include "server/handlers/context.h"
#include "server/http/message.h"
#include "server/storage/records.h"

namespace pinmark::server {

struct Caller {
  enum class State { Anonymous, SignedIn, Refused };
  State state = State::Anonymous;
  UserRecord user;        // when signed in
  std::string tokenHash;  // when signed in: the hash of the token used
  Reply refusal;          // when refused: the 401 (or 503) to send

  bool signedIn() const { return state == State::SignedIn; }
  int64_t id() const { return signedIn() ? user.id : 0; }
};

Caller identifyCaller(ServiceContext& ctx, const Request& request);

// For operations that need an account: anonymous callers are refused too.
Caller requireCaller(ServiceContext& ctx, const Request& request);

// A new bearer token for the user, stored as its hash; returns it in clear for the reply only.
Result<std::string> issueToken(ServiceContext& ctx, int64_t userId);

}  // namespace pinmark::server
