// Attempt limits per client address.
#include "server/auth/rate_limiter.h"

#include <algorithm>

namespace pinmark::server {

RateLimiter::RateLimiter(RateLimit limit, const WallClock& clock, size_t maxTracked)
    : limit_{std::max<int64_t>(1, limit.burst), std::max<int64_t>(1, limit.intervalMillis)},
      clock_(clock),
      maxTracked_(std::max<size_t>(1, maxTracked)) {}

void RateLimiter::forgetPast(int64_t now) {
  for (auto it = nextFree_.begin(); it != nextFree_.end();) {
    if (it->second <= now) {
      it = nextFree_.erase(it);
    } else {
      ++it;
    }
  }
}

int64_t RateLimiter::Take(std::string_view key) {
  const int64_t now = clock_.NowMillis();
  // burst and interval come from the settings, which bound them well below overflow.
  const int64_t allowance = (limit_.burst - 1) * limit_.intervalMillis;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = nextFree_.find(std::string(key));
  if (it == nextFree_.end()) {
    if (nextFree_.size() >= maxTracked_) {
      forgetPast(now);
      if (nextFree_.size() >= maxTracked_) return limit_.intervalMillis;
    }
    it = nextFree_.emplace(std::string(key), now).first;
  }
  const int64_t tat = std::max(it->second, now);
  if (tat - now > allowance) return tat - now - allowance;
  it->second = tat + limit_.intervalMillis;
  return 0;
}

std::string DescribeWait(int64_t millis) {
  const int64_t seconds = std::max<int64_t>(1, (millis + 999) / 1000);
  if (seconds < 90) {
    return "Please try again in " + std::to_string(seconds) +
           (seconds == 1 ? " second." : " seconds.");
  }
  const int64_t minutes = (seconds + 59) / 60;
  if (minutes < 90) return "Please try again in " + std::to_string(minutes) + " minutes.";
  const int64_t hours = (minutes + 59) / 60;
  return "Please try again in " + std::to_string(hours) + " hours.";
}

}  // namespace pinmark::server
