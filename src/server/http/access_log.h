// One access-log line per request: client, method, path (never the query, which may carry
// secrets), status, body bytes and time taken. Everything that came from the client is escaped
// (\xHH for control and non-ASCII bytes, quotes and backslashes), so no request can write a
// line of its own into the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pinmark::server {

std::string accessLogLine(std::string_view client, std::string_view method, std::string_view target,
                          int status, size_t bodyBytes, int64_t micros);

}  // namespace pinmark::server
