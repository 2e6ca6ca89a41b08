// An overlay that the window system centres itself (a Wayland layer surface): it is told the
// crosshair's offsets from the screen's centre instead of a top-left corner.
#pragma once

#include <cstdint>
#include <functional>

namespace pinmark::linux_host {

class CentredOverlay {
 public:
  virtual ~CentredOverlay() = default;
  // draw writes the 256 x 256 premultiplied BGRA bitmap; the offsets are in device pixels.
  virtual void present(const std::function<void(uint8_t* bgra)>& draw, int64_t offsetX,
                       int64_t offsetY) = 0;
};

}  // namespace pinmark::linux_host
