// A task runner for tests and scripted runs: nothing runs until runPending(), runUntilIdle() or
// advance() is called, and then it runs on the calling thread, in a fixed order, with time taken
// from a ManualClock. Deterministic; starts no thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "base/manual_clock.h"
#include "base/task_runner.h"
#include "base/timer_queue.h"

namespace pinmark {

// post, postDelayed, postPeriodic and cancel are safe from any thread; the run functions belong
// to one driving thread. A call to a run function from inside a task it runs does nothing and
// returns 0. Tasks must not block waiting for the clock: only the driving thread moves it.
class ManualTaskRunner final : public TaskRunner {
 public:
  // A bound on the tasks one run call runs, so work that keeps re-posting itself ends.
  static constexpr std::size_t kDefaultMaxRuns = 100000;

  // `clock` must outlive the runner; advance() moves it.
  explicit ManualTaskRunner(ManualClock& clock);
  // Drops every queued task and timer unrun; their tokens and handles report stopped.
  ~ManualTaskRunner() override;

  bool post(Task task) override;
  TimerHandle postDelayed(Clock::Duration delay, Task task) override;
  [[nodiscard]] TimerHandle postPeriodic(Clock::Duration interval, Task task) override;
  [[nodiscard]] const Clock& clock() const override { return clock_; }

  // Runs the tasks that were queued when called, in posting order; tasks they post wait for the
  // next call. Fires no timer. Returns how many tasks ran.
  std::size_t runPending();

  // Runs queued tasks, the tasks they post, and the timers due at the current time (deadline
  // order; the tasks a timer posts run before the next timer fires) until nothing is left to run
  // now or `maxRuns` tasks ran. A periodic timer whose deadline lies several intervals back runs
  // once and then keeps its rhythm (the missed ticks are dropped). Returns how many tasks ran.
  std::size_t runUntilIdle(std::size_t maxRuns = kDefaultMaxRuns);

  // Moves the clock forward by `delta` step by step: to each due timer's deadline in turn, where
  // the timer fires (so now() equals its deadline inside it) followed by the tasks it posts, then
  // to the end. A periodic timer fires once for every interval the move spans. Tasks queued
  // before the move run first, at the current time. When `maxRuns` tasks ran, the rest of the
  // due work waits for the next run call and the clock still moves to the end. Returns how many
  // tasks ran.
  std::size_t advance(Clock::Duration delta, std::size_t maxRuns = kDefaultMaxRuns);

  // Posted tasks waiting to run.
  [[nodiscard]] std::size_t pendingTasks() const;
  // The deadline of the earliest timer that is armed and not cancelled.
  [[nodiscard]] std::optional<Clock::TimePoint> nextTimerDeadline() const;

 private:
  TimerHandle startTimer(Clock::Duration delay, Clock::Duration interval, Task task);
  enum class Step { kIdle, kRan, kDropped };
  // Runs one queued task or one due timer.
  Step runOne();
  // Runs until idle at the current time or `maxRuns` tasks ran.
  std::size_t drain(std::size_t maxRuns);

  ManualClock& clock_;
  const StopSignal stop_;  // the token of posted tasks
  std::atomic<bool> running_{false};
  mutable std::mutex mutex_;  // guards the fields below
  bool accepting_ = true;
  std::deque<Task> queue_;
  TimerQueue timers_;
};

}  // namespace pinmark
