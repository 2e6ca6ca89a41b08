// A stop request: the owner's StopSignal raises it once, from any thread; work holding a StopToken
// polls it or waits on it together with time ("wait 1.5 s unless stopped").
#pragma once

#include <memory>
#include <utility>

#include "base/clock.h"

namespace pinmark {

namespace detail {
struct StopState;
}

// The watching side. Copies share one signal. Cheap to copy; safe to use from any thread.
class StopToken {
 public:
  [[nodiscard]] bool stopped() const;

  // Waits until `timeout` has passed on the clock and returns true, or returns false as soon as
  // the stop is requested (at once when it already was).
  [[nodiscard]] bool waitFor(Clock::Duration timeout) const;
  // The same with a deadline on the clock.
  [[nodiscard]] bool waitUntil(Clock::TimePoint deadline) const;
  // Waits without a time limit until the stop is requested.
  void wait() const;

  [[nodiscard]] const Clock& clock() const;

 private:
  friend class StopSignal;
  explicit StopToken(std::shared_ptr<detail::StopState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::StopState> state_;
};

// The owning side. Copies share one signal, so any copy can stop it.
class StopSignal {
 public:
  // Waits on the signal measure time on `clock`, which must outlive every copy and token.
  explicit StopSignal(const Clock& clock);

  // Requests the stop: idempotent, safe from any thread (also from work holding a token), wakes
  // every waiter at once and never waits for anything. Returns true for the call that made the
  // request, false when it had been made already.
  bool stop() const;
  [[nodiscard]] bool stopped() const;
  [[nodiscard]] StopToken token() const { return StopToken(state_); }

 private:
  std::shared_ptr<detail::StopState> state_;
};

}  // namespace pinmark
