// A mutex and condition variable whose waits also end at a deadline on an injected clock, also on
// a clock moved by hand (it wakes the waiter when it moves). The building block of stop signals
// and the threaded task runner.
#pragma once

#include <condition_variable>
#include <mutex>

#include "base/clock.h"

namespace pinmark {

class ClockWaiter {
 public:
  // Attaches to `clock`, which must outlive this waiter.
  explicit ClockWaiter(const Clock& clock);
  ~ClockWaiter();
  ClockWaiter(const ClockWaiter&) = delete;
  ClockWaiter& operator=(const ClockWaiter&) = delete;

  [[nodiscard]] const Clock& clock() const { return clock_; }
  // Guards the condition the waits test. Never create or destroy a ClockWaiter while holding it.
  [[nodiscard]] std::mutex& mutex() { return mutex_; }

  // Wakes every wait to re-check its condition. Change the condition under mutex() first.
  void notifyAll() { cv_.notify_all(); }

  // With `lock` holding mutex(): waits until `done()` is true (returns true) or the clock has
  // reached `deadline` (returns done()).
  template <typename Done>
  bool waitUntil(std::unique_lock<std::mutex>& lock, Clock::TimePoint deadline, Done done) {
    while (!done()) {
      const Clock::TimePoint now = clock_.now();
      if (now >= deadline) return false;
      // Long sleeps are cut into pieces so no clock conversion inside the library overflows.
      const Clock::TimePoint wake = timeAfter(now, kLongestSleep);
      clock_.sleepUntil(lock, cv_, deadline < wake ? deadline : wake);
    }
    return true;
  }

  // With `lock` holding mutex(): waits without a time limit until `done()` is true.
  template <typename Done>
  void wait(std::unique_lock<std::mutex>& lock, Done done) {
    cv_.wait(lock, done);
  }

 private:
  friend class ManualClock;
  static constexpr Clock::Duration kLongestSleep = std::chrono::hours(1);

  // Called by a clock that jumped.
  void timeChanged();

  const Clock& clock_;
  std::mutex mutex_;
  std::condition_variable cv_;
};

}  // namespace pinmark
