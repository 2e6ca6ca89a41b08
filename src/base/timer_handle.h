// The caller's handle on a one-shot or periodic timer of a task runner: cancel it, or ask whether
// it was cancelled. Copies refer to the same timer; dropping every copy does not cancel it.
#pragma once

#include <functional>
#include <memory>

#include "base/stop_signal.h"

namespace pinmark {

class TimerHandle {
 public:
  // Refers to no timer: cancel() does nothing and cancelled() is true.
  TimerHandle() = default;

  // For TaskRunner implementations: `signal` is the timer's stop signal (the token its task
  // receives); `onCancel`, which may be empty, runs once, after the first cancel() stopped it.
  TimerHandle(StopSignal signal, std::function<void()> onCancel);

  // Cancels the timer: idempotent, safe from any thread, also from inside the timer's own task,
  // and never waits. Once it returns the task will not start again. A run that had already started
  // is not interrupted and not waited for: it finishes, and its token reports stopped() (a long
  // task polls it or waits on it). A task that must not act after a cancel made under some lock
  // checks its token under that same lock.
  void cancel() const;

  // True once cancel() was called or the runner shut down (not when a one-shot timer has merely
  // run).
  [[nodiscard]] bool cancelled() const;

 private:
  struct State {
    StopSignal signal;
    std::function<void()> onCancel;
  };
  std::shared_ptr<const State> state_;
};

}  // namespace pinmark
