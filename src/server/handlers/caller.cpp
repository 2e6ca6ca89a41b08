// Bearer tokens: reading the header, looking the token up, issuing new ones.
#include "server/handlers/caller.h"

#include "base/log.h"
#include "server/auth/random_text.h"
#include "server/handlers/replies.h"

namespace pinmark::server {

namespace {

// Turns a request's Authorization header into a Caller, and creates the tokens such headers carry.
// identifyCaller cuts the token out of the header, checks its characters, hashes it and looks the
// hash up in the store, then tests the expiry; requireCaller adds a refusal for requests without a
// header. issueToken hashes with the same hashSecret, which is what lets a later lookup match.
constexpr size_t kMaxTokenChars = 128;

bool tokenCharsOk(std::string_view token) {
  if (token.empty() || token.size() > kMaxTokenChars) return false;
  for (char c : token) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The token of "Bearer <token>" (scheme in any case), or nothing.
std::optional<std::string_view> bearerToken(std::string_view header) {
  constexpr std::string_view kScheme = "bearer ";
  // At least one character must follow the seven of the scheme. A header of the scheme and two
  // spaces gets past this, but trimming leaves an empty token, which tokenCharsOk rejects.
  if (header.size() <= kScheme.size()) return std::nullopt;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    char c = header[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return std::nullopt;
  }
  std::string_view token = header.substr(kScheme.size());
  while (!token.empty() && token.front() == ' ')
    token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ')
    token.remove_suffix(1);
  return token;
}

}  // namespace

Caller identifyCaller(ServiceContext& ctx, const Request& request) {
  Caller caller;
  if (request.authorization.empty()) return caller;
  const std::string invalid = "Your session is not valid. Please sign in again.";
  // Set ahead of the checks, so each early return only has to fill in the reply.
  caller.state = Caller::State::Refused;
  const std::optional<std::string_view> token = bearerToken(request.authorization);
  if (!token || !tokenCharsOk(*token)) {
    caller.refusal = unauthorizedReply(invalid);
    return caller;
  }
  std::string tokenHash = hashSecret(*token);
  Result<TokenOwner, StoreFailure> owner = ctx.repo.findSessionToken(tokenHash);
  if (!owner.ok()) {
    // A store failure gets its own reply, so an outage does not tell a client that its session is
    // invalid.
    caller.refusal = isFailure(owner, StoreError::NotFound) ? unauthorizedReply(invalid)
                                                            : storeFailureReply(owner.error());
    return caller;
  }
  // The expiry instant itself is already too late: a token with expiresAt 5000 is refused at 5000.
  if (owner->expiresAt <= ctx.clock.nowMillis()) {
    caller.refusal = unauthorizedReply("Your session has expired. Please sign in again.");
    return caller;
  }
  caller.state = Caller::State::SignedIn;
  caller.user = std::move(owner->user);
  caller.tokenHash = std::move(tokenHash);
  return caller;
}

Caller requireCaller(ServiceContext& ctx, const Request& request) {
  Caller caller = identifyCaller(ctx, request);
  if (caller.state == Caller::State::Anonymous) {
    caller.state = Caller::State::Refused;
    caller.refusal = unauthorizedReply("Please sign in first.");
  }
  return caller;
}

Result<std::string> issueToken(ServiceContext& ctx, int64_t userId) {
  const int64_t now = ctx.clock.nowMillis();
  std::string token = randomToken();
  SessionTokenRecord record;
  record.tokenHash = hashSecret(token);
  record.userId = userId;
  record.createdAt = now;
  // The default lifetime is 2,592,000,000 ms, too large for 32 bits.
  record.expiresAt = now + ctx.tokenLifetimeMillis;
  if (StoreStatus s = ctx.repo.addSessionToken(record); !s.ok()) {
    logLine("storage: " + s.error().detail);
    return Result<std::string>::fail(s.error().detail);
  }
  // Expired tokens are useless; clearing them here keeps the table small without a timer.
  if (StoreStatus s = ctx.repo.deleteExpiredSessionTokens(now); !s.ok()) {
    // Only logged, because the new token is already stored and works without the cleanup.
    logLine("storage: " + s.error().detail);
  }
  return token;
}

}  // namespace pinmark::server
