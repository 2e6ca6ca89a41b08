// Task runners: the forms a task takes, the manual runner's run order, bounds and teardown, the
// threaded runner's pool and orderly shutdown (stops tokens, waits for running tasks, runs
// queued ones, drops timers, rejects late work, gives up at its deadline), and its threads that
// end when idle and start again for new work and timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "base/stop_signal.h"
#include "base/thread_task_runner.h"
#include "thread_handoff.h"

namespace pinmark {
namespace {

using namespace std::chrono_literals;

// Exercises the task wrapper first, then the manual runner, then the threaded one. Manual-runner
// tasks run only inside explicit run calls on the test's thread, so their order and counts can be
// compared exactly. The threaded tests use latches and promises to bring workers into a known
// state before they act. Where work is dropped, closures hold a shared sentinel: its value shows
// whether one ran, and a use count of one shows that all their copies are destroyed.
TEST(TaskTest, TakesCallablesWithOrWithoutTheTokenAndNullCallablesAreEmpty) {
  ManualClock clock;
  StopSignal signal(clock);
  // Stopped before the calls, so the task that takes a token can prove it received this one and
  // not a fresh one.
  signal.stop();
  int plain = 0;
  bool sawStop = false;
  const Task counts = [&] { ++plain; };
  const Task watches = [&](const StopToken& stop) { sawStop = stop.stopped(); };
  counts(signal.token());
  watches(signal.token());
  EXPECT_EQ(plain, 1);
  EXPECT_TRUE(sawStop);

  EXPECT_TRUE(Task().empty());
  // A wrapped but empty std::function has to be recognised here, since calling one throws
  // std::bad_function_call.
  EXPECT_TRUE(Task(std::function<void()>()).empty());
  EXPECT_TRUE(Task(std::function<void(const StopToken&)>()).empty());
  EXPECT_TRUE(Task(static_cast<void (*)()>(nullptr)).empty());
  EXPECT_FALSE(Task(std::function<void()>([] {})).empty());
  Task()(signal.token());  // does nothing

  ManualTaskRunner manual(clock);
  ThreadTaskRunner threads(clock);
  // Both runners refuse an empty task the same way: post returns false, and the timer calls return
  // a handle that is already cancelled.
  for (TaskRunner* runner : std::vector<TaskRunner*>{&manual, &threads}) {
    EXPECT_FALSE(runner->post(std::function<void()>()));
    EXPECT_TRUE(runner->postDelayed(1s, Task()).cancelled());
    EXPECT_TRUE(runner->postPeriodic(1s, Task()).cancelled());
  }
}

// --- The manual runner ---------------------------------------------------------------------

struct ManualRunnerTest : ::testing::Test {
  // Declared before the runner, because members are initialized in declaration order and the
  // runner is built from the clock.
  ManualClock clock;
  ManualTaskRunner runner{clock};
  std::vector<std::string> log;

  Task logs(std::string name) {
    return [this, name] { log.push_back(name); };
  }
};

TEST_F(ManualRunnerTest, RunsPostedTasksInOrderOnTheCallingThreadOnlyWhenAsked) {
  std::thread::id ranOn;
  runner.post(logs("a"));
  runner.post([&] {
    ranOn = std::this_thread::get_id();
    log.push_back("b");
    runner.post([&] {
      log.push_back("c");
      runner.post(logs("d"));
    });
  });
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(runner.pendingTasks(), 2u);

  // Runs a and b. The task that b posts meanwhile stays queued, which is why one task is pending
  // afterwards.
  EXPECT_EQ(runner.runPending(), 2u);  // what was queued when called
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(runner.pendingTasks(), 1u);

  // Runs c and then d, which c posts, so the count is 2.
  EXPECT_EQ(runner.runUntilIdle(), 2u);  // and what that posts
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(runner.runUntilIdle(), 0u);
}

TEST_F(ManualRunnerTest, RunsAreBoundedAndARunCalledFromATaskDoesNothing) {
  int reposts = 0;
  std::function<void()> again = [&] {
    ++reposts;
    runner.post(again);
  };
  runner.post(again);
  // Each run queues one more, so the queue never empties and only the limit ends the loop: 50
  // runs, with the 51st left pending.
  EXPECT_EQ(runner.runUntilIdle(50), 50u);
  EXPECT_EQ(reposts, 50);
  EXPECT_EQ(runner.pendingTasks(), 1u);

  ManualTaskRunner other(clock);
  // Starts at a value other than zero, so the check below fails if the task never ran.
  std::size_t nested = 99;
  other.post([&] { nested = other.runUntilIdle() + other.runPending() + other.advance(1h); });
  other.post(logs("after"));
  const Clock::TimePoint before = clock.now();
  EXPECT_EQ(other.runPending(), 2u);
  EXPECT_EQ(nested, 0u);
  // The nested advance of one hour must not move the clock either.
  EXPECT_EQ(clock.now(), before);
  EXPECT_EQ(log, std::vector<std::string>{"after"});
}

TEST_F(ManualRunnerTest, TasksPostedFromOtherThreadsKeepEachThreadsOrder) {
  // Needs no lock: the posting threads only queue closures, and these run on the test's thread
  // after the joins.
  std::vector<std::pair<int, int>> ran;
  std::vector<std::thread> posters;
  for (int t = 0; t < 2; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i)
        runner.post([&ran, t, i] { ran.emplace_back(t, i); });
    });
  }
  for (std::thread& p : posters)
    p.join();
  EXPECT_EQ(runner.runUntilIdle(), 1000u);
  // Holds the next number expected from each thread. The two sequences may interleave freely, but
  // neither may skip or reorder.
  int next[2] = {0, 0};
  for (const auto& [t, i] : ran)
    EXPECT_EQ(i, next[t]++);
}

TEST_F(ManualRunnerTest, DestroyingTheRunnerDropsQueuedWorkAndStopsItsTokens) {
  auto sentinel = std::make_shared<int>(0);
  // A copy of the token kept past the runner's life, to show that it can still be asked and
  // reports the stop.
  std::optional<StopToken> kept;
  TimerHandle timer;
  {
    ManualTaskRunner doomed(clock);
    doomed.post([&](const StopToken& stop) { kept = stop; });
    doomed.runUntilIdle();
    doomed.post([sentinel] { ++*sentinel; });
    timer = doomed.postPeriodic(1s, [sentinel] { ++*sentinel; });
  }
  // One owner left means that both the queued closure and the timer's closure were destroyed, and
  // the zero below that neither ran.
  EXPECT_EQ(sentinel.use_count(), 1);
  EXPECT_EQ(*sentinel, 0);
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(kept->stopped());
  EXPECT_TRUE(timer.cancelled());
}

// --- The threaded runner -------------------------------------------------------------------

TEST(ThreadTaskRunnerTest, RunsTasksOffTheCallersThreadGrowingThePoolOnDemand) {
  ThreadTaskRunner runner;
  constexpr int kWorkers = static_cast<int>(ThreadTaskRunner::kDefaultMaxThreads);
  Latch together(kWorkers);
  Latch done(kWorkers);
  std::vector<std::thread::id> ids(kWorkers);
  for (int i = 0; i < kWorkers; ++i) {
    EXPECT_TRUE(runner.post([&, i] {
      ids[i] = std::this_thread::get_id();
      // A pool that stopped growing short of kWorkers would block here for good, so such a fault
      // shows as a hang, not a failed check.
      together.arriveAndWait();  // needs every task running at once
      done.countDown();
    }));
  }
  // Each task fills its own slot before counting down, so all ids are written once this returns.
  done.wait();
  const std::set<std::thread::id> distinct(ids.begin(), ids.end());
  EXPECT_EQ(distinct.size(), ids.size());
  EXPECT_EQ(distinct.count(std::this_thread::get_id()), 0u);
}

TEST(ThreadTaskRunnerTest, ShutdownStopsTheTokensOfRunningTasksAndWaitsForThem) {
  ThreadTaskRunner runner;
  Latch started(2);
  std::atomic<int> finished{0};
  for (int i = 0; i < 2; ++i) {
    runner.post([&](const StopToken& stop) {
      started.countDown();
      stop.wait();  // ends only when shutdown stops the token
      ++finished;
    });
  }
  // Without this wait, shutdown could begin while a task was still queued, and the test would not
  // be about running tasks.
  started.wait();
  EXPECT_TRUE(runner.shutdown());
  // The count rises only after the token's wait ends, so 2 shows that shutdown returned after both
  // tasks got past it.
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(runner.shutdown());  // again: nothing to do, the first result
}

TEST(ThreadTaskRunnerTest, ShutdownRunsQueuedTasksDropsEveryTimerAndRejectsLateWork) {
  ManualClock clock;
  // Nobody moves this clock, so the one-hour and one-second timers cannot come due by themselves.
  ThreadTaskRunner runner(clock, 1);
  Latch busy(1);
  runner.post([&](const StopToken& stop) {  // holds the only worker until shutdown
    busy.countDown();
    stop.wait();
  });
  busy.wait();
  std::vector<int> order;  // one worker: the tasks run one after another
  for (int i = 1; i <= 3; ++i)
    runner.post([&order, i] { order.push_back(i); });
  auto sentinel = std::make_shared<int>(0);
  const TimerHandle armed = runner.postDelayed(1h, [sentinel] { ++*sentinel; });
  const TimerHandle periodic = runner.postPeriodic(1s, [sentinel] { ++*sentinel; });
  const TimerHandle cancelled = runner.postDelayed(1h, [sentinel] { ++*sentinel; });
  cancelled.cancel();
  // Fired at once and queued behind the busy worker, or still armed.
  const TimerHandle due = runner.postDelayed(0s, [sentinel] { ++*sentinel; });

  EXPECT_TRUE(runner.shutdown());
  // Plain tasks queued before shutdown still run, unlike a fired timer waiting in the same place.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(*sentinel, 0);
  EXPECT_EQ(sentinel.use_count(), 1);  // dropped tasks are destroyed
  for (const TimerHandle& timer : {armed, periodic, cancelled, due}) {
    EXPECT_TRUE(timer.cancelled());
  }

  EXPECT_FALSE(runner.post([sentinel] { ++*sentinel; }));
  EXPECT_TRUE(runner.postDelayed(0s, [sentinel] { ++*sentinel; }).cancelled());
  EXPECT_TRUE(runner.postPeriodic(1s, [sentinel] { ++*sentinel; }).cancelled());
  EXPECT_EQ(sentinel.use_count(), 1);
}

TEST(ThreadTaskRunnerTest, ShutdownGivesUpAtItsDeadlineAndDropsTasksNotStarted) {
  ThreadTaskRunner runner(SteadyClock::instance(), 1);
  std::promise<void> release;
  auto finished = std::make_shared<std::promise<void>>();
  Latch busy(1);
  // The gate and the finished promise are captured by value, so the task holds its own share of
  // both while it runs on after shutdown has given up.
  runner.post([&busy, gate = release.get_future().share(), finished] {
    busy.countDown();
    gate.wait();  // ignores the stop token
    finished->set_value();
  });
  busy.wait();
  auto sentinel = std::make_shared<int>(0);
  runner.post([sentinel] { ++*sentinel; });

  // The deadline is already reached, so shutdown has no time to wait for the blocked task.
  EXPECT_FALSE(runner.shutdown(SteadyClock::instance().now()));
  EXPECT_EQ(sentinel.use_count(), 1);
  EXPECT_EQ(*sentinel, 0);
  EXPECT_FALSE(runner.post([] {}));
  // Repeats the first result, although this call passes no deadline.
  EXPECT_FALSE(runner.shutdown());

  // Has to precede the wait below, which would otherwise never end.
  release.set_value();  // the task left running still ends normally
  finished->get_future().wait();
}

TEST(ThreadTaskRunnerTest, ATaskMayShutDownOrDestroyItsOwnRunner) {
  auto runner = std::make_unique<ThreadTaskRunner>();
  std::promise<bool> result;
  // Shutdown runs on a worker here, so waiting for every running task would mean waiting for
  // itself.
  runner->post([&] { result.set_value(runner->shutdown()); });
  EXPECT_TRUE(result.get_future().get());
  EXPECT_FALSE(runner->post([] {}));

  auto owned = std::make_unique<ThreadTaskRunner>();
  std::promise<void> destroyed;
  owned->post([&] {
    // The destructor runs on one of the runner's own workers, which cannot join itself.
    owned.reset();
    destroyed.set_value();
  });
  // The promise is set after the reset, so owned can be read here without a race.
  destroyed.get_future().wait();
  EXPECT_EQ(owned, nullptr);
}

// --- The threaded runner's idle threads ----------------------------------------------------

// Short enough that the tests do not wait long, and real time: the ManualClocks are never moved
// for it.
constexpr Clock::Duration kShortIdle = 5ms;

// Polls `condition` until it holds; false after a generous limit.
template <typename Condition>
bool becomesTrue(Condition condition) {
  const auto limit = std::chrono::steady_clock::now() + 30s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Counts runs; a wait for the next one fails after a generous limit instead of hanging.
class Runs {
 public:
  void add() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  // Waits until there were `n` runs since the last call.
  [[nodiscard]] bool waitFor(int n = 1) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool reached = changed_.wait_for(lock, 30s, [&] { return count_ - taken_ >= n; });
    taken_ += n;
    return reached;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
  int taken_ = 0;
};

TEST(ThreadTaskRunnerIdleTest, IdleWorkersEndAndTheNextWorkStartsAFullPoolAgain) {
  ManualClock clock;
  ThreadTaskRunner runner(clock, 4, kShortIdle);
  for (int round = 1; round <= 2; ++round) {
    Latch together(4);
    Latch done(4);
    for (int i = 0; i < 4; ++i) {
      runner.post([&] {
        together.arriveAndWait();  // needs four workers at once
        done.countDown();
      });
    }
    done.wait();
    ASSERT_TRUE(becomesTrue([&] { return runner.threadCount() == 0; })) << round;
  }
  EXPECT_TRUE(runner.shutdown());
}

TEST(ThreadTaskRunnerIdleTest, WorkPostedAfterTheWorkerEndedRunsInPostingOrder) {
  ManualClock clock;
  ThreadTaskRunner runner(clock, 1, kShortIdle);
  constexpr int kTasks = 50;
  for (int round = 1; round <= 3; ++round) {
    std::vector<int> order;  // one worker: written one task after another, read after `done`
    std::promise<void> posted;
    Latch done(kTasks);
    for (int i = 0; i < kTasks; ++i) {
      runner.post([&, i, gate = i == 0 ? posted.get_future().share() : std::shared_future<void>()] {
        if (gate.valid()) gate.wait();  // the worker goes idle only when all are queued
        order.push_back(i);
        done.countDown();
      });
    }
    posted.set_value();
    done.wait();
    std::vector<int> expected(kTasks);
    for (int i = 0; i < kTasks; ++i)
      expected[i] = i;
    EXPECT_EQ(order, expected) << round;
    ASSERT_TRUE(becomesTrue([&] { return runner.threadCount() == 0; })) << round;
  }
}

TEST(ThreadTaskRunnerIdleTest, TimerThreadStaysWhileATimerIsArmedAndTimersArmedAfterItEndedFire) {
  Runs ran;
  ManualClock clock;
  ThreadTaskRunner runner(clock, 1, kShortIdle);
  for (int round = 0; round < 3; ++round) {
    runner.postDelayed(1h, [&] { ran.add(); });
    runner.post([&] { ran.add(); });
    ASSERT_TRUE(ran.waitFor());
    // The worker started after the timer thread and ended idle; the armed timer keeps the other.
    ASSERT_TRUE(becomesTrue([&] { return runner.threadCount() == 1; })) << round;
    clock.advance(1h);
    ASSERT_TRUE(ran.waitFor());
    ASSERT_TRUE(becomesTrue([&] { return runner.threadCount() == 0; })) << round;
  }

  // A periodic timer keeps ticking while its worker ends between the ticks.
  const TimerHandle poll = runner.postPeriodic(100ms, [&] { ran.add(); });
  for (int tick = 0; tick < 3; ++tick) {
    clock.advance(100ms);
    ASSERT_TRUE(ran.waitFor());
    ASSERT_TRUE(becomesTrue([&] { return runner.threadCount() == 1; })) << tick;
  }
  poll.cancel();
  EXPECT_TRUE(becomesTrue([&] { return runner.threadCount() == 0; }));
}

// With TimerTasks::OnTimerThread one thread does a periodic timer's work: no worker starts for
// it, and posted work still runs on a worker of its own.
TEST(ThreadTaskRunnerTimerThreadTest, APeriodicTimerTakesOneThreadAndPostedWorkAWorker) {
  Runs ran;
  ManualClock clock;
  ThreadTaskRunner runner(clock, 1, kShortIdle, ThreadTaskRunner::TimerTasks::OnTimerThread);
  std::atomic<int> threadsAtFirstTick{0};
  std::thread::id tickThread, otherTickThread;
  std::atomic<int> ticks{0};
  std::atomic<bool> postedRanDuringTick{false};
  const TimerHandle poll = runner.postPeriodic(25ms, [&] {
    const int n = ++ticks;
    if (n == 1) {
      tickThread = std::this_thread::get_id();
      threadsAtFirstTick = static_cast<int>(runner.threadCount());
    }
    if (n == 3) otherTickThread = std::this_thread::get_id();
    if (n == 2) {
      // Work posted while the timer thread runs a tick gets a worker of its own.
      std::atomic<bool> done{false};
      runner.post([&] { done = true; });
      postedRanDuringTick = becomesTrue([&] { return done.load(); });
    }
    ran.add();
  });
  for (int tick = 0; tick < 3; ++tick) {
    clock.advance(25ms);
    ASSERT_TRUE(ran.waitFor()) << tick;
  }
  EXPECT_TRUE(postedRanDuringTick);
  EXPECT_EQ(threadsAtFirstTick, 1);        // no worker started for a tick
  EXPECT_EQ(tickThread, otherTickThread);  // the timer thread stays while its timer is armed

  std::thread::id postedOn;
  runner.post([&] {
    postedOn = std::this_thread::get_id();
    ran.add();
  });
  ASSERT_TRUE(ran.waitFor());
  EXPECT_NE(postedOn, tickThread);
  poll.cancel();
  EXPECT_TRUE(becomesTrue([&] { return runner.threadCount() == 0; }));
  EXPECT_TRUE(runner.shutdown());
}

// A shutdown stops the token of the timer task running on the timer thread and waits for it;
// one called from that task returns without waiting for itself.
TEST(ThreadTaskRunnerTimerThreadTest, ShutdownWaitsForTheRunningTimerTaskOrIsCalledFromIt) {
  {
    ManualClock clock;
    ThreadTaskRunner runner(clock, 1, kShortIdle, ThreadTaskRunner::TimerTasks::OnTimerThread);
    Latch started(1);
    std::atomic<bool> sawStop{false};
    const TimerHandle t = runner.postDelayed(1ms, [&](const StopToken& stop) {
      started.countDown();
      sawStop = becomesTrue([&] { return stop.stopped(); });
    });
    clock.advance(1ms);
    started.wait();
    EXPECT_TRUE(runner.shutdown());
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(runner.threadCount(), 0u);
  }
  {
    // The steady clock: the detached timer thread may still be returning when this block ends.
    auto runner = std::make_unique<ThreadTaskRunner>(SteadyClock::instance(), 1, kShortIdle,
                                                     ThreadTaskRunner::TimerTasks::OnTimerThread);
    Runs ran;
    std::atomic<bool> result{false};
    const TimerHandle t = runner->postDelayed(1ms, [&] {
      result = runner->shutdown();
      ran.add();
    });
    ASSERT_TRUE(ran.waitFor());
    EXPECT_TRUE(result);
    runner.reset();  // the detached timer thread keeps what it still needs
  }
}

TEST(ThreadTaskRunnerIdleTest, APeriodicRunOutlastingTheTimerThreadIsStillFollowedByItsNextTick) {
  Runs ran;
  std::atomic<int> runs{0};
  std::atomic<bool> timerThreadEnded{false};
  ManualClock clock;
  ThreadTaskRunner runner(clock, 1, kShortIdle);
  const TimerHandle poll = runner.postPeriodic(100ms, [&] {
    // During the first run no timer is armed, so the timer thread ends; only this worker is left.
    if (++runs == 1) timerThreadEnded = becomesTrue([&] { return runner.threadCount() == 1; });
    ran.add();
  });
  clock.advance(100ms);
  ASSERT_TRUE(ran.waitFor());
  EXPECT_TRUE(timerThreadEnded);
  clock.advance(100ms);
  ASSERT_TRUE(ran.waitFor());
  EXPECT_EQ(runs, 2);
  poll.cancel();
}

TEST(ThreadTaskRunnerIdleTest, ShutdownRightAfterTheThreadsEndedReturnsAtOnce) {
  enum class Way { kNoDeadline, kDeadlineNow, kFromATask };
  for (const Way way : {Way::kNoDeadline, Way::kDeadlineNow, Way::kFromATask}) {
    Runs ran;
    ThreadTaskRunner runner(SteadyClock::instance(), 2, kShortIdle);
    runner.post([&] { ran.add(); });
    runner.postDelayed(0s, [&] { ran.add(); });
    ASSERT_TRUE(ran.waitFor(2));
    ASSERT_TRUE(becomesTrue([&] { return runner.threadCount() == 0; }));
    switch (way) {
      case Way::kNoDeadline:
        EXPECT_TRUE(runner.shutdown());
        break;
      case Way::kDeadlineNow:
        EXPECT_TRUE(runner.shutdown(SteadyClock::instance().now()));
        break;
      case Way::kFromATask: {
        // Owned by the task too: the worker running it is detached and may still be inside
        // set_value when the result is read.
        auto result = std::make_shared<std::promise<bool>>();
        runner.post([&runner, result] { result->set_value(runner.shutdown()); });
        EXPECT_TRUE(result->get_future().get());
        break;
      }
    }
    EXPECT_EQ(runner.threadCount(), 0u);
    EXPECT_FALSE(runner.post([] {}));
    EXPECT_TRUE(runner.postDelayed(0s, [] {}).cancelled());
  }
}

TEST(ThreadTaskRunnerIdleTest, ShutdownRacingThreadsThatEndOnTheirOwnJoinsThemAll) {
  // A thread that ended on its own and was never joined would end the program when the runner
  // goes (a joinable std::thread destroyed); one joined twice, or a join missed, shows up under
  // the sanitizers.
  for (int round = 0; round < 60; ++round) {
    ThreadTaskRunner runner(SteadyClock::instance(), 2, 1ms);
    Latch ran(3);
    runner.post([&] { ran.countDown(); });
    runner.post([&] { ran.countDown(); });
    runner.postDelayed(0s, [&] { ran.countDown(); });
    ran.wait();
    std::this_thread::sleep_for(std::chrono::microseconds(round * 50));
    if (round % 2 == 0) {
      EXPECT_TRUE(runner.shutdown()) << round;
    } else {
      auto result = std::make_shared<std::promise<bool>>();
      runner.post([&runner, result] { result->set_value(runner.shutdown()); });
      EXPECT_TRUE(result->get_future().get()) << round;
    }
    EXPECT_EQ(runner.threadCount(), 0u) << round;
  }
}

TEST(ThreadTaskRunnerIdleTest, PostingFromSeveralThreadsAroundTheIdleBoundaryLosesNothing) {
  for (const std::size_t maxThreads : {std::size_t{1}, std::size_t{4}}) {
    ManualClock clock;
    ThreadTaskRunner runner(clock, maxThreads, 1ms);
    constexpr int kPosters = 4;
    constexpr int kTasks = 120;
    std::mutex m;
    std::vector<std::vector<int>> ran(kPosters);
    std::atomic<int> timerRuns{0};
    Latch done(2 * kPosters * kTasks);
    std::vector<std::thread> posters;
    for (int t = 0; t < kPosters; ++t) {
      posters.emplace_back([&, t] {
        for (int i = 0; i < kTasks; ++i) {
          // Pauses from none to twice the idle time, so threads end and start meanwhile.
          std::this_thread::sleep_for(std::chrono::microseconds((i * 37 + t * 11) % 2000));
          runner.post([&, t, i] {
            {
              std::lock_guard<std::mutex> lock(m);
              ran[t].push_back(i);
            }
            done.countDown();
          });
          runner.postDelayed(0s, [&] {
            ++timerRuns;
            done.countDown();
          });
        }
      });
    }
    for (std::thread& poster : posters)
      poster.join();
    done.wait();
    EXPECT_EQ(timerRuns, kPosters * kTasks);
    std::vector<int> expected(kTasks);
    for (int i = 0; i < kTasks; ++i)
      expected[i] = i;
    for (int t = 0; t < kPosters; ++t) {
      std::vector<int> got = ran[t];
      // Several workers start tasks in posting order but may finish them in another.
      if (maxThreads > 1) std::sort(got.begin(), got.end());
      EXPECT_EQ(got, expected) << maxThreads << " " << t;
    }
    EXPECT_TRUE(runner.shutdown());
  }
}

}  // namespace
}  // namespace pinmark
