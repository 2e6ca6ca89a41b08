// The real steady clock and overflow-free deadline arithmetic.
#include "base/clock.h"

namespace pinmark {

const SteadyClock& SteadyClock::instance() {
  // Never destroyed: threads left running at exit may still read it.
  static const SteadyClock* const clock = new SteadyClock();
  return *clock;
}

Clock::TimePoint SteadyClock::now() const {
  return std::chrono::steady_clock::now();
}

void SteadyClock::sleepUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                             TimePoint deadline) const {
  cv.wait_until(lock, deadline);
}

Clock::TimePoint timeAfter(Clock::TimePoint t, Clock::Duration d) {
  if (d <= Clock::Duration::zero()) return t;
  if (t > Clock::TimePoint::max() - d) return Clock::TimePoint::max();
  return t + d;
}

}  // namespace pinmark
