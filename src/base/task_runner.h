// Where background work and timers run: the interface editor and host code is written against.
// ThreadTaskRunner runs the work on worker threads; ManualTaskRunner runs it only when a test or a
// scripted run says so, on its own thread, with a hand-moved clock.
#pragma once

#include <chrono>

#include "base/clock.h"
#include "base/stop_signal.h"
#include "base/task.h"
#include "base/timer_handle.h"

namespace pinmark {

// Every call is safe from any thread, including from inside a task of the same runner, and none
// of them runs or waits for a task. Tasks run in the order of their posting only as far as the
// implementation says; timers with the same deadline fire in the order they were started.
//
// A task receives a StopToken (see Task). For a timer's task it is stopped by the timer's
// cancel(); for every task it is stopped when the runner shuts down.
class TaskRunner {
 public:
  TaskRunner() = default;
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;
  virtual ~TaskRunner() = default;

  // Runs `task` soon, away from the caller. Returns false, dropping the task unrun, when the
  // runner no longer accepts work (it is shutting down) or the task is empty.
  virtual bool post(Task task) = 0;

  // A one-shot timer: runs `task` once, `delay` from now on clock(), unless cancelled first. A
  // delay of zero or less runs it as soon as possible. Dropping the handle does not cancel it.
  // When the runner no longer accepts work the handle comes back already cancelled.
  virtual TimerHandle postDelayed(Clock::Duration delay, Task task) = 0;

  // A periodic timer: runs `task` every `interval` (at least kMinimumTimerInterval), first
  // `interval` from now, until cancelled. Runs of one timer never overlap: when a run takes
  // longer than the interval, the next run starts right after it; a run that starts late runs
  // once. Either way the other missed ticks are dropped and the timer keeps its rhythm. When the
  // runner no longer accepts work the handle comes back already cancelled.
  [[nodiscard]] virtual TimerHandle postPeriodic(Clock::Duration interval, Task task) = 0;

  // The clock deadlines are measured on; use it for stop signals that tasks wait on.
  [[nodiscard]] virtual const Clock& clock() const = 0;
};

// Periodic intervals below this count as this.
inline constexpr Clock::Duration kMinimumTimerInterval = std::chrono::milliseconds(1);

}  // namespace pinmark
