// Exchanges that go wrong: nothing listening, a server that never answers or stops or stalls
// inside the body, replies over the size limit, redirects, and requests refused before sending.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "api/client.h"
#include "fake_http_server.h"

namespace pinmark {
namespace {

using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

// Deadline for the tests that wait for it: short, but long enough for loopback.
constexpr std::chrono::milliseconds kShortDeadline{400};

// Builds a client without a token whose calls give up after kShortDeadline. Tests that expect
// success use it as well, so their replies must arrive within that time.
std::unique_ptr<Client> shortClient(const std::string& base,
                                    size_t bodyLimit = kDefaultHttpBodyLimit) {
  HttpTransportOptions options;
  options.deadline = kShortDeadline;
  options.bodyLimit = bodyLimit;
  return makeClient(base, "", options);
}

// Sets only the action and the body; the other members keep the defaults of FakeReply. What the
// body means depends on the action: Raw takes the whole wire text, the mid-body actions take the
// start of a JSON document.
FakeReply action(FakeReply::Action a, std::string body = {}) {
  FakeReply r;
  r.action = a;
  r.body = std::move(body);
  return r;
}

TEST(Failures, NothingListeningIsUnreachable) {
  // The port has to be one without a listener, so that connecting fails. The address is kept in
  // base because the error text must repeat it.
  const std::string base = "http://127.0.0.1:" + std::to_string(FakeHttpServer::unusedPort());
  const Result<UserProfile> r = shortClient(base)->me();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "server unreachable (" + base + ")");
}

TEST(Failures, NoAnswerBeforeTheDeadlineIsUnreachable) {
  FakeHttpServer server;
  server.setReply(action(FakeReply::Action::NeverAnswer));
  // The base is given with a trailing slash, yet the expected message names it without one, which
  // pins down that the client trims it.
  const Result<UserProfile> r = shortClient(server.baseURL() + "/")->me();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "server unreachable (" + server.baseURL() + ")");
}

// Once the reply head has arrived, a failure is reported as a read error with its cause and no
// longer as an unreachable server. The stalled case has to wait for the short deadline to run out.
TEST(Failures, BodyCutOffOrStalledIsAReadError) {
  struct Case {
    FakeReply::Action action;
    const char* want;
  } cases[] = {
      {FakeReply::Action::StopMidBody,
       "reading the reply body: the connection ended before the body did"},
      {FakeReply::Action::StallMidBody, "reading the reply body: the request deadline passed"},
  };
  for (const Case& c : cases) {
    FakeHttpServer server;
    // The JSON stops inside a string, so it could not pass for a complete reply even if the
    // transport handed it on.
    server.setReply(action(c.action, R"({"id":1,"username":"a)"));
    const Result<UserProfile> r = shortClient(server.baseURL())->me();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.want);
  }
}

#ifdef _WIN32
// WinHTTP (Wine's at least) ends a cut-off chunked body quietly; the JSON reader then fails on
// what arrived.
constexpr const char* kChunkedCutOffText = "unexpected end of JSON input";
#else
// Here the transport itself notices that the closing zero-length chunk never came, before any JSON
// is read.
constexpr const char* kChunkedCutOffText =
    "reading the reply body: the connection ended before the body did";
#endif

TEST(Failures, RepliesAsTheyComeOffTheWire) {
  struct Case {
    const char* name;
    std::string raw;
    std::string want;  // "" for success with the username "ok"
  };
  // BodyToTheEnd has no length, so closing the connection marks its end. In Chunked the sizes are
  // hexadecimal: 5 covers {"use and 10 covers 16 bytes, the remaining 12 characters and 4 blanks.
  // Joined they give {"username":"ok"}, and the trailing blanks are valid JSON whitespace.
  std::vector<Case> cases = {
      {"NotHttp", "garbage\r\n\r\n", "unreachable"},
      {"NothingAtAll", "", "unreachable"},
      {"BodyToTheEnd", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"username\":\"ok\"}", ""},
      {"Chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
       "5\r\n{\"use\r\n10\r\nrname\":\"ok\"}    \r\n0\r\n\r\n",
       ""},
      {"ChunkedCutOff", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"use\r\n",
       kChunkedCutOffText},
  };
#ifndef _WIN32
  // WinHTTP (Wine's at least) takes a head cut off after a whole line for a complete reply and
  // shows nothing that would tell them apart.
  cases.push_back({"HeadCutOff", "HTTP/1.1 200 OK\r\nContent-Le", "unreachable"});
#endif
  // A new server for each case keeps a connection broken by one raw reply from affecting the next.
  // The word "unreachable" stands for the full message, which needs the server's address and so
  // can't be written in the table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHttpServer server;
    server.setReply(action(FakeReply::Action::Raw, c.raw));
    const Result<UserProfile> r = shortClient(server.baseURL())->me();
    if (c.want.empty()) {
      ASSERT_TRUE(r.ok()) << r.error();
      EXPECT_EQ(r->username, "ok");
    } else if (c.want == "unreachable") {
      EXPECT_EQ(r.error(), "server unreachable (" + server.baseURL() + ")");
    } else {
      EXPECT_EQ(r.error(), c.want);
    }
  }
}

TEST(Failures, RepliesOverTheLimitFail) {
  FakeHttpServer server;
  // 1025 blanks and {} make 1027 bytes, over the limit of 1024. The second reply has 1022 blanks
  // and is exactly 1024 bytes, so the limit itself is still allowed. Leading blanks keep both
  // replies valid JSON, which leaves size as the only difference.
  server.setReply(200, std::string(1025, ' ') + "{}");
  EXPECT_EQ(shortClient(server.baseURL(), 1024)->me().error(), "reply body larger than 1024 bytes");
  server.setReply(200, std::string(1022, ' ') + "{}");
  EXPECT_TRUE(shortClient(server.baseURL(), 1024)->me().ok());

  // A server that never stops sending meets the default limit, not the deadline.
  server.setReply(action(FakeReply::Action::Endless));
  HttpTransportOptions options;
  // The deadline is long so that the default size limit is reached first; with kShortDeadline the
  // call could end with a timeout instead.
  options.deadline = std::chrono::seconds(20);
  EXPECT_EQ(makeClient(server.baseURL(), "", options)->me().error(),
            "reply body larger than 8 MiB");
}

TEST(Failures, RedirectsAreFollowedWithinLimits) {
  FakeHttpServer server;
  // The first path redirects once to a place that answers. Any other path, such as the one
  // deleteCrosshair asks for, is sent back to itself without end.
  server.setHandler([](const RecordedRequest& req) {
    FakeReply r;
    if (req.target == "/api/auth/me") {
      r.status = 302;
      r.headers = {{"Location", "/api/profile"}};
    } else if (req.target == "/api/profile") {
      r.body = R"({"username":"moved"})";
    } else {
      r.status = 307;
      r.headers = {{"Location", req.target}};  // loops for ever
    }
    return r;
  });
  auto client = shortClient(server.baseURL());
  const Result<UserProfile> me = client->me();
  ASSERT_TRUE(me.ok()) << me.error();
  EXPECT_EQ(me->username, "moved");
  // One request for the original address and one for its target, which shows that the redirect was
  // really followed.
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].target, "/api/profile");

  const Status looped = client->deleteCrosshair(1);
  EXPECT_EQ(looped.error(), "server unreachable (" + server.baseURL() + ")");
  // The two requests of the first call, the first request of this one and at most
  // kMaxHttpRedirects more. It is an upper bound because the short deadline may end the loop
  // earlier.
  EXPECT_LE(server.requests().size(), 2u + 1u + kMaxHttpRedirects);
}

TEST(Failures, RedirectsKeepTheTokenOnTheSameHostOnly) {
  FakeHttpServer server;
  // The same port under the name localhost reaches the same server, so it can record the request
  // after the host changes, while the client sees a different host name. The handler refers to
  // this string, which must therefore live as long as requests are served.
  const std::string otherHost = "http://localhost:" + std::to_string(server.port());
  server.setHandler([&otherHost](const RecordedRequest& req) {
    FakeReply r;
    if (req.target == "/api/auth/me") {
      r.status = 302;
      r.headers = {{"Location", "/api/same"}};
    } else if (req.target == "/api/same") {
      r.status = 307;
      r.headers = {{"Location", otherHost + "/api/other"}};
    } else {
      r.body = R"({"username":"elsewhere"})";
    }
    return r;
  });
  HttpTransportOptions options;
  options.deadline = std::chrono::seconds(5);
  auto client = makeClient(server.baseURL(), "secret", options);
  const Result<UserProfile> me = client->me();
  ASSERT_TRUE(me.ok()) << me.error();
  EXPECT_EQ(me->username, "elsewhere");
  const std::vector<RecordedRequest> all = server.requests();
  ASSERT_EQ(all.size(), 3u);
  // The first redirect is a relative path and stays on the host, so the token goes along. The
  // second names another host, and the header has to be absent there, not merely empty.
  EXPECT_EQ(all[1].header("Authorization"), "Bearer secret");
  EXPECT_EQ(all[2].target, "/api/other");
  EXPECT_EQ(all[2].header("Authorization"), std::nullopt);
}

TEST(Failures, RequestsThatCannotBeBuiltAreNotSent) {
  FakeHttpServer server;
  struct Case {
    std::string base;
    std::string token;
    std::string want;
  } cases[] = {
      {"localhost:8080", "",
       "unsupported URL \"localhost:8080/api/auth/me\": the address must begin with http:// or "
       "https://"},
      {"http://:8080", "", "unsupported URL \"http://:8080/api/auth/me\": no host in the address"},
      {server.baseURL() + " x", "", "invalid control character or blank in URL"},
      {server.baseURL(), "abc\r\nX-Injected: 1",
       "invalid header field value for \"Authorization\""},
  };
  for (const Case& c : cases) {
    auto client = makeClient(c.base, c.token);
    EXPECT_EQ(client->me().error(), c.want) << c.base;
  }
  // Checked after the loop, so a single request from any case would fail the test.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace pinmark
