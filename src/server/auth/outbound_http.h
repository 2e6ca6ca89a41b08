// The service's own requests to other services (the identity provider's token and user-info
// endpoints): plain HTTP or HTTPS with the system's certificate checks, a time limit, and a cap
// on the reply's size.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pinmark::server {

struct OutboundReply {
  int status = 0;  // 0: no reply (see error)
  std::string body;
  std::string error;  // why there is no reply, for the log
};

struct OutboundRequest {
  std::string method = "GET";
  std::string url;  // absolute http:// or https:// address
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType;
  int timeoutSeconds = 10;
  size_t maxReplyBytes = 64 * 1024;
};

OutboundReply sendOutbound(const OutboundRequest& request);

// application/x-www-form-urlencoded text of the pairs (space as %20).
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace pinmark::server
