// The HTTP transport under the service client: one request in, one status and body out, or a
// failure saying at which stage the exchange broke. libcurl on POSIX, WinHTTP on Windows.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pinmark {

struct HttpRequest {
  std::string method;  // "GET", "POST", "PUT", "DELETE"
  std::string url;     // absolute http:// or https:// address
  std::vector<std::pair<std::string, std::string>> headers;
  bool hasBody = false;
  std::string body;
};

struct HttpResponse {
  int status = 0;
  std::string body;
};

// Where an exchange failed. The client maps each stage to its own error text.
enum class HttpFailureStage {
  Build,    // the request could not be built (bad address, forbidden header value)
  NoReply,  // no reply arrived: connection, name lookup, TLS, redirects or deadline
  Body,     // the reply arrived but its body could not be read (deadline, cut off, too big)
};

struct HttpOutcome {
  bool ok = false;
  HttpResponse response;     // when ok
  HttpFailureStage stage{};  // when not ok
  std::string failure;       // when not ok: a short English text
};

inline constexpr std::chrono::milliseconds kDefaultHttpDeadline{6000};
inline constexpr size_t kDefaultHttpBodyLimit = 8u << 20;  // 8 MiB
inline constexpr int kMaxHttpRedirects = 10;

struct HttpTransportOptions {
  // Bounds the whole exchange: connection, redirects and the reply body together.
  std::chrono::milliseconds deadline = kDefaultHttpDeadline;
  // A longer reply body fails with a Body error instead of being kept in memory.
  size_t bodyLimit = kDefaultHttpBodyLimit;
};

// Safe for concurrent Send calls from any number of threads. Send checks the request
// (checkHttpRequest) and follows redirects by followRedirect's rules, at most kMaxHttpRedirects
// of them, within the same deadline; each platform supplies only the single exchange.
class HttpTransport {
 public:
  explicit HttpTransport(HttpTransportOptions options) : options_(options) {}
  virtual ~HttpTransport() = default;

  HttpOutcome send(const HttpRequest& request) const;
  const HttpTransportOptions& options() const { return options_; }

 protected:
  // One checked request and its reply without following redirects, ending by the deadline at
  // the latest. location receives the Location header of a reply that has one.
  virtual HttpOutcome exchange(const HttpRequest& request,
                               std::chrono::steady_clock::time_point deadline,
                               std::string& location) const = 0;

 private:
  HttpTransportOptions options_;
};

// The platform's transport.
std::shared_ptr<HttpTransport> makeHttpTransport(HttpTransportOptions options = {});

// Checks what every transport refuses before sending anything: an address that is not an
// absolute http or https URL with a host, control characters or blanks in the address, a method
// that is not a plain token, and header names or values that could split the header block.
// Returns an empty text when the request is fine.
std::string checkHttpRequest(const HttpRequest& request);

// The reply text for a body over the limit.
std::string httpBodyLimitText(size_t limit);

// For transports that follow redirects themselves: true for the statuses that are followed
// (301, 302, 303, 307, 308).
bool isFollowedRedirect(int status);

// The absolute address a Location value names, resolved against the address that answered
// with it (absolute, "//host...", "/path", "?query" and relative paths, dot segments removed,
// fragment dropped). Empty when it cannot be resolved to an http or https address.
std::string resolveRedirectUrl(std::string_view base, std::string_view location);

// The request that follows a redirect the way common HTTP clients do: 301, 302 and 303 turn a
// request other than GET or HEAD into a GET without body; 307 and 308 repeat it unchanged. The
// Authorization header goes along only while the new host is the original request's host or
// one of its subdomains. Returns false when the location cannot be followed.
bool followRedirect(const HttpRequest& original, const HttpRequest& current, int status,
                    std::string_view location, HttpRequest& next);

}  // namespace pinmark
