// Replies shared by the handlers: store failures, the 401s of missing or bad tokens, and the
// parsing of ids in paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/http/message.h"
#include "server/storage/store_result.h"

namespace pinmark::server {

// 503 for a failing database (the cause goes to the log, not to the client); 404 for NotFound.
Reply storeFailureReply(const StoreFailure& failure);

// 401 with the text and a WWW-Authenticate header.
Reply unauthorizedReply(std::string_view message);

// A crosshair id in a path: decimal digits only, 1 to 2^63 - 1.
std::optional<int64_t> parseId(std::string_view text);
Reply badIdReply();

// 429 with a Retry-After header; the text ends with when to try again.
Reply tooManyReply(std::string_view what, int64_t waitMillis);

// 503 with a Retry-After header for work refused because too much of it is waiting already
// (password hashing).
Reply busyReply();

}  // namespace pinmark::server
