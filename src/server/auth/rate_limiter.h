// Limits on attempts (sign-in, registration, new crosshairs) per key (a client address, an
// account name, an account id): each key may make `burst` attempts at once and then one more
// every `interval`. Kept as one "next free time" per key (the generic cell-rate algorithm), so
// the exact wait can be told to the client. Memory is bounded: keys whose wait is over are
// forgotten, and when the table is full of keys still waiting, the one whose wait ends soonest
// is forgotten early to make room, so that newcomers are always served. Both take logarithmic
// time; a full table is reported in the log at most once per interval.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "server/app/wall_clock.h"

namespace pinmark::server {

struct RateLimit {
  int64_t burst = 10;              // attempts allowed at once, at least 1
  int64_t intervalMillis = 30000;  // one more attempt per interval, at least 1 ms
};

class RateLimiter {
 public:
  // name: what the keys are, for the log ("sign-in addresses").
  RateLimiter(RateLimit limit, const WallClock& clock, size_t maxTracked = 100000,
              std::string name = "rate limit");

  // Counts one attempt for key. Returns 0 when it is allowed, else the milliseconds until the
  // next attempt will be (the attempt is then not counted).
  int64_t take(std::string_view key);
  // Forgets key's attempts: it has its whole burst again.
  void forget(std::string_view key);

  // Keys tracked now (for tests).
  size_t tracked() const;

  // How often at most a full table is logged.
  static constexpr int64_t kFullLogIntervalMillis = 60'000;

 private:
  using Table = std::unordered_map<std::string, int64_t>;  // key -> theoretical arrival time
  void erase(Table::iterator it);
  void forgetPast(int64_t now);
  void makeRoom(int64_t now);

  const RateLimit limit_;
  const WallClock& clock_;
  const size_t maxTracked_;
  const std::string name_;
  mutable std::mutex mutex_;
  Table nextFree_;
  // The same entries ordered by when their wait ends; the views point into nextFree_'s keys,
  // which stay in place while their entries exist.
  std::set<std::pair<int64_t, std::string_view>> byEnd_;
  int64_t lastFullLog_ = 0;
  bool loggedFull_ = false;
  uint64_t evictedSinceLog_ = 0;
};

// "Please try again in 42 seconds." style wording of a wait.
std::string describeWait(int64_t millis);

}  // namespace pinmark::server
