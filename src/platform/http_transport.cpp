// What every HTTP transport shares: the checks that refuse a request before anything is sent,
// and the rules for following a redirect.
#include "platform/http_transport.h"

#include <algorithm>
#include <vector>

#include "base/text.h"

namespace pinmark {

namespace {

// The characters HTTP allows in a token. Blanks, colons and line breaks are not among them, so a
// method or header name that passes cannot end early or spill into the next part of the request.
bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
      return true;
    default:
      return false;
  }
}

bool isToken(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!isTokenChar(c)) return false;
  }
  return true;
}

}  // namespace

// Returns the reason for refusing the request, or an empty string when it may go out.
// HttpTransport::send applies it to the caller's request and again to each redirect target before
// that is requested.
std::string checkHttpRequest(const HttpRequest& request) {
  const std::string_view url = request.url;
  for (char ch : url) {
    // Where char is signed, bytes from 0x80 up would be negative and be refused as control
    // characters; the cast lets UTF-8 bytes pass.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return "invalid control character or blank in URL";
  }
  size_t hostStart;
  if (startsWithAsciiNoCase(url, "http://")) {
    hostStart = 7;
  } else if (startsWithAsciiNoCase(url, "https://")) {
    hostStart = 8;
  } else {
    return "unsupported URL \"" + request.url +
           "\": the address must begin with http:// or https://";
  }
  const size_t hostEnd = url.find_first_of("/?#", hostStart);
  const std::string_view authority = url.substr(
      hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
  if (authority.empty() || authority.front() == ':' || authority.front() == '@') {
    return "unsupported URL \"" + request.url + "\": no host in the address";
  }
  if (!isToken(request.method)) return "invalid method \"" + request.method + "\"";
  for (const auto& [name, value] : request.headers) {
    if (!isToken(name)) return "invalid header field name \"" + name + "\"";
    for (char ch : value) {
      const auto c = static_cast<unsigned char>(ch);
      // A line break in a value would start a header of its own; a tab is allowed inside a value.
      if ((c < 0x20 && c != '\t') || c == 0x7f) {
        return "invalid header field value for \"" + name + "\"";
      }
    }
  }
  return {};
}

std::string httpBodyLimitText(size_t limit) {
  std::string text = "reply body larger than ";
  // Whole multiples of 1 MiB are shown in that unit: 8388608 gives "8 MiB", 1000 gives "1000
  // bytes".
  if (limit % (1u << 20) == 0) {
    text += std::to_string(limit >> 20) + " MiB";
  } else {
    text += std::to_string(limit) + " bytes";
  }
  return text;
}

}  // namespace pinmark

// ---- Redirects ------------------------------------------------------------------------------

namespace pinmark {

namespace {

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

struct UrlParts {
  std::string scheme;     // lower case
  std::string authority;  // as written
  std::string path;       // from the first "/" up to "?" or "#"
  std::string query;      // with its "?", up to "#"
};

bool parseAbsolute(std::string_view url, UrlParts& parts) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  parts.scheme = lowerAscii(url.substr(0, colon));
  if (parts.scheme != "http" && parts.scheme != "https") return false;
  std::string_view rest = url.substr(colon + 3);
  if (const size_t hash = rest.find('#'); hash != std::string_view::npos) {
    rest = rest.substr(0, hash);
  }
  const size_t authEnd = rest.find_first_of("/?");
  parts.authority = std::string(rest.substr(0, authEnd));
  rest = authEnd == std::string_view::npos ? std::string_view() : rest.substr(authEnd);
  const size_t q = rest.find('?');
  parts.path = std::string(rest.substr(0, q));
  parts.query = q == std::string_view::npos ? std::string() : std::string(rest.substr(q));
  return !parts.authority.empty();
}

// Removes "." and ".." segments of an absolute path.
std::string removeDotSegments(std::string_view path) {
  // For "/a/b/../c" the list grows to a, b, loses b at "..", then takes c, which gives "/a/c".
  // Empty segments are kept, so "/a//b" stays as it is.
  std::vector<std::string_view> segments;
  size_t pos = 1;  // after the leading "/"
  bool trailingSlash = false;
  // Equality matters for a path that ends in "/": the last round adds an empty segment, and "/a/"
  // keeps its slash.
  while (pos <= path.size()) {
    const size_t end = std::min(path.find('/', pos), path.size());
    const std::string_view seg = path.substr(pos, end - pos);
    trailingSlash = false;
    if (seg == "..") {
      // A ".." above the root is ignored.
      if (!segments.empty()) segments.pop_back();
      // A path ending in a dot segment names a directory: "/a/b/.." becomes "/a/".
      trailingSlash = true;
    } else if (seg == ".") {
      trailingSlash = true;
    } else {
      segments.push_back(seg);
    }
    pos = end + 1;
  }
  std::string out;
  for (const std::string_view seg : segments) {
    out.push_back('/');
    out.append(seg);
  }
  if (trailingSlash || out.empty()) out.push_back('/');
  return out;
}

// The host alone, for comparing sites: "user@Host:80" gives "host". Empty when the URL does not
// parse.
std::string hostOf(std::string_view url) {
  UrlParts parts;
  if (!parseAbsolute(url, parts)) return {};
  std::string_view host = parts.authority;
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  if (!host.empty() && host.front() == '[') {
    // An IPv6 address has colons of its own, so the cut is at the bracket: "[::1]:80" gives
    // "[::1]".
    host = host.substr(0, host.find(']') + 1);
  } else if (const size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  return lowerAscii(host);
}

}  // namespace

bool isFollowedRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Turns a Location value into an absolute URL without a fragment, relative to the URL that was
// just requested. An empty result means it cannot be followed, for instance because its scheme is
// neither http nor https.
std::string resolveRedirectUrl(std::string_view base, std::string_view location) {
  UrlParts b;
  if (!parseAbsolute(base, b)) return {};
  if (const size_t hash = location.find('#'); hash != std::string_view::npos) {
    location = location.substr(0, hash);
  }
  // A reference with a scheme of its own.
  const size_t firstDelim = location.find_first_of(":/?");
  if (firstDelim != std::string_view::npos && location[firstDelim] == ':') {
    UrlParts abs;
    if (!parseAbsolute(location, abs)) return {};
    return abs.scheme + "://" + abs.authority + removeDotSegments(abs.path) + abs.query;
  }
  if (location.substr(0, 2) == "//") {
    // "//host/x" takes over only the base's scheme. With that in front it has a scheme of its own,
    // so the second call does not come back here.
    return resolveRedirectUrl(base, b.scheme + ":" + std::string(location));
  }
  std::string path;
  std::string query;
  const size_t q = location.find('?');
  const std::string_view locPath = location.substr(0, q);
  if (q != std::string_view::npos) query = std::string(location.substr(q));
  // With base "/a?x", an empty reference keeps "/a?x", while "?y" gives "/a?y".
  if (locPath.empty()) {
    path = b.path;
    if (q == std::string_view::npos) query = b.query;
  } else if (locPath.front() == '/') {
    path = std::string(locPath);
  } else {
    // Replaces what follows the base's last slash: "/a/b" with "c" gives "/a/c".
    const size_t lastSlash = b.path.rfind('/');
    path = (lastSlash == std::string::npos ? std::string("/") : b.path.substr(0, lastSlash + 1)) +
           std::string(locPath);
  }
  if (path.empty()) path = "/";
  return b.scheme + "://" + b.authority + removeDotSegments(path) + query;
}

// Builds the request for the next hop in next, which is left untouched when the result is false.
bool followRedirect(const HttpRequest& original, const HttpRequest& current, int status,
                    std::string_view location, HttpRequest& next) {
  if (!isFollowedRedirect(status)) return false;
  std::string url = resolveRedirectUrl(current.url, location);
  if (url.empty()) return false;
  next = current;
  next.url = std::move(url);
  // 301, 302 and 303 turn a POST into a GET without a body, so the header describing the body goes
  // too. 307 and 308 repeat the method and body unchanged.
  if (status <= 303 && current.method != "GET" && current.method != "HEAD") {
    next.method = "GET";
    next.hasBody = false;
    next.body.clear();
    std::erase_if(next.headers,
                  [](const auto& h) { return lowerAscii(h.first) == "content-type"; });
  }
  // Compared with the caller's first URL, not the previous hop. Since next is copied from current,
  // an Authorization header dropped once stays away, even if a later hop leads back to the first
  // host.
  const std::string from = hostOf(original.url);
  const std::string to = hostOf(next.url);
  // Subdomains of the first host count as the same site. The dot check keeps "badexample.com" from
  // passing as part of "example.com".
  const bool sameSite = to == from || (to.size() > from.size() && to.ends_with(from) &&
                                       to[to.size() - from.size() - 1] == '.');
  if (!sameSite) {
    std::erase_if(next.headers,
                  [](const auto& h) { return lowerAscii(h.first) == "authorization"; });
  }
  return true;
}

HttpOutcome HttpTransport::send(const HttpRequest& request) const {
  if (std::string bad = checkHttpRequest(request); !bad.empty()) {
    HttpOutcome out;
    out.stage = HttpFailureStage::Build;
    out.failure = std::move(bad);
    return out;
  }
  // One deadline for the whole chain: each exchange gets the same end time, so redirects do not
  // extend the wait.
  const auto deadline = std::chrono::steady_clock::now() + options_.deadline;
  HttpRequest current = request;
  for (int redirects = 0;; ++redirects) {
    std::string location;
    HttpOutcome out = exchange(current, deadline, location);
    // A failure, a final reply and a redirect without a location all go back to the caller as they
    // are.
    if (!out.ok || !isFollowedRedirect(out.response.status) || location.empty()) return out;
    HttpRequest next;
    std::string bad;
    // Tested after the exchange, so kMaxHttpRedirects redirects are followed and the next one
    // fails, making at most kMaxHttpRedirects + 1 exchanges.
    if (redirects == kMaxHttpRedirects) {
      bad = "stopped after " + std::to_string(kMaxHttpRedirects) + " redirects";
    } else if (!followRedirect(request, current, out.response.status, location, next)) {
      bad = "cannot follow the redirect to \"" + location + "\"";
    } else {
      // The new URL comes from the server's reply, so it has to pass the same checks as the
      // caller's.
      bad = checkHttpRequest(next);
    }
    if (!bad.empty()) {
      HttpOutcome failed;
      failed.stage = HttpFailureStage::NoReply;
      failed.failure = std::move(bad);
      return failed;
    }
    current = std::move(next);
  }
}

}  // namespace pinmark
