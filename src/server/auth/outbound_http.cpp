// Outbound requests through cpp-httplib's client.
#include "server/auth/outbound_http.h"

#include <httplib.h>

namespace pinmark::server {

namespace {

// Splits "https://host:port/path?q" into "https://host:port" and "/path?q".
bool splitUrl(const std::string& url, std::string& origin, std::string& target) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string s = url.substr(0, scheme);
  if (s != "http" && s != "https") return false;
  const size_t slash = url.find('/', scheme + 3);
  origin = url.substr(0, slash);
  target = slash == std::string::npos ? "/" : url.substr(slash);
  return origin.size() > scheme + 3;
}

}  // namespace

std::string formEncode(const std::vector<std::pair<std::string, std::string>>& pairs) {
  static const char* hex = "0123456789ABCDEF";
  auto escape = [](std::string& out, const std::string& s) {
    // Unsigned, so that bytes above 127 still index the hex table within 0 to 15. UTF-8 is escaped
    // byte by byte: "é" becomes %C3%A9.
    for (unsigned char c : s) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_' || c == '.' || c == '~') {
        out.push_back(static_cast<char>(c));
      } else {
        out.push_back('%');
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
      }
    }
  };
  std::string out;
  for (const auto& [k, v] : pairs) {
    // Even an empty name and value leave "=" in out, so non-empty text means a pair came before.
    if (!out.empty()) out.push_back('&');
    escape(out, k);
    out.push_back('=');
    escape(out, v);
  }
  return out;
}

OutboundReply sendOutbound(const OutboundRequest& request) {
  OutboundReply reply;
  std::string origin, target;
  if (!splitUrl(request.url, origin, target)) {
    reply.error = "not an http or https address";
    return reply;
  }
  httplib::Client client(origin);
  client.set_connection_timeout(request.timeoutSeconds, 0);
  client.set_read_timeout(request.timeoutSeconds, 0);
  client.set_write_timeout(request.timeoutSeconds, 0);
  // A redirect comes back as its own 3xx status, so credentials in the headers or body go only to
  // the address asked for.
  client.set_follow_location(false);

  httplib::Request req;
  req.method = request.method;
  req.path = target;
  for (const auto& [name, value] : request.headers)
    req.headers.emplace(name, value);
  if (!request.body.empty() || request.method == "POST") {
    req.body = request.body;
    req.headers.emplace("Content-Type", request.contentType);
  }
  bool tooLarge = false;
  std::string body;
  // The body arrives in pieces, and returning false makes send fail; tooLarge then tells this stop
  // from a network error. A body of exactly maxReplyBytes still passes.
  req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
    if (body.size() + n > request.maxReplyBytes) {
      tooLarge = true;
      return false;
    }
    body.append(data, n);
    return true;
  };
  httplib::Response res;
  httplib::Error error = httplib::Error::Success;
  if (!client.send(req, res, error)) {
    reply.error = tooLarge ? "reply too large" : httplib::to_string(error);
    return reply;
  }
  reply.status = res.status;
  reply.body = std::move(body);
  return reply;
}

}  // namespace pinmark::server
