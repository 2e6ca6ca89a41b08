// Time and timers: deadline arithmetic and the periodic rhythm, the hand-moved clock, stop
// signals waited on together with time, and one-shot and periodic timers on both runners:
// deadline order, re-arming, cancelling from outside and from inside, and cancel racing the
// firing on worker threads.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "base/stop_signal.h"
#include "base/thread_task_runner.h"
#include "base/timer_queue.h"
#include "thread_handoff.h"

namespace pinmark {
namespace {

using namespace std::chrono_literals;
using TimePoint = Clock::TimePoint;

TimePoint at(Clock::Duration since) {
  return TimePoint(since);
}

// With a single worker, fired timers run one after another in deadline order (ties in the order
// they were started). So once a timer started now has run, every timer due until now has run or
// was dropped.
void waitForDueTimers(TaskRunner& runner) {
  std::promise<void> ran;
  runner.postDelayed(0s, [&] { ran.set_value(); });
  ran.get_future().wait();
}

// --- Arithmetic ----------------------------------------------------------------------------

TEST(TimeArithmeticTest, DeadlinesSaturateInsteadOfOverflowing) {
  EXPECT_EQ(timeAfter(at(5s), 3s), at(8s));
  EXPECT_EQ(timeAfter(at(5s), -3s), at(5s));
  EXPECT_EQ(timeAfter(at(5s), Clock::Duration::max()), TimePoint::max());
  EXPECT_EQ(timeAfter(TimePoint::max(), 1ns), TimePoint::max());
  EXPECT_EQ(timeAfter(TimePoint::max() - 2ns, 1ns), TimePoint::max() - 1ns);
}

TEST(TimeArithmeticTest, PeriodicTimersKeepTheirRhythmAndDropMissedTicks) {
  struct Case {
    const char* what;
    TimePoint started, ended, want;
  };
  // Ticks every 1.5 s from 1.5 s on; the run was for the tick at 1.5 s.
  const Case cases[] = {
      {"short run: the next tick", at(1500ms), at(1600ms), at(3000ms)},
      {"run ends on the next tick: that tick", at(1500ms), at(3000ms), at(3000ms)},
      {"run overran ticks: the last passed one, at once", at(1500ms), at(5000ms), at(4500ms)},
      {"late start: the next tick after the run", at(5000ms), at(5000ms), at(6000ms)},
      {"late start, overran", at(5000ms), at(6100ms), at(6000ms)},
      {"clock behind the deadline", at(1000ms), at(1000ms), at(3000ms)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nextPeriodicDeadline(at(1500ms), 1500ms, c.started, c.ended), c.want) << c.what;
  }
  EXPECT_EQ(nextPeriodicDeadline(TimePoint::max() - 1ms, 1s, TimePoint::max() - 1ms,
                                 TimePoint::max() - 1ms),
            TimePoint::max());
}

// --- Clocks and stop signals ---------------------------------------------------------------

TEST(ManualClockTest, MovesOnlyForwardAndIsSafeToMoveFromManyThreads) {
  ManualClock clock(at(10s));
  clock.advance(-5s);
  clock.advanceTo(at(3s));
  EXPECT_EQ(clock.now(), at(10s));
  clock.advanceTo(at(12s));
  EXPECT_EQ(clock.now(), at(12s));

  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i)
        clock.advance(1ms);
    });
  }
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(clock.now(), at(12s + 4000ms));
}

TEST(StopSignalTest, WaitsEndAtTheDeadlineOnTheInjectedClock) {
  ManualClock clock;
  StopSignal signal(clock);
  const StopToken token = signal.token();

  auto waited = std::async(std::launch::async, [&] {
    const bool timedOut = token.waitUntil(at(10s));
    return std::make_pair(timedOut, clock.now());
  });
  clock.advance(4s);
  clock.advance(6s);
  const auto [timedOut, endedAt] = waited.get();
  EXPECT_TRUE(timedOut);
  EXPECT_GE(endedAt, at(10s));

  EXPECT_TRUE(token.waitFor(0s));
  EXPECT_TRUE(token.waitUntil(at(1s)));  // in the past
  EXPECT_FALSE(token.stopped());
}

TEST(StopSignalTest, StopEndsEveryWaitAtOnceAndOnlyTheFirstStopCounts) {
  ManualClock manual;
  for (const Clock* clock : std::vector<const Clock*>{&SteadyClock::instance(), &manual}) {
    StopSignal signal(*clock);
    const StopToken token = signal.token();
    Latch waiting(3);
    auto timed = std::async(std::launch::async, [&] {
      waiting.countDown();
      return token.waitFor(24h);
    });
    auto deadline = std::async(std::launch::async, [&] {
      waiting.countDown();
      return token.waitUntil(TimePoint::max());
    });
    auto untimed = std::async(std::launch::async, [&] {
      waiting.countDown();
      token.wait();
    });
    waiting.wait();
    EXPECT_TRUE(StopSignal(signal).stop());  // a copy stops the same signal
    EXPECT_FALSE(signal.stop());
    EXPECT_FALSE(timed.get());
    EXPECT_FALSE(deadline.get());
    untimed.get();
    EXPECT_TRUE(token.stopped());
    EXPECT_FALSE(token.waitFor(0s));
    EXPECT_FALSE(token.waitFor(24h));  // at once
  }
}

// --- Timers on the manual runner -----------------------------------------------------------

struct ManualRunnerFixture : ::testing::Test {
  ManualClock clock{at(100s)};
  ManualTaskRunner runner{clock};
  std::vector<std::string> log;

  // A task that logs its name and the time it ran at, in ms since the start.
  Task logs(std::string name) {
    return [this, name] {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - at(100s));
      log.push_back(name + "@" + std::to_string(ms.count()));
    };
  }
};

using ManualTimerTest = ManualRunnerFixture;

TEST_F(ManualTimerTest, FiresInDeadlineOrderAtTheirDeadlinesTiesInStartingOrder) {
  runner.postDelayed(30ms, logs("c"));
  runner.postDelayed(10ms, logs("a"));
  runner.postDelayed(20ms, logs("b1"));
  runner.postDelayed(20ms, logs("b2"));
  runner.postDelayed(-5ms, logs("now"));
  runner.post(logs("posted"));
  runner.postDelayed(31ms, logs("later"));

  EXPECT_EQ(runner.advance(30ms), 6u);
  EXPECT_EQ(log, (std::vector<std::string>{"posted@0", "now@0", "a@10", "b1@20", "b2@20", "c@30"}));
  EXPECT_EQ(clock.now(), at(100s + 30ms));
  EXPECT_EQ(runner.nextTimerDeadline(), at(100s + 31ms));
}

TEST_F(ManualTimerTest, PeriodicTimersReArmForEveryIntervalAnAdvanceSpans) {
  const TimerHandle poll = runner.postPeriodic(25ms, logs("tick"));
  runner.postDelayed(60ms, logs("once"));

  EXPECT_EQ(runner.advance(100ms), 5u);
  EXPECT_EQ(log,
            (std::vector<std::string>{"tick@25", "tick@50", "once@60", "tick@75", "tick@100"}));
  log.clear();
  EXPECT_EQ(runner.advance(24ms), 0u);
  EXPECT_EQ(runner.advance(1ms), 1u);
  EXPECT_EQ(log, std::vector<std::string>{"tick@125"});

  // A clock moved behind the runner's back: one late run, then the rhythm again.
  log.clear();
  clock.advance(1s);
  EXPECT_EQ(runner.runUntilIdle(), 1u);
  EXPECT_EQ(runner.nextTimerDeadline(), at(100s + 1150ms));
  poll.cancel();
  EXPECT_EQ(runner.advance(1s), 0u);
  EXPECT_EQ(runner.nextTimerDeadline(), std::nullopt);
}

TEST_F(ManualTimerTest, TinyIntervalsAreRaisedAndLongAdvancesAreBounded) {
  const TimerHandle busy = runner.postPeriodic(0ns, logs("t"));
  EXPECT_EQ(runner.nextTimerDeadline(), at(100s) + kMinimumTimerInterval);

  EXPECT_EQ(runner.advance(1h, 100), 100u);
  EXPECT_EQ(clock.now(), at(100s) + 1h);  // the clock moves to the end all the same
  EXPECT_EQ(log.back(), "t@100");
  // The overdue timer runs once, then keeps its rhythm.
  EXPECT_EQ(runner.runUntilIdle(), 1u);
  EXPECT_EQ(runner.advance(kMinimumTimerInterval), 1u);
  busy.cancel();
}

TEST_F(ManualTimerTest, CancelledTimersNeverRunAlsoWhenCancelledByAnotherTimerDueAtOnce) {
  const TimerHandle dropped = runner.postDelayed(10ms, logs("dropped"));
  TimerHandle second;
  runner.postDelayed(20ms, [&] {
    log.push_back("first");
    second.cancel();
  });
  second = runner.postDelayed(20ms, logs("second"));
  int ticks = 0;
  TimerHandle self;
  self = runner.postPeriodic(5ms, [&] {
    if (++ticks == 3) self.cancel();  // from inside its own run
  });

  EXPECT_FALSE(dropped.cancelled());
  dropped.cancel();
  dropped.cancel();
  EXPECT_TRUE(dropped.cancelled());
  runner.advance(1s);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_TRUE(second.cancelled());
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(TimerHandle().cancelled());
  TimerHandle().cancel();
}

TEST_F(ManualTimerTest, TasksATimerPostsRunBeforeLaterTimers) {
  runner.postDelayed(10ms, [&] {
    log.push_back("timer@10");
    runner.post(logs("posted"));
    runner.postDelayed(0ms, logs("chained"));
  });
  runner.postDelayed(20ms, logs("later"));
  runner.advance(20ms);
  EXPECT_EQ(log, (std::vector<std::string>{"timer@10", "posted@10", "chained@10", "later@20"}));
}

TEST_F(ManualTimerTest, TheTimerTokenReportsTheCancelAndTheRunnerEndStopsArmedTimers) {
  TimerHandle handle;
  bool sawStop = false;
  handle = runner.postDelayed(1ms, [&](const StopToken& stop) {
    handle.cancel();
    sawStop = stop.stopped();
  });
  TimerHandle armed;
  {
    ManualTaskRunner other(clock);
    armed = other.postDelayed(1s, logs("never"));
  }
  runner.advance(1ms);
  EXPECT_TRUE(sawStop);
  EXPECT_TRUE(armed.cancelled());
  EXPECT_TRUE(log.empty());
}

// Editor-style debounce written against the interface: every change replaces the pending upload.
TEST_F(ManualTimerTest, ADebounceRestartedOnEveryChangeRunsOnceAfterTheLastChange) {
  TaskRunner& tasks = runner;
  TimerHandle pending;
  const auto change = [&](const std::string& value) {
    pending.cancel();
    pending = tasks.postDelayed(800ms, logs("upload " + value));
  };
  change("1");
  runner.advance(500ms);
  change("2");
  runner.advance(799ms);
  EXPECT_TRUE(log.empty());
  runner.advance(1ms);
  EXPECT_EQ(log, std::vector<std::string>{"upload 2@1300"});
}

// --- Timers on worker threads ---------------------------------------------------------------

TEST(ThreadTimerTest, OneShotAndPeriodicTimersFireWhenTheInjectedClockReachesThem) {
  ManualClock clock;
  ThreadTaskRunner runner(clock, 1);
  Semaphore ran;
  std::vector<TimePoint> firedAt;  // written by the single worker, read after `ran`
  runner.postDelayed(800ms, [&] {
    firedAt.push_back(clock.now());
    ran.release();
  });
  clock.advance(799ms);
  clock.advance(1ms);
  ran.acquire();
  ASSERT_EQ(firedAt.size(), 1u);
  EXPECT_GE(firedAt[0], at(800ms));

  int ticks = 0;
  const TimerHandle poll = runner.postPeriodic(25ms, [&] {
    ++ticks;
    ran.release();
  });
  for (int i = 0; i < 3; ++i) {
    clock.advance(25ms);
    ran.acquire();
  }
  poll.cancel();
  clock.advance(1s);
  waitForDueTimers(runner);
  EXPECT_EQ(ticks, 3);
}

TEST(ThreadTimerTest, ACancelledTimerNeverStartsEvenWhenAlreadyQueuedBehindBusyWorkers) {
  ManualClock clock;
  ThreadTaskRunner runner(clock, 1);
  for (int round = 0; round < 20; ++round) {
    std::promise<void> release;
    Latch busy(1);
    runner.post([&] {
      busy.countDown();
      release.get_future().wait();
    });
    busy.wait();
    std::atomic<bool> ran{false};
    // Fired at once by the timer thread, then queued behind the busy worker, or still armed.
    const TimerHandle timer = runner.postDelayed(0s, [&] { ran = true; });
    timer.cancel();
    release.set_value();
    waitForDueTimers(runner);
    EXPECT_FALSE(ran) << round;
  }
}

TEST(ThreadTimerTest, CancelRacingTheFiringIsSeenByTheTaskUnderTheCancellersLock) {
  ThreadTaskRunner runner;
  constexpr int kTimers = 300;
  struct Slot {
    std::mutex m;
    bool acted = false;
    bool actedBeforeCancel = false;
    TimerHandle timer;
  };
  std::vector<Slot> slots(kTimers);
  for (Slot& slot : slots) {
    slot.timer = runner.postDelayed(0s, [&slot](const StopToken& stop) {
      std::lock_guard<std::mutex> lock(slot.m);
      if (!stop.stopped()) slot.acted = true;
    });
  }
  // Two cancellers race the firing and each other.
  auto cancelAll = [&] {
    for (Slot& slot : slots) {
      std::lock_guard<std::mutex> lock(slot.m);
      slot.timer.cancel();
      slot.actedBeforeCancel = slot.acted;
    }
  };
  std::thread other(cancelAll);
  cancelAll();
  other.join();
  EXPECT_TRUE(runner.shutdown());
  for (Slot& slot : slots) {
    EXPECT_TRUE(slot.timer.cancelled());
    EXPECT_EQ(slot.acted, slot.actedBeforeCancel);  // nothing acted after its cancel
  }
}

TEST(ThreadTimerTest, APeriodicTimerCancellingItselfStopsWithoutDeadlock) {
  ManualClock clock;
  ThreadTaskRunner runner(clock, 1);
  Semaphore ran;
  int ticks = 0;
  std::promise<TimerHandle> handle;
  std::shared_future<TimerHandle> self = handle.get_future().share();
  handle.set_value(runner.postPeriodic(10ms, [&](const StopToken& stop) {
    if (++ticks == 3) {
      self.get().cancel();
      EXPECT_TRUE(stop.stopped());
    }
    ran.release();
  }));
  for (int i = 0; i < 3; ++i) {
    clock.advance(10ms);
    ran.acquire();
  }
  clock.advance(1s);
  waitForDueTimers(runner);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(self.get().cancelled());
}

TEST(ThreadTimerTest, ARunThatOverrunsItsIntervalIsFollowedAtOnceNeverOverlapped) {
  ManualClock clock;
  ThreadTaskRunner runner(clock, 4);
  Semaphore ran;
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::vector<TimePoint> firedAt;  // runs never overlap, and each is read after `ran`
  const TimerHandle poll = runner.postPeriodic(1500ms, [&] {
    if (inside.fetch_add(1) != 0) ++overlaps;
    firedAt.push_back(clock.now());
    if (firedAt.size() == 1) clock.advance(3600ms);  // a check that takes 3.6 s
    inside.fetch_sub(1);
    ran.release();
  });
  clock.advance(1500ms);
  ran.acquire();  // first run: 1.5 s to 5.1 s; ticks at 3 s and 4.5 s passed meanwhile
  ran.acquire();  // at once, for the tick at 4.5 s
  clock.advance(900ms);
  ran.acquire();  // the rhythm again: 6 s
  poll.cancel();
  EXPECT_EQ(firedAt, (std::vector<TimePoint>{at(1500ms), at(5100ms), at(6000ms)}));
  EXPECT_EQ(overlaps, 0);
}

}  // namespace
}  // namespace pinmark
