// A gate in front of expensive work (password hashing): at most `slots` callers inside at once,
// at most `maxWaiting` more waiting for a slot, and none waiting longer than `maxWaitMillis`.
// A caller turned away is told so at once instead of holding a worker thread indefinitely.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace pinmark::server {

struct HashingGateLimits {
  int slots = 2;                 // callers inside at once, at least 1
  int maxWaiting = 8;            // callers waiting for a slot; beyond it Enter refuses at once
  int64_t maxWaitMillis = 2000;  // the longest wait for a slot
};

class HashingGate {
 public:
  explicit HashingGate(HashingGateLimits limits);
  HashingGate(const HashingGate&) = delete;
  HashingGate& operator=(const HashingGate&) = delete;

  // Takes a slot, waiting within the limits. False: no slot (too many waiting, or the wait
  // ran out); Leave must then not be called.
  bool enter();
  void leave();

  // Callers waiting now (for tests).
  int waiting() const;

 private:
  const HashingGateLimits limits_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  int free_;
  int waiting_ = 0;
};

// Holds a slot of a gate while alive, if Enter gave one.
class HashingGateSlot {
 public:
  explicit HashingGateSlot(HashingGate& gate) : gate_(gate), held_(gate.enter()) {}
  ~HashingGateSlot() {
    if (held_) gate_.leave();
  }
  HashingGateSlot(const HashingGateSlot&) = delete;
  HashingGateSlot& operator=(const HashingGateSlot&) = delete;

  bool held() const { return held_; }

 private:
  HashingGate& gate_;
  const bool held_;
};

}  // namespace pinmark::server
