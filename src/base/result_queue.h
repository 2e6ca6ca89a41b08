// The hand-over of background results to the thread that owns the data they change: a task
// pushes a closure, the owning thread runs the queued closures in order. Its lock guards the
// hand-over only; no closure runs while it is held.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "base/clock.h"
#include "base/stop_signal.h"

namespace pinmark {

class ResultQueue {
 public:
  using Closure = std::function<void()>;

  // Waits measure time on `clock`, which must outlive the queue.
  explicit ResultQueue(const Clock& clock) : clock_(clock) {}
  ResultQueue(const ResultQueue&) = delete;
  ResultQueue& operator=(const ResultQueue&) = delete;

  // Any thread: queues the closure, wakes a waiter and calls the wake function (after the lock is
  // released). Empty closures are ignored.
  void push(Closure closure);

  // The function push calls to tell the owning thread that results wait (it posts a message, or
  // sets a flag). Empty: nothing is called.
  void setWake(std::function<void()> wake);

  // Owning thread: runs the closures queued now and those they push, in order. Returns how many
  // ran.
  size_t runAll();

  // Owning thread: waits until a closure is queued (true) or the deadline on the clock has passed
  // with none (false).
  bool waitUntil(Clock::TimePoint deadline);

  [[nodiscard]] bool empty() const;

 private:
  std::optional<Closure> takeOne();

  const Clock& clock_;
  mutable std::mutex mutex_;  // guards the fields below
  std::deque<Closure> queue_;
  std::function<void()> wake_;
  std::optional<StopSignal> arrived_;  // raised by push while the owning thread waits
};

}  // namespace pinmark
