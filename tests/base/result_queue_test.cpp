// The result queue: closures run in push order on the owning thread (also those pushed while it
// runs), the wake function is called once per push outside the lock, pushes from other threads
// all arrive, and a wait ends at a push or at its deadline on the clock.
#include "base/result_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/manual_clock.h"

namespace pinmark {
namespace {

using namespace std::chrono_literals;

TEST(ResultQueue, RunsInOrderIncludingClosuresPushedWhileRunning) {
  ManualClock clock;
  ResultQueue q(clock);
  std::vector<int> ran;
  int wakes = 0;
  q.setWake([&] {
    ++wakes;
    (void)q.empty();  // the lock is not held while the wake function runs
  });
  q.push([&] {
    ran.push_back(1);
    q.push([&] { ran.push_back(3); });
  });
  q.push([&] { ran.push_back(2); });
  q.push(nullptr);  // ignored
  EXPECT_EQ(wakes, 2);
  EXPECT_FALSE(q.empty());
  EXPECT_EQ(q.runAll(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(wakes, 3);
  EXPECT_TRUE(q.empty());
  EXPECT_EQ(q.runAll(), 0u);
}

TEST(ResultQueue, PushesFromOtherThreadsAllArriveAndWakeAWaiter) {
  ManualClock clock;
  ResultQueue q(clock);
  constexpr int kThreads = 4, kEach = 100;
  int sum = 0;  // touched only by the closures, on this thread
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&] {
      for (int i = 0; i < kEach; ++i)
        q.push([&] { ++sum; });
    });
  }
  int runs = 0;
  while (sum < kThreads * kEach && runs < kThreads * kEach) {
    // Without a push the deadline (an hour on a clock nobody moves) is never reached.
    EXPECT_TRUE(q.waitUntil(timeAfter(clock.now(), 1h)));
    runs += static_cast<int>(q.runAll());
  }
  for (std::thread& w : workers)
    w.join();
  q.runAll();
  EXPECT_EQ(sum, kThreads * kEach);
}

TEST(ResultQueue, AWaitEndsAtOnceWhenSomethingIsQueuedAndAtItsDeadlineOtherwise) {
  ManualClock clock;
  ResultQueue q(clock);
  q.push([] {});
  EXPECT_TRUE(q.waitUntil(clock.now()));  // already queued: no wait
  q.runAll();
  EXPECT_FALSE(q.waitUntil(clock.now()));  // the deadline has come

  const Clock::TimePoint deadline = timeAfter(clock.now(), 3s);
  std::atomic<bool> got{true};
  std::thread waiter([&] { got = q.waitUntil(deadline); });
  // The waiter sees the clock reach its deadline whenever it started waiting.
  clock.advance(3s);
  waiter.join();
  EXPECT_FALSE(got);
}

}  // namespace
}  // namespace pinmark
