// One request as the handlers see it (already split into decoded path segments and query
// pairs, the body read within its cap) and the reply they make. Free of the HTTP library, so
// handlers are driven the same way by the server, the tests and the fuzz target.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pinmark::server {

struct Request {
  std::string method;
  std::vector<std::string> segments;  // "/api/crosshairs/KV-1" -> api, crosshairs, KV-1
  std::vector<std::pair<std::string, std::string>> query;
  std::string body;
  std::string authorization;  // the Authorization header, if any
  std::string pollSecret;     // the X-Pinmark-Session header (a sign-in's polling secret)
  std::string clientAddress;  // the address the request is attributed to

  // The first value of a query parameter, or null.
  const std::string* queryValue(std::string_view name) const;
};

struct Reply {
  int status = 200;
  std::string contentType = "application/json; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// A JSON reply with the given status and body text.
Reply jsonReply(int status, std::string body);
// {"error": message} with the status; the message is shown to users as it is.
Reply errorReply(int status, std::string_view message);

// Splits a request target ("/a/b%2Fc?x=1") into decoded segments and query pairs. Returns
// false for a target that is not an absolute path, holds a broken %-escape, or decodes to
// text with NUL or invalid UTF-8.
bool parseTarget(std::string_view target, std::vector<std::string>& segments,
                 std::vector<std::pair<std::string, std::string>>& query);

}  // namespace pinmark::server
