// The overlay's bitmap and position.
#include "host/overlay_painter.h"

#include <cstring>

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

OverlayPainter::OverlayPainter(CrosshairRenderer& renderer) : renderer_(renderer) {}

void OverlayPainter::paint(const CrosshairConfig& cfg, bool visible, uint8_t* out) {
  if (!visible) {
    std::memset(out, 0, static_cast<size_t>(kOverlayBytes));
    return;
  }
  picture_.paint(renderer_, cfg, out);
}

}  // namespace pinmark
