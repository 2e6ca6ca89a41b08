// Task runners: the forms a task takes, the manual runner's run order, bounds and teardown, and
// the threaded runner's pool and orderly shutdown (stops tokens, waits for running tasks, runs
// queued ones, drops timers, rejects late work, gives up at its deadline).
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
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

}  // namespace
}  // namespace pinmark
