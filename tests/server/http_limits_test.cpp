// The HTTP layer against hostile clients on loopback: each attack in the table gets its 4xx (or
// a closed connection), reaches the handler only as far as it should, and /healthz keeps
// answering; pipelined requests are answered in order; bodies are always consumed so that
// nothing inside one is taken for a request; idle, slow and surplus connections are closed.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "raw_socket.h"
#include "server/http/http_server.h"

namespace pinmark::server {
namespace {

using testing::connectLoopback;
using testing::exchange;
using testing::healthStatus;
using testing::parseResponses;
using testing::RawResponse;

// A server whose handler records the paths it was given and answers with the path.
class HttpLimitsTest : public ::testing::Test {
 protected:
  void start(HttpServerOptions o = options()) {
    server_ = std::make_unique<HttpServer>(o, [this](const Request& r) {
      std::string path;
      for (const std::string& s : r.segments)
        path += "/" + s;
      {
        std::lock_guard<std::mutex> lock(m_);
        if (path != "/healthz") seen_.push_back(r.method + " " + path + " " + r.body);
      }
      return jsonReply(200, "{\"path\":\"" + path + "\"}");
    });
    ASSERT_TRUE(server_->bind().ok());
    server_->start();
  }
  void TearDown() override {
    if (server_) server_->stopAndWait();
  }
  static HttpServerOptions options() {
    HttpServerOptions o;
    o.host = "127.0.0.1";
    o.port = 0;
    o.threads = 2;
    o.accessLog = false;
    o.maxBodyBytes = 1024;
    return o;
  }
  std::vector<std::string> seen() {
    std::lock_guard<std::mutex> lock(m_);
    return seen_;
  }
  int port() const { return server_->port(); }

  std::unique_ptr<HttpServer> server_;
  std::mutex m_;
  std::vector<std::string> seen_;
};

std::string manyHeaders(int n) {
  std::string h;
  for (int i = 0; i < n; ++i)
    h += "X-H" + std::to_string(i) + ": v\r\n";
  return h;
}

TEST_F(HttpLimitsTest, AttacksAreRefusedAndReachNothing) {
  start();
  const std::string smuggled = "GET /smuggled HTTP/1.1\r\nHost: t\r\n\r\n";
  const std::string big(2000, 'b');
  struct Case {
    const char* name;
    std::string bytes;
    int status;  // the only reply expected
  };
  const std::vector<Case> cases = {
      {"huge request line", "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: t\r\n\r\n",
       431},
      {"header bytes over the cap",
       "GET /x HTTP/1.1\r\nHost: t\r\nX-Big: " + std::string(9000, 'h') + "\r\n\r\n", 431},
      {"too many headers", "GET /x HTTP/1.1\r\nHost: t\r\n" + manyHeaders(120) + "\r\n", 431},
      {"repeated Content-Length",
       "POST /x HTTP/1.1\r\nHost: t\r\nContent-Length: 4\r\nContent-Length: 4\r\n\r\nbody" +
           smuggled,
       400},
      {"conflicting Content-Length",
       "POST /x HTTP/1.1\r\nHost: t\r\nContent-Length: 4\r\nContent-Length: 40\r\n\r\nbody" +
           smuggled,
       400},
      {"listed Content-Length",
       "POST /x HTTP/1.1\r\nHost: t\r\nContent-Length: 4, 4\r\n\r\nbody" + smuggled, 400},
      {"Content-Length and chunked",
       "POST /x HTTP/1.1\r\nHost: t\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n"
       "0\r\n\r\n" +
           smuggled,
       400},
      {"unknown Transfer-Encoding",
       "POST /x HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: gzip\r\n\r\n" + smuggled, 400},
      {"escaped Transfer-Encoding is not decoded",
       "POST /x HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked%00\r\n\r\n0\r\n\r\n" + smuggled,
       400},
      {"Transfer-Encoding twice",
       "POST /x HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: "
       "chunked\r\n\r\n0\r\n\r\n" +
           smuggled,
       400},
      {"compressed body",
       "POST /x HTTP/1.1\r\nHost: t\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled,
       415},
      {"declared body over the cap",
       "POST /x HTTP/1.1\r\nHost: t\r\nContent-Length: 5000\r\n\r\n" + smuggled, 413},
      {"chunked body over the cap",
       "POST /x HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n7d0\r\n" + big +
           "\r\n0\r\n\r\n" + smuggled,
       413},
      {"malformed request line", "GET /x HTTP/9.9 extra\r\n\r\n" + smuggled, 400},
      {"bad chunk size",
       "POST /x HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + smuggled, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RawResponse> replies = parseResponses(exchange(port(), c.bytes));
    ASSERT_EQ(replies.size(), 1u);  // nothing after the refusal is read as a request
    EXPECT_EQ(replies[0].status, c.status) << replies[0].body;
    EXPECT_NE(replies[0].headers.find("Connection: close"), std::string::npos);
    EXPECT_NE(replies[0].body.find("\"error\""), std::string::npos);
    EXPECT_EQ(healthStatus(port()), 200);
  }
  EXPECT_TRUE(seen().empty());
}

TEST_F(HttpLimitsTest, BodiesAreReadWhateverTheMethodSoNothingInsideIsARequest) {
  start();
  const std::string inner = "GET /smuggled HTTP/1.1\r\nHost: t\r\n\r\n";
  const std::string bytes =
      "GET /a HTTP/1.1\r\nHost: t\r\nContent-Length: " + std::to_string(inner.size()) + "\r\n\r\n" +
      inner + "DELETE /b HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n" +
      "5\r\nhello\r\n0\r\n\r\n";
  const std::vector<RawResponse> replies = parseResponses(exchange(port(), bytes));
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].body, "{\"path\":\"/a\"}");
  EXPECT_EQ(replies[1].body, "{\"path\":\"/b\"}");
  EXPECT_EQ(seen(), (std::vector<std::string>{"GET /a " + inner, "DELETE /b hello"}));
}

TEST_F(HttpLimitsTest, PipelinedRequestsAreAnsweredInOrderAndRefusalsAfterABodyKeepTheLine) {
  start();
  std::string bytes;
  for (int i = 0; i < 20; ++i)
    bytes += "GET /p" + std::to_string(i) + " HTTP/1.1\r\nHost: t\r\nRange: bytes=0-1,-1\r\n\r\n";
  // Refused after its body was read (a broken address): the connection goes on.
  bytes += "POST /bad%zz HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\n\r\nxy";
  bytes += "PATCH /q HTTP/1.1\r\nHost: t\r\n\r\n";
  bytes += "GET /last HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\nGET /after HTTP/1.1\r\n\r\n";
  const std::vector<RawResponse> replies = parseResponses(exchange(port(), bytes));
  ASSERT_EQ(replies.size(), 23u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(replies[i].status, 200);  // Range is ignored: never 206, never multipart
    EXPECT_EQ(replies[i].body, "{\"path\":\"/p" + std::to_string(i) + "\"}");
  }
  EXPECT_EQ(replies[20].status, 400);
  EXPECT_EQ(replies[21].status, 405);
  EXPECT_EQ(replies[22].body, "{\"path\":\"/last\"}");
  EXPECT_NE(replies[22].headers.find("Connection: close"), std::string::npos);
  EXPECT_EQ(seen().size(), 21u);
}

TEST_F(HttpLimitsTest, HeaderValuesArePassedOnAsSent) {
  std::string seenAuth;
  std::string seenClient;
  HttpServerOptions o = options();
  o.trustedProxies = {"127.0.0.1"};
  server_ = std::make_unique<HttpServer>(o, [&](const Request& r) {
    std::lock_guard<std::mutex> lock(m_);
    seenAuth = r.authorization;
    seenClient = r.clientAddress;
    return jsonReply(200, "{}");
  });
  ASSERT_TRUE(server_->bind().ok());
  server_->start();
  // Every X-Forwarded-For line counts, the last one nearest.
  const auto replies = parseResponses(
      exchange(port(),
               "GET / HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer a%20b\r\nX-Forwarded-For: "
               "6.6.6.6\r\nx-forwarded-for: 203.0.113.7\r\nConnection: close\r\n\r\n"));
  ASSERT_EQ(replies.size(), 1u);
  std::lock_guard<std::mutex> lock(m_);
  EXPECT_EQ(seenAuth, "Bearer a%20b");
  EXPECT_EQ(seenClient, "203.0.113.7");
}

TEST_F(HttpLimitsTest, SlowAndSurplusConnectionsAreClosedWhileOthersAreServed) {
  HttpServerOptions o = options();
  o.readTimeoutSeconds = 1;
  o.keepAliveSeconds = 1;
  o.maxConnectionsPerAddress = 3;
  start(o);
  // A slow client: part of a header, then nothing. Another address meanwhile is served.
  const int slow = connectLoopback(port(), "127.0.0.3");
  ASSERT_GE(slow, 0);
  ASSERT_TRUE(testing::sendAll(slow, "GET /x HTTP/1.1\r\nHost: t\r\nX-A: "));
  // Idle connections from one address up to its limit; the next is closed at once.
  std::vector<int> idle;
  for (int i = 0; i < 3; ++i)
    idle.push_back(connectLoopback(port(), "127.0.0.4"));
  EXPECT_EQ(healthStatus(port()), 200);
  const int surplus = connectLoopback(port(), "127.0.0.4");
  ASSERT_GE(surplus, 0);
  EXPECT_EQ(testing::readToEnd(surplus), "");  // closed without a word
  // The slow and idle ones are closed by their deadlines (the read would time out after 10 s).
  EXPECT_EQ(testing::readToEnd(slow), "");
  for (int fd : idle) {
    EXPECT_EQ(testing::readToEnd(fd), "");
    ::close(fd);
  }
  ::close(slow);
  ::close(surplus);
  EXPECT_EQ(healthStatus(port()), 200);
  EXPECT_TRUE(seen().empty());
}

}  // namespace
}  // namespace pinmark::server
