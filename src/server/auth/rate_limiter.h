// Per-client limits on attempts (sign-in, registration): each client address may make `burst`
// attempts at once and then one more every `interval`. Kept as one "next free time" per
// address (the generic cell-rate algorithm), so the exact wait can be told to the client.
// Memory is bounded: addresses whose wait is over are forgotten, and while the table is full of
// addresses still waiting, new addresses wait too.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/app/wall_clock.h"

namespace pinmark::server {

struct RateLimit {
  int64_t burst = 10;              // attempts allowed at once, at least 1
  int64_t intervalMillis = 30000;  // one more attempt per interval, at least 1 ms
};

class RateLimiter {
 public:
  RateLimiter(RateLimit limit, const WallClock& clock, size_t maxTracked = 100000);

  // Counts one attempt for key. Returns 0 when it is allowed, else the milliseconds until the
  // next attempt will be (the attempt is then not counted).
  int64_t Take(std::string_view key);

 private:
  void forgetPast(int64_t now);

  const RateLimit limit_;
  const WallClock& clock_;
  const size_t maxTracked_;
  std::mutex mutex_;
  std::unordered_map<std::string, int64_t> nextFree_;  // theoretical arrival time per key
};

// "Please try again in 42 seconds." style wording of a wait.
std::string DescribeWait(int64_t millis);

}  // namespace pinmark::server
