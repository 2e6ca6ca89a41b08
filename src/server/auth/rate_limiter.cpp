// Attempt limits per key, with a bounded table that evicts the soonest-ending waits.
#include "server/auth/rate_limiter.h"

#include <algorithm>

#include "base/log.h"

namespace pinmark::server {

// Stores one time per key and allows an attempt while that time is at most burst - 1 intervals
// ahead of now. take drops entries already past, makes room for a new key if the table is full,
// then decides and moves the time on. nextFree_ finds entries by key and byEnd_ by time; the two
// must change together. The public methods lock mutex_, and the private helpers rely on it being
// held.
RateLimiter::RateLimiter(RateLimit limit, const WallClock& clock, size_t maxTracked,
                         std::string name)
    : limit_{std::max<int64_t>(1, limit.burst), std::max<int64_t>(1, limit.intervalMillis)},
      clock_(clock),
      maxTracked_(std::max<size_t>(1, maxTracked)),
      name_(std::move(name)) {}

void RateLimiter::erase(Table::iterator it) {
  // The set entry must go first: its view points into the key that the table entry owns.
  byEnd_.erase({it->second, std::string_view(it->first)});
  nextFree_.erase(it);
}

// Entries whose wait is over say nothing a missing entry would not; each is dropped once, so
// this costs amortised O(log n) per Take.
void RateLimiter::forgetPast(int64_t now) {
  while (!byEnd_.empty() && byEnd_.begin()->first <= now) {
    erase(nextFree_.find(std::string(byEnd_.begin()->second)));
  }
}

void RateLimiter::makeRoom(int64_t now) {
  while (nextFree_.size() >= maxTracked_ && !byEnd_.empty()) {
    erase(nextFree_.find(std::string(byEnd_.begin()->second)));
    ++evictedSinceLog_;
  }
  // loggedFull_ lets the first report out whatever the clock reads; evictions between reports add
  // up for the next one.
  if (!loggedFull_ || now - lastFullLog_ >= kFullLogIntervalMillis) {
    logLine(name_ + ": table full (" + std::to_string(maxTracked_) +
            " entries); forgetting those whose wait ends soonest (" +
            std::to_string(evictedSinceLog_) + " since the last report)");
    loggedFull_ = true;
    lastFullLog_ = now;
    evictedSinceLog_ = 0;
  }
}

int64_t RateLimiter::take(std::string_view key) {
  const int64_t now = clock_.nowMillis();
  // burst and interval come from the settings, which bound them well below overflow.
  const int64_t allowance = (limit_.burst - 1) * limit_.intervalMillis;
  std::lock_guard<std::mutex> lock(mutex_);
  forgetPast(now);
  auto it = nextFree_.find(std::string(key));
  if (it == nextFree_.end()) {
    if (nextFree_.size() >= maxTracked_) makeRoom(now);
    it = nextFree_.emplace(std::string(key), now).first;
    byEnd_.emplace(now, std::string_view(it->first));
  }
  const int64_t tat = std::max(it->second, now);
  // With burst 3 and interval 1000, allowance is 2000. Three attempts at time 0 move the key's
  // time to 1000, 2000 and 3000; the fourth finds it 3000 ahead and returns 1000.
  if (tat - now > allowance) return tat - now - allowance;
  // Set elements are ordered by time, so the entry is removed under its old time and added under
  // the new one.
  byEnd_.erase({it->second, std::string_view(it->first)});
  it->second = tat + limit_.intervalMillis;
  byEnd_.emplace(it->second, std::string_view(it->first));
  return 0;
}

void RateLimiter::forget(std::string_view key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = nextFree_.find(std::string(key)); it != nextFree_.end()) erase(it);
}

size_t RateLimiter::tracked() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return nextFree_.size();
}

std::string describeWait(int64_t millis) {
  // Each step rounds up, so the wait told is not too short: 89001 ms becomes 90 seconds, which is
  // then worded as 2 minutes.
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
