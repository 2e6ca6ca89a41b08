// Attempt limits with a hand-moved clock: the burst, the exact wait, recovery, separate
// addresses, the bounded table, the wording of waits, and the limits on sign-in and
// registration as the program meets them (429 with the wait in the text).
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include "server/auth/rate_limiter.h"
#include "server/http/client_address.h"
#include "service_fixture.h"

namespace pinmark::server {
namespace {

TEST(RateLimiter, AllowsTheBurstThenOneAttemptPerInterval) {
  ManualWallClock clock(1000);
  RateLimiter limiter({3, 10'000}, clock);
  EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_EQ(limiter.Take("a"), 10'000);
  EXPECT_EQ(limiter.Take("b"), 0);  // other addresses are counted apart
  clock.Advance(4'000);
  EXPECT_EQ(limiter.Take("a"), 6'000);  // refused attempts do not lengthen the wait
  clock.Advance(6'000);
  EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_EQ(limiter.Take("a"), 10'000);
  clock.Advance(30'000);  // a long pause gives the whole burst back, not more
  EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_GT(limiter.Take("a"), 0);
}

TEST(RateLimiter, AFullTableForgetsFinishedAddressesAndMakesNewOnesWait) {
  ManualWallClock clock(0);
  RateLimiter limiter({1, 1'000}, clock, 2);
  EXPECT_EQ(limiter.Take("a"), 0);
  EXPECT_EQ(limiter.Take("b"), 0);
  EXPECT_EQ(limiter.Take("c"), 1'000);  // full of addresses still waiting
  clock.Advance(1'000);
  EXPECT_EQ(limiter.Take("c"), 0);  // a and b are done and forgotten
  EXPECT_EQ(limiter.Take("d"), 0);
}

TEST(RateLimiter, WaitsAreWordedInTheLargestSensibleUnit) {
  EXPECT_EQ(DescribeWait(1), "Please try again in 1 second.");
  EXPECT_EQ(DescribeWait(1'001), "Please try again in 2 seconds.");
  EXPECT_EQ(DescribeWait(89'000), "Please try again in 89 seconds.");
  EXPECT_EQ(DescribeWait(90'000), "Please try again in 2 minutes.");
  EXPECT_EQ(DescribeWait(600'000), "Please try again in 10 minutes.");
  EXPECT_EQ(DescribeWait(3 * 3600'000), "Please try again in 3 hours.");
}

TEST(ClientAddresses, ForwardedAddressesCountOnlyBehindTrustedProxies) {
  const std::vector<std::string> proxies = {"10.0.0.1", "10.0.0.2"};
  EXPECT_EQ(ClientAddress("203.0.113.9", "1.2.3.4", proxies), "203.0.113.9");
  EXPECT_EQ(ClientAddress("10.0.0.1", "1.2.3.4", proxies), "1.2.3.4");
  EXPECT_EQ(ClientAddress("10.0.0.1", "6.6.6.6, 1.2.3.4, 10.0.0.2", proxies), "1.2.3.4");
  EXPECT_EQ(ClientAddress("10.0.0.1", "", proxies), "10.0.0.1");
  EXPECT_EQ(RateLimitKey("2001:db8:1:2:aaaa::1"), "2001:db8:1:2::/64");
  EXPECT_EQ(RateLimitKey("2001:db8:1:2:bbbb::7"), "2001:db8:1:2::/64");
  EXPECT_EQ(RateLimitKey("::ffff:192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(RateLimitKey("192.0.2.7"), "192.0.2.7");
}

class RateLimitedService : public testing::ServiceTest {
 protected:
  void SetUp() override {
    startInSetUp_ = false;
    ServiceTest::SetUp();
    options_.signInLimit = {3, 60'000};
    options_.registrationLimit = {2, 600'000};
    StartService();
  }
};

TEST_P(RateLimitedService, SignInIsLimitedPerAddressAndTheTextSaysWhenToTryAgain) {
  auto ann = SignUp("ann");  // registrations have their own limit
  auto client = NewClientFor();
  EXPECT_EQ(client->Login("ann", "bad password").error(), "Wrong user name, e-mail or password.");
  EXPECT_EQ(client->Login("ann", "bad password").error(), "Wrong user name, e-mail or password.");
  EXPECT_TRUE(client->Login("ann", "password-ann").ok());
  const std::string limited =
      "Too many sign-in attempts from your network. Please try again in 60 seconds.";
  EXPECT_EQ(client->Login("ann", "password-ann").error(), limited);

  // A forwarded address from a peer that is not a trusted proxy changes nothing.
  httplib::Client raw("127.0.0.1", http_->Port());
  auto r = raw.Post("/api/auth/login", {{"X-Forwarded-For", "198.51.100.1"}},
                    R"({"identifier":"ann","password":"password-ann"})", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 429);
  EXPECT_EQ(r->get_header_value("Retry-After"), "60");

  clock_.Advance(59'000);
  EXPECT_EQ(client->Login("ann", "password-ann").error(),
            "Too many sign-in attempts from your network. Please try again in 1 second.");
  clock_.Advance(1'000);
  EXPECT_TRUE(client->Login("ann", "password-ann").ok());
}

TEST_P(RateLimitedService, RegistrationIsLimitedPerAddress) {
  SignUp("one");
  SignUp("two");
  auto client = NewClientFor();
  EXPECT_EQ(client->Register("three", "three@example.org", "long enough").error(),
            "Too many new accounts from your network. Please try again in 10 minutes.");
  clock_.Advance(600'000);
  EXPECT_TRUE(client->Register("three", "three@example.org", "long enough").ok());
}

INSTANTIATE_TEST_SUITE_P(Backends, RateLimitedService, ::testing::Values(testing::Backend::Sqlite),
                         testing::BackendName);

class ProxiedService : public testing::ServiceTest {
 protected:
  void SetUp() override {
    startInSetUp_ = false;
    ServiceTest::SetUp();
    options_.signInLimit = {1, 60'000};
    httpOptions_.trustedProxies = {"127.0.0.1"};
    StartService();
  }
};

TEST_P(ProxiedService, BehindATrustedProxyEachForwardedClientHasItsOwnLimit) {
  httplib::Client raw("127.0.0.1", http_->Port());
  auto attempt = [&raw](const char* client) {
    auto r = raw.Post("/api/auth/login", {{"X-Forwarded-For", client}},
                      R"({"identifier":"nobody","password":"whatever1"})", "application/json");
    return r ? r->status : 0;
  };
  EXPECT_EQ(attempt("198.51.100.1"), 401);
  EXPECT_EQ(attempt("198.51.100.1"), 429);
  EXPECT_EQ(attempt("198.51.100.2"), 401);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProxiedService, ::testing::Values(testing::Backend::Sqlite),
                         testing::BackendName);

}  // namespace
}  // namespace pinmark::server
