// A clock that moves only when told to, for deterministic tests and scripted runs. Safe to read
// and move from any thread; waits on it (stop tokens, the threaded runner's timers) wake up when
// it moves.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "base/clock.h"

namespace pinmark {

class ManualClock final : public Clock {
 public:
  explicit ManualClock(TimePoint start = TimePoint{});

  [[nodiscard]] TimePoint now() const override;

  // Moves the clock forward by `delta` (zero or negative: no move) and wakes every waiter.
  void advance(Duration delta);
  // Moves the clock to `t` if that is later than now() and wakes every waiter.
  void advanceTo(TimePoint t);

 private:
  void sleepUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                  TimePoint deadline) const override;
  void attach(ClockWaiter& waiter) const override;
  void detach(ClockWaiter& waiter) const override;
  void wakeWaiters() const;

  std::atomic<Duration::rep> ticks_;
  mutable std::mutex waitersMutex_;
  mutable std::condition_variable notifyDone_;
  mutable std::vector<ClockWaiter*> waiters_;
  // Waiters being notified right now (one entry per notification under way); detach waits for
  // its own entries so a waiter is never touched after it was destroyed.
  mutable std::vector<ClockWaiter*> notifying_;
};

}  // namespace pinmark
