// What the client sends: method, path, query, body bytes and headers of every operation, the
// base address rules, and the token under concurrent requests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "api/client.h"
#include "fake_http_server.h"
#include "test_env.h"

namespace pinmark {
namespace {

using testing_support::FakeHttpServer;
using testing_support::RecordedRequest;

// The default settings in their wire form: every member, in field order, compact.
constexpr std::string_view kDefaultConfigWire =
    R"({"size":40,"customLines":true,"thickness":2,"innerShow":true,"innerOpacity":1,)"
    R"("innerThickness":2,"innerOffset":4,"innerHorizLength":10,"innerVertLength":10,)"
    R"("innerLengthLinked":true,"outerShow":false,"outerOpacity":0.35,"outerThickness":2,)"
    R"("outerOffset":10,"outerHorizLength":2,"outerVertLength":2,"outerLengthLinked":true,)"
    R"("centerDot":false,"dotSize":2,"outline":true,"outlineThickness":1,"outlineOpacity":1,)"
    R"("enableHue":false,"hue":0,"color":"#00b4ff","opacity":1,"rotation":0,)"
    R"("crosshair":"Simple.png","offsetX":0,"offsetY":0})";

// Starts a JSON object with the default config as its first member and leaves it open. The
// caller's text must bring its own leading comma and the closing brace, so passing `,"name":"N"}`
// completes the body.
std::string withConfig(std::string_view rest) {
  return R"({"config":)" + std::string(kDefaultConfigWire) + std::string(rest);
}

// Pairs one client call with the exact request it has to produce. The name becomes part of the
// test's name, so it must be unique and use just letters, digits and underscores, or GoogleTest
// rejects it.
struct RequestCase {
  const char* name;
  std::function<void(Client&)> call;
  const char* method;
  // Path and query in their escaped form, compared as one string, so the order of query members
  // counts too.
  std::string target;
  std::optional<std::string> body;  // absent: no body at all
};

std::vector<RequestCase> requestCases() {
  // Captured by value in the lambdas below, because they run long after this function has returned
  // and a reference would dangle.
  const CrosshairConfig def = defaultConfig();
  // For browse, a game of "all" or "" adds no member, and neither does an empty sort, page 1 or a
  // query that is blank after trimming, while limit=24 stays in each case. Thus " dot\t" is sent
  // as q=dot and "   " leaves q out. Passwords keep their outer spaces, unlike identifiers, names
  // and emails.
  return {
      {"BrowseAllEmpty", [](Client& c) { (void)c.browse("", "all", ""); }, "GET",
       "/api/crosshairs?limit=24", std::nullopt},
      {"BrowseSorted", [](Client& c) { (void)c.browse(" dot\t", "all", "popular"); }, "GET",
       "/api/crosshairs?limit=24&q=dot&sort=popular", std::nullopt},
      {"BrowseBlankQueryWithGame", [](Client& c) { (void)c.browse("   ", "valorant", "newest"); },
       "GET", "/api/crosshairs?game=valorant&limit=24&sort=newest", std::nullopt},
      {"BrowseQueryEscaped", [](Client& c) { (void)c.browse("a b&c", "", ""); }, "GET",
       "/api/crosshairs?limit=24&q=a+b%26c", std::nullopt},
      {"BrowseUnicodeQuery", [](Client& c) { (void)c.browse("\xC3\xA9=+", "cs2", ""); }, "GET",
       "/api/crosshairs?game=cs2&limit=24&q=%C3%A9%3D%2B", std::nullopt},
      {"BrowseLaterPage", [](Client& c) { (void)c.browse("dot", "apex", "newest", 3); }, "GET",
       "/api/crosshairs?game=apex&limit=24&page=3&q=dot&sort=newest", std::nullopt},
      {"BrowseFirstPageHasNoPageMember", [](Client& c) { (void)c.browse("", "", "", 1); }, "GET",
       "/api/crosshairs?limit=24", std::nullopt},
      {"GetMyCrosshairs", [](Client& c) { (void)c.getMyCrosshairs(); }, "GET", "/api/me/crosshairs",
       std::nullopt},
      {"GetMyCloudPresets", [](Client& c) { (void)c.getMyCloudPresets(); }, "GET",
       "/api/me/crosshairs?include_private=1", std::nullopt},
      {"SavePrivatePreset", [def](Client& c) { (void)c.savePrivatePreset("Mine <1>", def); },
       "POST", "/api/crosshairs",
       withConfig(R"(,"description":"","game_tag":"general","is_public":false,)"
                  R"("name":"Mine \u003c1\u003e"})")},
      {"UpdateCrosshair", [def](Client& c) { (void)c.updateCrosshair(42, "A&B", def); }, "PUT",
       "/api/crosshairs/42", withConfig(R"(,"name":"A\u0026B"})")},
      {"DeleteCrosshair", [](Client& c) { (void)c.deleteCrosshair(7); }, "DELETE",
       "/api/crosshairs/7", std::nullopt},
      {"GetByCodeTrimmedKeepsCase", [](Client& c) { (void)c.getByCode("  kv-ab12 "); }, "GET",
       "/api/crosshairs/kv-ab12", std::nullopt},
      {"GetByCodeOneSegment", [](Client& c) { (void)c.getByCode("KV-A/B?c d;e"); }, "GET",
       "/api/crosshairs/KV-A%2FB%3Fc%20d%3Be", std::nullopt},
      {"IncrementImport", [](Client& c) { (void)c.incrementImport(9); }, "POST",
       "/api/crosshairs/9/import", std::nullopt},
      {"ToggleLike", [](Client& c) { (void)c.toggleLike(9); }, "POST", "/api/crosshairs/9/like",
       std::nullopt},
      {"Share", [def](Client& c) { (void)c.share("N", "d>e", "cs2", true, def); }, "POST",
       "/api/crosshairs",
       withConfig(R"(,"description":"d\u003ee","game_tag":"cs2","is_public":true,"name":"N"})")},
      {"LoginTrimsIdentifierOnly", [](Client& c) { (void)c.login(" bob ", " pw "); }, "POST",
       "/api/auth/login", std::string(R"({"identifier":"bob","password":" pw "})")},
      {"RegisterTrimsNameAndEmail",
       [](Client& c) { (void)c.registerAccount(" bob ", " b@x.io ", " pw"); }, "POST",
       "/api/auth/register",
       std::string(R"({"email":"b@x.io","password":" pw","username":"bob"})")},
      {"GoogleStart", [](Client& c) { (void)c.googleStart(); }, "GET", "/api/auth/google/start",
       std::nullopt},
      {"Me", [](Client& c) { (void)c.me(); }, "GET", "/api/auth/me", std::nullopt},
      {"GoogleCheckEscapesSession", [](Client& c) { (void)c.googleCheck("a+b=c d"); }, "GET",
       "/api/auth/google/check?session_id=a%2Bb%3Dc+d", std::nullopt},
  };
}

class RequestShape : public ::testing::TestWithParam<RequestCase> {};

// Runs the case twice, without and with a token. The cases discard the call's result, so the
// verdict rests on what the server recorded.
TEST_P(RequestShape, MethodPathBodyAndHeaders) {
  const RequestCase& rc = GetParam();
  for (const std::string token : {"", "tok-123"}) {
    SCOPED_TRACE(token.empty() ? "signed out" : "signed in");
    // Created anew in each pass, so the signed-out request is not on record when the signed-in one
    // is checked.
    FakeHttpServer server;
    auto client = makeClient(server.baseURL(), token);
    rc.call(*client);
    const RecordedRequest req = server.onlyRequest();
    EXPECT_EQ(req.method, rc.method);
    EXPECT_EQ(req.target, rc.target);
    EXPECT_EQ(req.header("Accept"), "application/json");
    // The presence of a body, not the method, decides about Content-Type: IncrementImport and
    // ToggleLike are POSTs without a body and must not send the header.
    if (rc.body) {
      EXPECT_EQ(req.body, *rc.body);
      EXPECT_EQ(req.header("Content-Type"), "application/json");
    } else {
      EXPECT_EQ(req.body, "");
      // Comparing with nullopt demands that the header is absent; a header with an empty value
      // would fail here.
      EXPECT_EQ(req.header("Content-Type"), std::nullopt);
    }
    if (token.empty()) {
      EXPECT_EQ(req.header("Authorization"), std::nullopt);
    } else {
      EXPECT_EQ(req.header("Authorization"), "Bearer " + token);
    }
  }
}

// The list is built before the tests run, so requestCases must not depend on anything a test sets
// up.
INSTANTIATE_TEST_SUITE_P(EveryOperation, RequestShape, ::testing::ValuesIn(requestCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// JSON has no form for NaN, so both operations that put a config in their body must return an
// error. The empty record shows that nothing was sent, not even a partial body.
TEST(RequestShape, BodyFailsBeforeSendingWhenARealIsNotFinite) {
  FakeHttpServer server;
  auto client = makeClient(server.baseURL(), "");
  CrosshairConfig cfg = defaultConfig();
  cfg.rotation = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(client->share("n", "", "general", true, cfg).ok());
  EXPECT_FALSE(client->updateCrosshair(1, "n", cfg).ok());
  EXPECT_TRUE(server.requests().empty());
}

// ---- Base address ---------------------------------------------------------------------------

using testing_support::setEnv;

TEST(BaseAddress, ArgumentThenEnvironmentThenLoopbackDefault) {
  struct Case {
    const char* arg;
    const char* env;  // null: unset
    const char* want;
  } cases[] = {
      {"", nullptr, "http://127.0.0.1:8080"},
      {"", "", "http://127.0.0.1:8080"},
      {"", "https://svc.example:9/", "https://svc.example:9"},
      {"http://arg.example//", "https://svc.example", "http://arg.example"},
      {"http://arg.example/base///", nullptr, "http://arg.example/base"},
  };
  for (const Case& c : cases) {
    // Set or cleared for each row before the client is made, so no row sees the value of the row
    // before it.
    setEnv("CROSSHAIR_API_URL", c.env);
    EXPECT_EQ(makeClient(c.arg, "")->baseUrl(), c.want) << c.arg << " / " << (c.env ? c.env : "-");
  }
  // The environment belongs to the whole process; a value left here would reach later tests that
  // make a client with an empty address.
  setEnv("CROSSHAIR_API_URL", nullptr);
}

// Plain joining would give "///api/auth/me" after the port. The base has to lose its slashes
// first, since the path brings its own.
TEST(BaseAddress, TrailingSlashesJoinThePathWithOne) {
  FakeHttpServer server;
  auto client = makeClient(server.baseURL() + "//", "");
  ASSERT_TRUE(client->me().ok());
  EXPECT_EQ(server.onlyRequest().target, "/api/auth/me");
}

TEST(BaseAddress, DefaultsFixedForEveryClient) {
  auto client = makeClient("", "");
  EXPECT_EQ(client->http().options().deadline, std::chrono::milliseconds(6000));
  // 8 << 20 is 8,388,608 bytes, that is 8 MiB.
  EXPECT_EQ(client->http().options().bodyLimit, size_t{8} << 20);
  EXPECT_EQ(client->token(), "");
}

// ---- Token under concurrency ----------------------------------------------------------------

TEST(TokenLock, EveryRequestCarriesOneWholeToken) {
  FakeHttpServer server;
  // The two tokens differ in letter and in length, so a value read halfway through a swap would
  // show as mixed letters or a wrong length. At these sizes the characters live on the heap, where
  // an unguarded copy could also read freed memory.
  const std::string tokenA(2000, 'a');
  const std::string tokenB(3000, 'b');
  auto client = makeClient(server.baseURL(), tokenA);
  std::atomic<bool> done{false};
  // Starts with i = 0 and therefore tokenB, so the first swap already changes the client's initial
  // tokenA. It goes on swapping until done is set.
  std::thread swapper([&] {
    for (int i = 0; !done.load(); ++i)
      client->setToken(i % 2 ? tokenA : tokenB);
  });
  // Four threads with ten calls each make the 40 requests counted below.
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&] {
      for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(client->me().ok());
    });
  }
  // The callers are joined while the swapper still runs, so swaps can fall into any of their
  // calls.
  for (std::thread& t : callers)
    t.join();
  // Has to come before the swapper's join, which would otherwise wait forever. The flag is atomic
  // because two threads use it.
  done = true;
  swapper.join();
  const std::vector<RecordedRequest> all = server.requests();
  ASSERT_EQ(all.size(), 40u);
  for (const RecordedRequest& r : all) {
    const std::optional<std::string> auth = r.header("Authorization");
    ASSERT_TRUE(auth.has_value());
    // Either token is right, as the timing decides which one is current; what matters is that the
    // header equals one of them in full.
    EXPECT_TRUE(*auth == "Bearer " + tokenA || *auth == "Bearer " + tokenB);
  }
}

}  // namespace
}  // namespace pinmark
