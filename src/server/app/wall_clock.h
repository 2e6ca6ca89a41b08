// The service's clock: wall time in milliseconds since the Unix epoch, because token expiry and
// creation times are stored and compared across server instances. Injected everywhere time is
// read, so tests move it by hand.
#pragma once

#include <atomic>
#include <cstdint>

namespace pinmark::server {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual int64_t nowMillis() const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  int64_t nowMillis() const override;
};

// A clock that moves only when told to; safe to read and move from any thread.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(int64_t startMillis) : now_(startMillis) {}
  int64_t nowMillis() const override { return now_.load(); }
  void advance(int64_t millis) { now_.fetch_add(millis); }

 private:
  std::atomic<int64_t> now_;
};

}  // namespace pinmark::server
