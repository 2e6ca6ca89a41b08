// The overlay's picture and place: the crosshair drawn into a reused 256 x 256 buffer and
// turned into the premultiplied BGRA bytes a layered window shows, and the window's top-left
// corner on the screen.
#pragma once

#include <cstdint>

#include "config/crosshair_config.h"
#include "host/window_system.h"
#include "render/overlay_picture.h"

namespace pinmark {

inline constexpr int32_t kOverlaySize = 256;
inline constexpr int64_t kOverlayBytes = int64_t{kOverlaySize} * kOverlaySize * 4;

// ((screen - 256) / 2 + offset) on each axis, halves rounded toward zero, the sum wrapped to
// 32 bits as the window system takes it.
struct OverlayPosition {
  int32_t x = 0, y = 0;
  bool operator==(const OverlayPosition&) const = default;
};
OverlayPosition overlayTopLeft(ScreenSize screen, int64_t offsetX, int64_t offsetY);

class OverlayPainter {
 public:
  explicit OverlayPainter(CrosshairRenderer& renderer);

  // Writes kOverlayBytes bytes to out: cfg drawn at the centre (128, 128) when visible, all
  // transparent otherwise. Only what changed since the last picture is drawn again: nothing
  // when cfg differs from it in its offsets alone, the colour stage when only the colour or the
  // opacity changed.
  void paint(const CrosshairConfig& cfg, bool visible, uint8_t* out);

 private:
  CrosshairRenderer& renderer_;
  OverlayPicture picture_;
};

static_assert(OverlayPicture::kSide == kOverlaySize &&
              OverlayPicture::kBytes == static_cast<size_t>(kOverlayBytes));

}  // namespace pinmark
