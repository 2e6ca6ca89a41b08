// Shared handler replies.
#include "server/handlers/replies.h"

#include <charconv>
#include <string>

#include "base/log.h"
#include "server/auth/rate_limiter.h"

namespace pinmark::server {

Reply storeFailureReply(const StoreFailure& failure) {
  // Returns before the log line, so a plain miss leaves no storage entry in the log.
  if (failure.kind == StoreError::NotFound)
    return errorReply(404, "That crosshair does not exist.");
  logLine("storage: " + failure.detail);
  return errorReply(503,
                    "The service is having trouble with its database. Please try again later.");
}

Reply unauthorizedReply(std::string_view message) {
  Reply r = errorReply(401, message);
  r.headers.emplace_back("WWW-Authenticate", "Bearer");
  return r;
}

std::optional<int64_t> parseId(std::string_view text) {
  // 2^63 - 1 has 19 digits. Leading zeros count toward the length as well.
  if (text.empty() || text.size() > 19) return std::nullopt;
  for (char c : text) {
    // from_chars would accept a minus sign, so the digits are checked first.
    if (c < '0' || c > '9') return std::nullopt;
  }
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Some 19-digit numbers do not fit, such as 9999999999999999999; from_chars reports those as out
  // of range.
  if (ec != std::errc() || end != text.data() + text.size() || v < 1) return std::nullopt;
  return v;
}

Reply badIdReply() {
  return errorReply(400, "That crosshair id is not valid.");
}

namespace {

Reply withWait(int status, std::string_view what, int64_t waitMillis) {
  Reply r = errorReply(status, std::string(what) + " " + describeWait(waitMillis));
  // Rounded up to whole seconds, so that no client is told to come back too early: 2000 ms gives
  // 2, 2001 ms gives 3.
  r.headers.emplace_back("Retry-After", std::to_string((waitMillis + 999) / 1000));
  return r;
}

}  // namespace

Reply tooManyReply(std::string_view what, int64_t waitMillis) {
  return withWait(429, what, waitMillis);
}

Reply busyReply() {
  return withWait(503, "The service is busy.", 2'000);
}

}  // namespace pinmark::server
