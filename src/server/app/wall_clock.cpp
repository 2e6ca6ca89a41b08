// The system's wall clock.
#include "server/app/wall_clock.h"

#include <chrono>

namespace pinmark::server {

int64_t SystemWallClock::nowMillis() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace pinmark::server
