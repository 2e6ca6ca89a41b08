// The redirect rules a transport follows itself: where a Location value leads, which method and
// body go along, and when the bearer token stays behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/http_transport.h"

namespace pinmark {
namespace {

// The fragment is dropped from both the base and the Location value. The scheme is lowered while
// the host keeps its case, and a missing path becomes "/". An empty Location keeps the base's
// query, but "?page=2" replaces it.
TEST(Redirects, LocationResolvesAgainstTheAnsweringAddress) {
  // Relative values replace the last segment, "7": "import" gives /api/crosshairs/import, and
  // "../../up" climbs from /api/crosshairs/ to the root, giving /up.
  const std::string base = "http://svc.example:8080/api/crosshairs/7?x=1#frag";
  struct Case {
    const char* location;
    const char* want;
  } cases[] = {
      {"https://other.example/a?b=c#d", "https://other.example/a?b=c"},
      {"HTTP://Other.example", "http://Other.example/"},
      {"//cdn.example/x", "http://cdn.example/x"},
      {"/api/v2/./me/../profile", "http://svc.example:8080/api/v2/profile"},
      {"import", "http://svc.example:8080/api/crosshairs/import"},
      {"../../up", "http://svc.example:8080/up"},
      {"?page=2", "http://svc.example:8080/api/crosshairs/7?page=2"},
      {"", "http://svc.example:8080/api/crosshairs/7?x=1"},
      {"ftp://files.example/x", ""},
      {"mailto:someone@example", ""},
  };
  for (const Case& c : cases) {
    // An empty result means the address cannot be followed, as for the ftp and mailto rows.
    EXPECT_EQ(resolveRedirectUrl(base, c.location), c.want) << c.location;
  }
}

// After a POST, 301, 302 and 303 turn into a GET without body or Content-Type, while 307 and 308
// repeat method and body. The token is decided separately, by host: it stays for the same host or
// a subdomain.
TEST(Redirects, MethodBodyAndTokenOfTheNextRequest) {
  HttpRequest post;
  post.method = "POST";
  post.url = "http://api.example/api/crosshairs";
  post.headers = {{"Accept", "application/json"},
                  {"Content-Type", "application/json"},
                  {"Authorization", "Bearer t"}};
  post.hasBody = true;
  post.body = "{}";

  struct Case {
    int status;
    const char* location;
    const char* method;
    bool body;
    bool token;
  } cases[] = {
      {302, "/api/x", "GET", false, true},
      {303, "http://eu.api.example/api/x", "GET", false, true},  // subdomain keeps the token
      {307, "/api/x", "POST", true, true},
      {308, "http://evil.example/api/x", "POST", true, false},
      {301, "http://api.example.evil/x", "GET", false, false},
  };
  for (const Case& c : cases) {
    HttpRequest next;
    ASSERT_TRUE(followRedirect(post, post, c.status, c.location, next)) << c.location;
    EXPECT_EQ(next.method, c.method) << c.location;
    EXPECT_EQ(next.hasBody, c.body) << c.location;
    EXPECT_EQ(next.body, c.body ? "{}" : "") << c.location;
    const bool hasToken = std::any_of(next.headers.begin(), next.headers.end(),
                                      [](const auto& h) { return h.first == "Authorization"; });
    const bool hasType = std::any_of(next.headers.begin(), next.headers.end(),
                                     [](const auto& h) { return h.first == "Content-Type"; });
    EXPECT_EQ(hasToken, c.token) << c.location;
    EXPECT_EQ(hasType, c.body) << c.location;
  }
  HttpRequest next;
  // A 304 is no redirect even with a Location, and a 302 to an unsupported scheme is refused as
  // well.
  EXPECT_FALSE(followRedirect(post, post, 304, "/x", next));
  EXPECT_FALSE(followRedirect(post, post, 302, "ftp://x/", next));
}

}  // namespace
}  // namespace pinmark
