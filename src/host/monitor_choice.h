// The monitor the overlay is centred on, chosen from the monitors the window system lists: the one
// named in the settings, else the primary one, else the first (Xvfb and some drivers mark none
// primary); the whole screen when none is listed. Names are the X outputs' or Windows display
// device names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pinmark {

struct MonitorRect {
  std::string name;
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool primary = false;
  bool operator==(const MonitorRect&) const = default;
};

// Monitors without area are skipped. preferredName may be empty.
MonitorRect chooseMonitor(const std::vector<MonitorRect>& monitors, std::string_view preferredName,
                          int32_t screenWidth, int32_t screenHeight);

// The top-left corner that centres a window of the given size on the monitor, kept at least
// margin pixels inside its top-left corner when it is larger than the monitor.
struct WindowOrigin {
  int32_t x = 0, y = 0;
  bool operator==(const WindowOrigin&) const = default;
};
WindowOrigin centredOn(const MonitorRect& monitor, int32_t width, int32_t height, int32_t margin);

}  // namespace pinmark
