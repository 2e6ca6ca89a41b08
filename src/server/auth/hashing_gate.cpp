// The bounded gate in front of password hashing.
#include "server/auth/hashing_gate.h"

#include <algorithm>
#include <chrono>

namespace pinmark::server {

// Counts free slots under one mutex: enter takes one or waits for one, leave returns one and wakes
// a waiter. The limits are clamped first and free_ starts from the clamped value, so a configured
// zero slots still lets one caller in.
HashingGate::HashingGate(HashingGateLimits limits)
    : limits_{std::max(1, limits.slots), std::max(0, limits.maxWaiting),
              std::max<int64_t>(0, limits.maxWaitMillis)},
      free_(limits_.slots) {}

bool HashingGate::enter() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (free_ > 0) {
    --free_;
    return true;
  }
  if (waiting_ >= limits_.maxWaiting) return false;
  ++waiting_;
  const bool got = freed_.wait_for(lock, std::chrono::milliseconds(limits_.maxWaitMillis),
                                   [this] { return free_ > 0; });
  --waiting_;
  if (!got) return false;
  // The wait returns with the mutex held again, so no other caller can take the slot before this
  // line.
  --free_;
  return true;
}

void HashingGate::leave() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++free_;
  }
  freed_.notify_one();
}

int HashingGate::waiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_;
}

}  // namespace pinmark::server
