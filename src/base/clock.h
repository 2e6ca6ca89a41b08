// The injected monotonic clock: code that reads the time or waits for it takes a Clock, so tests
// step time by hand (ManualClock) instead of sleeping. Here: the interface and the real clock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pinmark {

class ClockWaiter;

// A monotonic clock. Every clock outlives everything that reads it or waits on it.
class Clock {
 public:
  using Duration = std::chrono::steady_clock::duration;
  using TimePoint = std::chrono::steady_clock::time_point;

  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual ~Clock() = default;

  [[nodiscard]] virtual TimePoint now() const = 0;

 private:
  // The seam used by ClockWaiter, the one place that waits for a time on a clock.
  friend class ClockWaiter;
  // Blocks on `cv`, releasing `lock` meanwhile, until notified, until about `deadline`, or
  // spuriously; callers re-check their condition and the time in a loop.
  virtual void sleepUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                          TimePoint deadline) const = 0;
  // A clock that jumps calls ClockWaiter::timeChanged on every attached waiter after each jump.
  virtual void attach(ClockWaiter& waiter) const = 0;
  virtual void detach(ClockWaiter& waiter) const = 0;
};

// std::chrono::steady_clock.
class SteadyClock final : public Clock {
 public:
  // The process-wide instance; it lives until the process ends.
  static const SteadyClock& instance();

  [[nodiscard]] TimePoint now() const override;

 private:
  void sleepUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                  TimePoint deadline) const override;
  void attach(ClockWaiter&) const override {}
  void detach(ClockWaiter&) const override {}
};

// `t` + `d` without overflow: a negative `d` counts as zero, and the sum stops at
// TimePoint::max(), which means "never".
[[nodiscard]] Clock::TimePoint timeAfter(Clock::TimePoint t, Clock::Duration d);

}  // namespace pinmark
