// The HTTP layer on its own: requests under way when the server is told to stop are finished
// and answered, new ones are refused afterwards; one access-log line per request, without the
// query string or any header; bodies without a declared length are empty.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "server/http/http_server.h"

namespace pinmark::server {
namespace {

HttpServerOptions loopback() {
  HttpServerOptions o;
  o.host = "127.0.0.1";
  o.port = 0;
  o.threads = 4;
  o.accessLog = false;
  return o;
}

TEST(HttpServer, StoppingFinishesTheRequestsUnderWayAndThenRefusesNewOnes) {
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, release = false;
  HttpServer server(loopback(), [&](const Request& r) {
    if (!r.segments.empty() && r.segments[0] == "slow") {
      std::unique_lock<std::mutex> lock(m);
      entered = true;
      cv.notify_all();
      cv.wait(lock, [&] { return release; });
    }
    return jsonReply(200, R"({"done":true})");
  });
  ASSERT_TRUE(server.bind().ok());
  server.start();
  const int port = server.port();

  int status = 0;
  std::string body;
  std::thread client([&] {
    httplib::Client c("127.0.0.1", port);
    if (auto r = c.Get("/slow")) {
      status = r->status;
      body = r->body;
    }
  });
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return entered; });
  }
  std::thread stopper([&] { server.stopAndWait(); });
  // New connections are refused once the listening socket is closed; the stopper closes it
  // before it waits for the worker threads, which are still busy with /slow.
  httplib::Client late("127.0.0.1", port);
  late.set_connection_timeout(2, 0);
  bool refused = false;
  for (int i = 0; i < 1000 && !refused; ++i) {
    auto r = late.Get("/fast");
    refused = !r;
  }
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  client.join();
  stopper.join();
  EXPECT_TRUE(refused);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, R"({"done":true})");
}

TEST(HttpServer, LogsOneLinePerRequestWithoutQueriesOrHeaders) {
  std::mutex m;
  std::vector<std::string> lines;
  setLogSink([&](std::string_view line) {
    std::lock_guard<std::mutex> lock(m);
    lines.emplace_back(line);
  });
  HttpServerOptions o = loopback();
  o.accessLog = true;
  {
    HttpServer server(o, [](const Request& r) {
      return r.segments.size() == 1 ? jsonReply(200, "{}") : errorReply(404, "none");
    });
    ASSERT_TRUE(server.bind().ok());
    server.start();
    httplib::Client c("127.0.0.1", server.port());
    ASSERT_TRUE(
        c.Get("/one?session_id=SECRET-SESSION", {{"Authorization", "Bearer SECRET-TOKEN"}}));
    ASSERT_TRUE(c.Post("/two/three", "{\"password\":\"SECRET-PASSWORD\"}", "application/json"));
    server.stopAndWait();
  }
  setLogSink(nullptr);
  // A line is written once its reply has gone out, so two requests may log in either order.
  ASSERT_EQ(lines.size(), 2u);
  const auto logged = [&](std::string_view text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(logged("127.0.0.1 \"GET /one\" 200 2 ")) << lines[0] << lines[1];
  EXPECT_TRUE(logged("127.0.0.1 \"POST /two/three\" 404 ")) << lines[0] << lines[1];
  for (const std::string& line : lines)
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST(HttpServer, RequestsWithoutADeclaredBodyHaveNoneAndAreAnsweredAtOnce) {
  std::string seenBody = "unset";
  HttpServer server(loopback(), [&](const Request& r) {
    seenBody = r.body;
    return jsonReply(200, "{}");
  });
  ASSERT_TRUE(server.bind().ok());
  server.start();
  // A DELETE without Content-Length: the server must not wait for a body until the client
  // gives up.
  httplib::Client c("127.0.0.1", server.port());
  c.set_read_timeout(30, 0);
  auto r = c.Delete("/thing");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(seenBody, "");
  server.stopAndWait();
}

TEST(RequestTargets, SegmentsAndQueryPairsAreDecoded) {
  std::vector<std::string> segments;
  std::vector<std::pair<std::string, std::string>> query;
  ASSERT_TRUE(parseTarget("/api/crosshairs/KV%2FAB//x/?q=a+b%26c&flag&=v", segments, query));
  EXPECT_EQ(segments, (std::vector<std::string>{"api", "crosshairs", "KV/AB", "x"}));
  ASSERT_EQ(query.size(), 3u);
  EXPECT_EQ(query[0], (std::pair<std::string, std::string>{"q", "a b&c"}));
  EXPECT_EQ(query[1], (std::pair<std::string, std::string>{"flag", ""}));
  EXPECT_EQ(query[2], (std::pair<std::string, std::string>{"", "v"}));
  EXPECT_FALSE(parseTarget("/a%2", segments, query));
  EXPECT_FALSE(parseTarget("/a?b=%G0", segments, query));
  EXPECT_FALSE(parseTarget("relative", segments, query));
  // NUL and invalid UTF-8 never reach a store, in the path or the query.
  EXPECT_TRUE(parseTarget("/KV-%C3%A9?q=%E2%9C%93", segments, query));
  for (const char* bad :
       {"/KV-ABCDEF%00x", "/a?q=KV%00x", "/a%FF", "/a?q=%C3", "/a?%ED%A0%80=1", "/a?q=%C0%AF"}) {
    EXPECT_FALSE(parseTarget(bad, segments, query)) << bad;
  }
}

}  // namespace
}  // namespace pinmark::server
