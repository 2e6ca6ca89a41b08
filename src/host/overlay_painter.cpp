// The overlay's bitmap and position.
#include "host/overlay_painter.h"

#include <cstring>

#include "render/crosshair_renderer.h"

namespace pinmark {

namespace {

int32_t wrap32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

int32_t axis(int32_t screen, int64_t offset) {
  const int64_t half = (int64_t{screen} - kOverlaySize) / 2;
  // Unsigned addition wraps instead of overflowing; the window system takes 32 bits.
  return wrap32(static_cast<int64_t>(static_cast<uint64_t>(half) + static_cast<uint64_t>(offset)));
}

}  // namespace

OverlayPosition overlayTopLeft(ScreenSize screen, int64_t offsetX, int64_t offsetY) {
  return {axis(screen.width, offsetX), axis(screen.height, offsetY)};
}

OverlayPainter::OverlayPainter(CrosshairRenderer& renderer)
    : renderer_(renderer), img_(kOverlaySize, kOverlaySize) {}

void OverlayPainter::paint(const CrosshairConfig& cfg, bool visible, uint8_t* out) {
  if (!visible) {
    std::memset(out, 0, static_cast<size_t>(kOverlayBytes));
    return;
  }
  // The offsets move the window, not the picture: a crosshair that differs from the one in img_
  // only in them (an offset drag, the overlay shown again) is converted again, not redrawn.
  if (drawnCfg_) {
    drawnCfg_->offsetX = cfg.offsetX;
    drawnCfg_->offsetY = cfg.offsetY;
    if (*drawnCfg_ == cfg) {
      drawn_ = premultipliedBgraInto(img_, out);
      return;
    }
  }
  // Only the rows the last crosshair touched need clearing: the rest is still zero.
  const size_t stride = static_cast<size_t>(img_.stride());
  std::memset(img_.data() + static_cast<size_t>(drawn_.first) * stride, 0,
              static_cast<size_t>(drawn_.last - drawn_.first) * stride);
  renderer_.drawCrosshair(img_.view(), cfg, kOverlaySize / 2, kOverlaySize / 2, 1);
  drawn_ = premultipliedBgraInto(img_, out);
  if (drawnCfg_) {
    *drawnCfg_ = cfg;  // reuses the strings' storage
  } else {
    drawnCfg_ = cfg;
  }
}

}  // namespace pinmark
