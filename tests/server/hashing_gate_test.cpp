// The gate in front of password hashing: slots, the cap on waiters, the bounded wait, and the
// sign-in and registration replies when hashing is busy (503 with Retry-After, nothing made).
#include <gtest/gtest.h>

#include <httplib.h>

#include <thread>

#include "server/auth/hashing_gate.h"
#include "service_fixture.h"

namespace pinmark::server {
namespace {

// Spins (yielding) until n callers wait at the gate; bounded so that a fault fails the test.
bool waitForWaiters(const HashingGate& gate, int n) {
  for (int i = 0; i < 10'000'000; ++i) {
    if (gate.waiting() == n) return true;
    std::this_thread::yield();
  }
  return false;
}

TEST(HashingGate, SlotsAreSharedAndAFreedSlotGoesToAWaiter) {
  HashingGate gate({2, 1, 600'000});
  ASSERT_TRUE(gate.enter());
  ASSERT_TRUE(gate.enter());
  bool waiterGot = false;
  std::thread waiter([&] { waiterGot = gate.enter(); });
  ASSERT_TRUE(waitForWaiters(gate, 1));
  EXPECT_FALSE(gate.enter());  // one waiting already: refused at once, not parked
  gate.leave();
  waiter.join();
  EXPECT_TRUE(waiterGot);
  EXPECT_EQ(gate.waiting(), 0);
  gate.leave();
  gate.leave();
  EXPECT_TRUE(gate.enter());  // every slot back
  EXPECT_TRUE(gate.enter());
}

TEST(HashingGate, AWaitThatRunsOutIsRefused) {
  HashingGate gate({1, 4, 0});
  ASSERT_TRUE(gate.enter());
  EXPECT_FALSE(gate.enter());
  EXPECT_EQ(gate.waiting(), 0);
  gate.leave();
  HashingGateSlot slot(gate);
  EXPECT_TRUE(slot.held());
  HashingGateSlot none(gate);
  EXPECT_FALSE(none.held());
}

class BusyHashing : public testing::ServiceTest {
 protected:
  void configure() override {
    options_.maxConcurrentHashes = 1;
    options_.maxWaitingHashes = 0;
  }
};

TEST_P(BusyHashing, SignInAndRegistrationAnswer503WithRetryAfterWhileEverySlotIsTaken) {
  auto ann = signUp("ann");
  HashingGate& gate = service_->passwords().gate();
  ASSERT_TRUE(gate.enter());
  httplib::Client raw("127.0.0.1", http_->port());
  const std::string busy = "The service is busy. Please try again in 2 seconds.";
  struct Case {
    const char* path;
    const char* body;
  };
  for (const Case& c : {
           Case{"/api/auth/login", R"({"identifier":"ann","password":"password-ann"})"},
           Case{"/api/auth/login", R"({"identifier":"nobody","password":"password-x"})"},
           Case{"/api/auth/register",
                R"({"username":"bob","email":"bob@example.org","password":"long enough"})"},
       }) {
    SCOPED_TRACE(c.body);
    auto r = raw.Post(c.path, c.body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 503);
    EXPECT_EQ(r->get_header_value("Retry-After"), "2");
    EXPECT_NE(r->body.find(busy), std::string::npos) << r->body;
  }
  gate.leave();
  auto client = makeClientFor();
  EXPECT_TRUE(client->login("ann", "password-ann").ok());
  // The refused registration made no account.
  EXPECT_TRUE(client->registerAccount("bob", "bob@example.org", "long enough").ok());
}

INSTANTIATE_TEST_SUITE_P(Backends, BusyHashing, ::testing::Values(testing::Backend::Sqlite),
                         testing::backendName);

}  // namespace
}  // namespace pinmark::server
