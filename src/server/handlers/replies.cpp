// Shared handler replies.
#include "server/handlers/replies.h"

#include <charconv>
#include <string>

#include "base/log.h"
#include "server/auth/rate_limiter.h"

namespace pinmark::server {

Reply StoreFailureReply(const StoreFailure& failure) {
  // The text speaks of a crosshair, so a handler that looks up something else has to deal with
  // NotFound before it comes here. Nothing is logged for it.
  if (failure.kind == StoreError::NotFound)
    return ErrorReply(404, "That crosshair does not exist.");
  LogLine("storage: " + failure.detail);
  return ErrorReply(503,
                    "The service is having trouble with its database. Please try again later.");
}

Reply UnauthorizedReply(std::string_view message) {
  Reply r = ErrorReply(401, message);
  r.headers.emplace_back("WWW-Authenticate", "Bearer");
  return r;
}

std::optional<int64_t> ParseId(std::string_view text) {
  // The largest int64_t has 19 digits, but so do numbers beyond it: 9999999999999999999 passes
  // this line and is refused through ec below.
  if (text.empty() || text.size() > 19) return std::nullopt;
  // from_chars would accept a leading minus sign, so the digits are checked first.
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 1) return std::nullopt;
  return v;
}

Reply BadIdReply() {
  return ErrorReply(400, "That crosshair id is not valid.");
}

namespace {

Reply withWait(int status, std::string_view what, int64_t waitMillis) {
  Reply r = ErrorReply(status, std::string(what) + " " + DescribeWait(waitMillis));
  // Retry-After takes whole seconds, rounded up so that no client is told to return too early:
  // 1500 ms gives 2.
  r.headers.emplace_back("Retry-After", std::to_string((waitMillis + 999) / 1000));
  return r;
}

}  // namespace

Reply TooManyReply(std::string_view what, int64_t waitMillis) {
  return withWait(429, what, waitMillis);
}

Reply BusyReply() {
  return withWait(503, "The service is busy.", 2'000);
}

}  // namespace pinmark::server
