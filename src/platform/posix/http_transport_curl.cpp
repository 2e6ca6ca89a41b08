// The HTTP transport on libcurl: one easy handle per exchange, so concurrent requests share
// nothing but the library's one-time global set-up. Redirects are followed by the shared rules
// (HttpTransport::Send), not by libcurl, so both platforms treat them alike.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "platform/environment.h"
#include "platform/http_transport.h"

namespace pinmark {

namespace {

// Performs a single HTTP exchange through libcurl and sorts its result into a reply or a failure
// stage. The request becomes options on a fresh handle; while the transfer runs, libcurl calls
// onHeader and onBody, which record the status, Location and body in an Exchange local to that
// call. The failure stage is then chosen from that record together with libcurl's result code.
// Global set-up has to precede the first handle, so the transport's constructor triggers it.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Folds ASCII letters only, so header names compare the same under every locale.
bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// State of one exchange, seen by the write and header callbacks.
struct Exchange {
  size_t limit = 0;
  std::string body;
  // Tells an abort by onBody apart from libcurl's other failures, as the result code alone would
  // not name the limit.
  bool overLimit = false;
  // Header block of the response being received.
  long code = 0;
  std::string location;
  // True once the headers of the (final, not 1xx) response have arrived: from then on a failure
  // is a failure to read the body, not a missing reply.
  bool replyArrived = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const size_t n = size * count;
  // body never grows past limit, so the subtraction cannot wrap, while adding n to the size first
  // could. With a limit of 10 and 8 bytes held, a piece of 2 still fits and a piece of 3 aborts.
  if (n > ex->limit - ex->body.size()) {
    ex->overLimit = true;
    return 0;  // aborts the transfer
  }
  ex->body.append(data, n);
  return n;
}

// libcurl passes one header line per call, including the status line and the blank line that ends
// a block. Returning anything but n would abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.remove_suffix(1);
  if (line.empty()) {
    // The blank line after an interim reply such as 100 leaves the flag false, so a connection
    // lost after it still counts as no reply.
    if (ex->code >= 200) ex->replyArrived = true;
    return n;
  }
  // A status line opens a new header block, so the code and Location of an earlier block are
  // dropped and cannot leak into the final reply.
  if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
    ex->code = 0;
    ex->location.clear();
    const size_t sp = line.find(' ');
    if (sp != std::string_view::npos) {
      long code = 0;
      size_t i = sp + 1;
      // Reads at most three digits after the first space: "HTTP/1.1 404 Not Found" gives 4, 40,
      // then 404. A line without digits there leaves the code 0, which never marks a reply as
      // arrived.
      for (int digits = 0; digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '9';
           ++digits, ++i) {
        code = code * 10 + (line[i] - '0');
      }
      ex->code = code;
    }
    return n;
  }
  const size_t colon = line.find(':');
  if (colon != std::string_view::npos && equalNoCase(line.substr(0, colon), "location")) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
      value.remove_prefix(1);
    }
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
      value.remove_suffix(1);
    // If the header is repeated within a block, the last one wins.
    ex->location = std::string(value);
  }
  return n;
}

// Loopback is never sent through a proxy; other addresses follow the proxy environment.
std::string noProxyList() {
  std::string list;
  // The lower-case name takes precedence; the upper-case one is read only when the first is unset
  // or empty.
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    list = environmentVariable(name);
    if (!list.empty()) break;
  }
  if (list == "*") return list;
  if (!list.empty()) list += ',';
  list += "localhost,127.0.0.1,::1";
  return list;
}

class CurlTransport final : public HttpTransport {
 public:
  explicit CurlTransport(HttpTransportOptions options) : HttpTransport(options) { initCurlOnce(); }

 protected:
  // One request and its reply; redirects are left to HttpTransport::Send.
  HttpOutcome exchange(const HttpRequest& request, std::chrono::steady_clock::time_point deadline,
                       std::string& location) const override {
    HttpOutcome out;
    const auto leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
    // The cast truncates, so 0.4 ms left becomes 0, and libcurl reads a timeout of 0 as no timeout
    // at all. Returning here keeps that value from reaching it.
    if (leftMs <= 0) {
      out.stage = HttpFailureStage::NoReply;
      out.failure = "timed out";
      return out;
    }
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
      out.stage = HttpFailureStage::Build;
      out.failure = "cannot create an HTTP request";
      return out;
    }
    CURL* h = easy.get();
    Exchange ex;
    ex.limit = options().bodyLimit;
    // Starts empty so that, after a failure, a non-empty buffer means libcurl wrote a specific
    // message.
    char errbuf[CURL_ERROR_SIZE] = {};

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    auto addHeader = [&headers](const std::string& line) {
      curl_slist* next = curl_slist_append(headers.get(), line.c_str());
      if (next != nullptr) {
        (void)headers.release();
        // Appending to a non-empty list returns the same head, so ownership is released first;
        // otherwise reset would free the list it is about to hold.
        headers.reset(next);
      }
    };
    bool hasContentType = false;
    bool hasAccept = false;
    for (const auto& [name, value] : request.headers) {
      // "Name;" sends a header with an empty value; "Name:" would remove it.
      addHeader(value.empty() ? name + ";" : name + ": " + value);
      hasContentType = hasContentType || equalNoCase(name, "content-type");
      hasAccept = hasAccept || equalNoCase(name, "accept");
    }
    addHeader("Expect:");  // no 100-continue round trip
    if (!hasContentType) addHeader("Content-Type:");
    if (!hasAccept) addHeader("Accept:");

    const std::string noProxy = noProxyList();
    // long has 32 bits on some platforms, so the remaining time is capped instead of wrapping.
    const long deadlineMs = static_cast<long>(std::min<int64_t>(leftMs, LONG_MAX));
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps libcurl from using signals for timeouts, which would not be safe with several threads
    // sending at once.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, deadlineMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, deadlineMs);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &ex);

    if (request.method == "GET" && !request.hasBody) {
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
      if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
      } else {
        // Replaces only the method word; whether a body goes out is decided by the options below.
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      }
      // POST and PUT announce a length even without a body, so an empty one is sent as zero bytes.
      if (request.hasBody || request.method == "POST" || request.method == "PUT") {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        // libcurl keeps this pointer without copying, so request.body must stay unchanged until
        // the transfer ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
      }
    }

    // Blocks until the transfer ends; both callbacks run inside this call, so ex needs no lock.
    const CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_OK && !ex.replyArrived) {
      // libcurl takes a connection closed inside the header block for a complete reply.
      out.stage = HttpFailureStage::NoReply;
      out.failure = "the connection ended inside the reply header";
      return out;
    }
    if (rc == CURLE_OK) {
      long code = 0;
      curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
      out.ok = true;
      out.response.status = static_cast<int>(code);
      out.response.body = std::move(ex.body);
      // Empty when the final reply had no Location header.
      location = std::move(ex.location);
      return out;
    }
    // Tested before the result code is interpreted, because libcurl reports the abort only as a
    // general write error.
    if (ex.overLimit) {
      out.stage = HttpFailureStage::Body;
      out.failure = httpBodyLimitText(options().bodyLimit);
      return out;
    }
    const std::string detail = errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc);
    if (rc == CURLE_URL_MALFORMAT) {
      out.stage = HttpFailureStage::Build;
      out.failure = detail;
    } else if (!ex.replyArrived) {
      // Covers name lookup, connection and TLS failures, and also a deadline that passes before
      // the final header block is complete.
      out.stage = HttpFailureStage::NoReply;
      out.failure = detail;
    } else {
      out.stage = HttpFailureStage::Body;
      if (rc == CURLE_OPERATION_TIMEDOUT) {
        out.failure = "reading the reply body: the request deadline passed";
      } else if (rc == CURLE_PARTIAL_FILE || rc == CURLE_RECV_ERROR || rc == CURLE_GOT_NOTHING) {
        out.failure = "reading the reply body: the connection ended before the body did";
      } else {
        out.failure = "reading the reply body: " + detail;
      }
    }
    return out;
  }
};

}  // namespace

// The transport keeps no state per request, so one instance can serve many threads.
std::shared_ptr<HttpTransport> makeHttpTransport(HttpTransportOptions options) {
  return std::make_shared<CurlTransport>(options);
}

}  // namespace pinmark
