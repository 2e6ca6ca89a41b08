// The real task runner: a small pool of worker threads that grows on demand, and one timer thread
// that sleeps until the next deadline on the injected clock. A thread with nothing to do ends
// after a short idle time and is started again when work comes, so a runner without work keeps
// no thread.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "base/task_runner.h"

namespace pinmark {

class ThreadTaskRunner final : public TaskRunner {
 public:
  static constexpr std::size_t kDefaultMaxThreads = 4;
  static constexpr Clock::Duration kDefaultIdleTime = std::chrono::seconds(2);

  // Where timer tasks run: on the workers (a long timer task then delays no other timer), or on
  // the timer thread itself, for a runner of short periodic work only: one thread then does
  // what otherwise takes two (each thread costs about a megabyte under Wine), and its timers
  // wait while one of its tasks runs.
  enum class TimerTasks { OnWorkers, OnTimerThread };

  // Starts no thread yet: a worker starts when work is waiting and no worker is free, up to
  // `maxThreads` (at least 1); the timer thread starts with a timer when it is not running.
  //
  // A worker that found the queue empty for `idleTime` ends; the timer thread ends when no timer
  // has been armed for `idleTime`. The idle time is real time (std::chrono::steady_clock), never
  // time on `clock`, so a clock moved by hand neither ends threads nor keeps them; it is at most a
  // day (longer ones count as a day). Threads that ended on their own are joined by the next
  // thread that ends, or by shutdown().
  //
  // `clock` must outlive the runner and any task still running after a shutdown that ran out of
  // time.
  explicit ThreadTaskRunner(const Clock& clock = SteadyClock::instance(),
                            std::size_t maxThreads = kDefaultMaxThreads,
                            Clock::Duration idleTime = kDefaultIdleTime,
                            TimerTasks timerTasks = TimerTasks::OnWorkers);
  // shutdown() without a time limit, unless it was called already.
  ~ThreadTaskRunner() override;

  // Posted tasks start in posting order; with several workers they may run at the same time.
  // Timer tasks run on the workers too, never on the timer thread, unless the runner was made
  // with TimerTasks::OnTimerThread.
  bool post(Task task) override;
  TimerHandle postDelayed(Clock::Duration delay, Task task) override;
  [[nodiscard]] TimerHandle postPeriodic(Clock::Duration interval, Task task) override;
  [[nodiscard]] const Clock& clock() const override;

  // Shuts down in order: stops accepting work (post returns false, timers come back cancelled),
  // cancels every timer (armed and fired-but-not-started ones are dropped unrun; running ones see
  // their token stopped), stops the token of every posted task, lets the posted tasks already
  // queued run, and waits until `deadline` on the runner's clock for all of them to finish; then
  // every thread ends and is joined. Returns true when everything finished in time. Otherwise
  // returns false at the deadline: queued tasks not yet started are dropped and each thread still
  // running a task is detached, to end when its task does.
  //
  // May be called from any thread, also from a task of this runner (which is not waited for).
  // Later calls do nothing and return the first call's result.
  bool shutdown(Clock::TimePoint deadline = Clock::TimePoint::max());

  // The threads running now: the workers and the timer thread, without those that ended on their
  // own; zero once shutdown() returned (threads it left running are not counted). For
  // diagnostics and tests.
  [[nodiscard]] std::size_t threadCount() const;

 private:
  struct Core;
  TimerHandle startTimer(Clock::Duration delay, Clock::Duration interval, Task task);

  std::shared_ptr<Core> core_;
  std::mutex shutdownMutex_;
  bool shutDown_ = false;
  bool finishedInTime_ = true;
};

}  // namespace pinmark
