// How often the overlay puts itself back on top: at once when it has not done so lately, else
// once when the pause is over, so that two programs that both keep a window on top do not
// restack each other without end.
#pragma once

#include <optional>

#include "base/clock.h"

namespace pinmark {

inline constexpr Clock::Duration kRaisePause = std::chrono::milliseconds(250);

class RaiseLimiter {
 public:
  // Another window went above the overlay at now.
  void request();
  // Whether to raise at now; consumes the request when it says yes.
  bool due(Clock::TimePoint now);
  // When a waiting request falls due; nothing when none waits.
  std::optional<Clock::TimePoint> nextDue() const;

 private:
  bool waiting_ = false;
  std::optional<Clock::TimePoint> last_;
};

}  // namespace pinmark
