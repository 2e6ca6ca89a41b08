// Attempt limits with a hand-moved clock: the burst, the exact wait, recovery, separate
// addresses, the bounded table that evicts and reports, the wording of waits, and the limits
// on sign-in (per address and per account) and registration as the program meets them (429
// with the wait in the text).
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "server/auth/rate_limiter.h"
#include "server/http/client_address.h"
#include "service_fixture.h"

namespace pinmark::server {
namespace {

// Checks attempt limiting from the bare limiter up to the replies of a running service. take()
// answers 0 for an accepted attempt and otherwise the milliseconds to wait; describeWait() words
// such a wait, and clientAddress() and rateLimitKey() settle which address an attempt counts
// under. The service fixtures then set small limits and send sign-ins and registrations. There a
// 401 shows that an attempt passed the limiter and failed on its credentials, a 429 that the
// limiter stopped it. Waits can be compared exactly because the tests move the clock themselves.
TEST(RateLimiter, AllowsTheBurstThenOneAttemptPerInterval) {
  ManualWallClock clock(1000);
  RateLimiter limiter({3, 10'000}, clock);
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_EQ(limiter.take("a"), 10'000);
  EXPECT_EQ(limiter.take("b"), 0);  // other addresses are counted apart
  clock.advance(4'000);
  EXPECT_EQ(limiter.take("a"), 6'000);  // refused attempts do not lengthen the wait
  clock.advance(6'000);
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_EQ(limiter.take("a"), 10'000);
  // Four attempts accepted since 1,000, at 10,000 ms each, are paid off at 41,000, which is
  // exactly the time after this step.
  clock.advance(30'000);  // a long pause gives the whole burst back, not more
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_GT(limiter.take("a"), 0);
}

TEST(RateLimiter, AFullTableForgetsTheSoonestEndingWaitsAndServesNewcomers) {
  ManualWallClock clock(0);
  std::vector<std::string> logged;
  setLogSink([&logged](std::string_view line) { logged.emplace_back(line); });
  // With a burst of 1 each accepted key waits 1,000 ms, and the table has room for three keys.
  RateLimiter limiter({1, 1'000}, clock, 3, "test limits");
  EXPECT_EQ(limiter.take("a"), 0);  // waits until 1000
  clock.advance(100);
  EXPECT_EQ(limiter.take("b"), 0);  // until 1100
  clock.advance(100);
  EXPECT_EQ(limiter.take("c"), 0);  // until 1200
  EXPECT_EQ(limiter.take("d"), 0);  // full of waiting keys: a, whose wait ends soonest, goes
  EXPECT_EQ(limiter.tracked(), 3u);
  // b may try again at 1,100 and the clock reads 200, so 900 remain.
  EXPECT_EQ(limiter.take("b"), 900);  // the others are still limited
  EXPECT_EQ(limiter.take("c"), 1000);
  EXPECT_EQ(limiter.take("d"), 1000);
  // The table is full again with b until 1,100 and c and d until 1,200, so b ends soonest.
  EXPECT_EQ(limiter.take("e"), 0);  // b goes
  EXPECT_EQ(limiter.take("c"), 1000);
  ASSERT_EQ(logged.size(), 1u);  // one report per interval, however many evictions
  EXPECT_NE(logged[0].find("test limits: table full (3 entries)"), std::string::npos) << logged[0];
  // Lets the reporting interval pass as well, so that the next eviction can be logged.
  clock.advance(RateLimiter::kFullLogIntervalMillis);
  // Every wait is over: the keys are forgotten without evictions and the table has room.
  EXPECT_EQ(limiter.take("f"), 0);
  EXPECT_EQ(limiter.tracked(), 1u);
  EXPECT_EQ(logged.size(), 1u);
  // f, g and h fill the three places and i forces an eviction; with the one made for e, not yet
  // reported, that gives the 2 in the second report.
  for (const char* key : {"g", "h", "i"})
    EXPECT_EQ(limiter.take(key), 0);  // the next report counts e's eviction too
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[1].find("(2 since the last report)"), std::string::npos) << logged[1];
  setLogSink({});
}

TEST(RateLimiter, ForgetGivesTheWholeBurstBack) {
  ManualWallClock clock(0);
  RateLimiter limiter({2, 1'000}, clock);
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_GT(limiter.take("a"), 0);
  limiter.forget("a");
  limiter.forget("unknown");
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_GT(limiter.take("a"), 0);
}

TEST(RateLimiter, WaitsAreWordedInTheLargestSensibleUnit) {
  EXPECT_EQ(describeWait(1), "Please try again in 1 second.");
  // Seconds round up, so the text never names a time that is too early.
  EXPECT_EQ(describeWait(1'001), "Please try again in 2 seconds.");
  EXPECT_EQ(describeWait(89'000), "Please try again in 89 seconds.");
  // Minutes take over at 90 s and round up too: 1.5 becomes 2.
  EXPECT_EQ(describeWait(90'000), "Please try again in 2 minutes.");
  EXPECT_EQ(describeWait(600'000), "Please try again in 10 minutes.");
  EXPECT_EQ(describeWait(3 * 3600'000), "Please try again in 3 hours.");
}

TEST(ClientAddresses, ForwardedAddressesCountOnlyBehindTrustedProxies) {
  const std::vector<std::string> proxies = {"10.0.0.1", "10.0.0.2"};
  EXPECT_EQ(clientAddress("203.0.113.9", "1.2.3.4", proxies), "203.0.113.9");
  EXPECT_EQ(clientAddress("10.0.0.1", "1.2.3.4", proxies), "1.2.3.4");
  EXPECT_EQ(clientAddress("10.0.0.1", "6.6.6.6, 1.2.3.4, 10.0.0.2", proxies), "1.2.3.4");
  EXPECT_EQ(clientAddress("10.0.0.1", "", proxies), "10.0.0.1");
  // IPv6 addresses share a key per /64, since one host can often use many addresses in its prefix.
  // A mapped IPv4 address counts as the plain one.
  EXPECT_EQ(rateLimitKey("2001:db8:1:2:aaaa::1"), "2001:db8:1:2::/64");
  EXPECT_EQ(rateLimitKey("2001:db8:1:2:bbbb::7"), "2001:db8:1:2::/64");
  EXPECT_EQ(rateLimitKey("::ffff:192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(rateLimitKey("192.0.2.7"), "192.0.2.7");
}

class RateLimitedService : public testing::ServiceTest {
 protected:
  void configure() override {
    options_.signInLimit = {3, 60'000};
    options_.registrationLimit = {2, 600'000};
  }
};

TEST_P(RateLimitedService, SignInIsLimitedPerAddressAndTheTextSaysWhenToTryAgain) {
  auto ann = signUp("ann");  // registrations have their own limit
  auto client = makeClientFor();
  EXPECT_EQ(client->login("ann", "bad password").error(), "Wrong user name, e-mail or password.");
  EXPECT_EQ(client->login("ann", "bad password").error(), "Wrong user name, e-mail or password.");
  // A successful sign-in uses up the third attempt and does not reset the address limit, so even
  // the right password is refused next.
  EXPECT_TRUE(client->login("ann", "password-ann").ok());
  const std::string limited =
      "Too many sign-in attempts from your network. Please try again in 60 seconds.";
  EXPECT_EQ(client->login("ann", "password-ann").error(), limited);

  // A forwarded address from a peer that is not a trusted proxy changes nothing.
  httplib::Client raw("127.0.0.1", http_->port());
  auto r = raw.Post("/api/auth/login", {{"X-Forwarded-For", "198.51.100.1"}},
                    R"({"identifier":"ann","password":"password-ann"})", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 429);
  EXPECT_EQ(r->get_header_value("Retry-After"), "60");

  clock_.advance(59'000);
  EXPECT_EQ(client->login("ann", "password-ann").error(),
            "Too many sign-in attempts from your network. Please try again in 1 second.");
  clock_.advance(1'000);
  EXPECT_TRUE(client->login("ann", "password-ann").ok());
}

TEST_P(RateLimitedService, RegistrationIsLimitedPerAddress) {
  // signUp() registers from the same loopback address, so these two calls spend the burst of 2.
  signUp("one");
  signUp("two");
  auto client = makeClientFor();
  EXPECT_EQ(client->registerAccount("three", "three@example.org", "long enough").error(),
            "Too many new accounts from your network. Please try again in 10 minutes.");
  clock_.advance(600'000);
  EXPECT_TRUE(client->registerAccount("three", "three@example.org", "long enough").ok());
}

INSTANTIATE_TEST_SUITE_P(Backends, RateLimitedService, ::testing::Values(testing::Backend::Sqlite),
                         testing::backendName);

class ProxiedService : public testing::ServiceTest {
 protected:
  void configure() override {
    // One attempt per address; as the loopback peer is trusted below, X-Forwarded-For decides
    // which address that is.
    options_.signInLimit = {1, 60'000};
    httpOptions_.trustedProxies = {"127.0.0.1"};
  }
};

TEST_P(ProxiedService, BehindATrustedProxyEachForwardedClientHasItsOwnLimit) {
  httplib::Client raw("127.0.0.1", http_->port());
  auto attempt = [&raw](const char* client) {
    auto r = raw.Post("/api/auth/login", {{"X-Forwarded-For", client}},
                      R"({"identifier":"nobody","password":"whatever1"})", "application/json");
    // 0 stands for no reply at all and matches no expected status.
    return r ? r->status : 0;
  };
  EXPECT_EQ(attempt("198.51.100.1"), 401);
  EXPECT_EQ(attempt("198.51.100.1"), 429);
  EXPECT_EQ(attempt("198.51.100.2"), 401);
}

class AccountLimitedService : public testing::ServiceTest {
 protected:
  void configure() override {
    // 100 attempts per address keep this limit out of the way, so a 429 here comes from the
    // account limit of 2.
    options_.signInLimit = {100, 1'000};
    options_.signInIdentifierLimit = {2, 60'000};
    httpOptions_.trustedProxies = {"127.0.0.1"};
  }
  // Signs in as a client at the address in from and keeps the reply's body in lastBody_, empty if
  // none came. The identifier and password go into the JSON unescaped, so they must hold no quotes
  // or backslashes.
  int attempt(const char* from, const char* identifier, const char* password) {
    httplib::Client raw("127.0.0.1", http_->port());
    auto r = raw.Post(
        "/api/auth/login", {{"X-Forwarded-For", from}},
        std::string(R"({"identifier":")") + identifier + R"(","password":")" + password + "\"}",
        "application/json");
    lastBody_ = r ? r->body : "";
    return r ? r->status : 0;
  }
  std::string lastBody_;
};

TEST_P(AccountLimitedService, SignInIsLimitedPerAccountFromAnyAddressAndASuccessStartsAfresh) {
  signUp("ann");
  EXPECT_EQ(attempt("198.51.100.1", "ann", "wrong one"), 401);
  EXPECT_EQ(attempt("198.51.100.2", "ANN", "wrong two"), 401);  // names are case-blind
  // The right password from a fresh address is still refused: both attempts for the account are
  // spent, whichever addresses they came from.
  EXPECT_EQ(attempt("198.51.100.3", "ann", "password-ann"), 429);
  EXPECT_NE(lastBody_.find("Too many sign-in attempts for this account. Please try again in 60 "
                           "seconds."),
            std::string::npos)
      << lastBody_;
  EXPECT_EQ(attempt("198.51.100.3", "nobody", "password-x"), 401);  // other names are apart
  clock_.advance(60'000);
  // 60 s gave back one attempt and this takes it. If success did not clear the count, the wrong
  // password that follows would get 429, not 401.
  EXPECT_EQ(attempt("198.51.100.3", "ann", "password-ann"), 200);
  // The success gave the whole burst back.
  EXPECT_EQ(attempt("198.51.100.4", "ann", "wrong three"), 401);
  EXPECT_EQ(attempt("198.51.100.5", "ann", "password-ann"), 200);
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountLimitedService,
                         ::testing::Values(testing::Backend::Sqlite), testing::backendName);

INSTANTIATE_TEST_SUITE_P(Backends, ProxiedService, ::testing::Values(testing::Backend::Sqlite),
                         testing::backendName);

}  // namespace
}  // namespace pinmark::server
