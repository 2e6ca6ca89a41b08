// The shared state of a stop signal: an atomic flag for polling and a clock waiter for waits.
#include "base/stop_signal.h"

#include <atomic>

#include "base/clock_waiter.h"

namespace pinmark {
namespace detail {

struct StopState {
  explicit StopState(const Clock& clock) : waiter(clock) {}
  ClockWaiter waiter;
  std::atomic<bool> stopped{false};
};

}  // namespace detail

bool StopToken::stopped() const {
  return state_->stopped.load();
}

bool StopToken::waitFor(Clock::Duration timeout) const {
  return waitUntil(timeAfter(state_->waiter.clock().now(), timeout));
}

bool StopToken::waitUntil(Clock::TimePoint deadline) const {
  detail::StopState& s = *state_;
  std::unique_lock<std::mutex> lock(s.waiter.mutex());
  return !s.waiter.waitUntil(lock, deadline, [&] { return s.stopped.load(); });
}

void StopToken::wait() const {
  detail::StopState& s = *state_;
  std::unique_lock<std::mutex> lock(s.waiter.mutex());
  s.waiter.wait(lock, [&] { return s.stopped.load(); });
}

const Clock& StopToken::clock() const {
  return state_->waiter.clock();
}

StopSignal::StopSignal(const Clock& clock) : state_(std::make_shared<detail::StopState>(clock)) {}

bool StopSignal::stop() const {
  detail::StopState& s = *state_;
  if (s.stopped.exchange(true)) return false;
  // Waiters test the flag under the mutex; passing through it orders this store before their
  // next test or after their sleep began, so the notification is never lost.
  { std::lock_guard<std::mutex> lock(s.waiter.mutex()); }
  s.waiter.notifyAll();
  return true;
}

bool StopSignal::stopped() const {
  return state_->stopped.load();
}

}  // namespace pinmark
