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

// Safe for concurrent Send calls from any number of threads. Redirects are followed, at most
// kMaxHttpRedirects of them and only to http or https addresses, within the same deadline.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual HttpOutcome Send(const HttpRequest& request) const = 0;
  virtual const HttpTransportOptions& options() const = 0;
};

// The platform's transport.
std::shared_ptr<HttpTransport> NewHttpTransport(HttpTransportOptions options = {});

// Checks what every transport refuses before sending anything: an address that is not an
// absolute http or https URL with a host, control characters or blanks in the address, a method
// that is not a plain token, and header names or values that could split the header block.
// Returns an empty text when the request is fine.
std::string CheckHttpRequest(const HttpRequest& request);

// The reply text for a body over the limit.
std::string HttpBodyLimitText(size_t limit);

}  // namespace pinmark
