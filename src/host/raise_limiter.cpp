// The overlay's re-raise pacing.
#include "host/raise_limiter.h"

namespace pinmark {

void RaiseLimiter::request() {
  waiting_ = true;
}

bool RaiseLimiter::due(Clock::TimePoint now) {
  if (!waiting_) return false;
  // last_ is empty until the first raise, so that one never waits; after a raise at 1000 ms the
  // next is held until 1250 ms.
  if (last_ && now < *last_ + kRaisePause) return false;
  waiting_ = false;
  last_ = now;
  return true;
}

std::optional<Clock::TimePoint> RaiseLimiter::nextDue() const {
  if (!waiting_) return std::nullopt;
  if (!last_) return Clock::TimePoint{};
  return *last_ + kRaisePause;
}

}  // namespace pinmark
