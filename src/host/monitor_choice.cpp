// Choosing the overlay's monitor and centring windows on it.
#include "host/monitor_choice.h"

#include <algorithm>

namespace pinmark {

// One pass settles it: a name match returns at once and so beats a primary monitor listed before
// it, while first and primary keep the earliest usable entry of their kind as fallbacks.
MonitorRect chooseMonitor(const std::vector<MonitorRect>& monitors, std::string_view preferredName,
                          int32_t screenWidth, int32_t screenHeight) {
  const MonitorRect* first = nullptr;
  const MonitorRect* primary = nullptr;
  for (const MonitorRect& m : monitors) {
    if (m.width <= 0 || m.height <= 0) continue;
    if (!preferredName.empty() && m.name == preferredName) return m;
    if (!first) first = &m;
    if (m.primary && !primary) primary = &m;
  }
  if (primary) return *primary;
  if (first) return *first;
  return MonitorRect{"", 0, 0, std::max(screenWidth, 0), std::max(screenHeight, 0), false};
}

WindowOrigin centredOn(const MonitorRect& monitor, int32_t width, int32_t height, int32_t margin) {
  const auto axis = [margin](int32_t start, int32_t extent, int32_t size) {
    // Taken in 64 bits so the subtraction cannot overflow. An extent of 1920 and a size of 800
    // leave 1120 free, an offset of 560; an extent of 600 leaves -200, so margin is used.
    const int64_t free = int64_t{extent} - size;
    const int64_t offset = free < 0 ? int64_t{margin} : free / 2;
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{start} + offset, INT32_MIN, INT32_MAX));
  };
  return {axis(monitor.x, monitor.width, width), axis(monitor.y, monitor.height, height)};
}

}  // namespace pinmark
