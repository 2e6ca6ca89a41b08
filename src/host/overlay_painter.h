// The overlay's picture and place: the crosshair drawn into a reused 256 x 256 buffer and
// turned into the premultiplied BGRA bytes a layered window shows, and the window's top-left
// corner on the screen.
#pragma once

#include <cstdint>
#include <optional>

#include "config/crosshair_config.h"
#include "host/window_system.h"
#include "render/overlay_bitmap.h"
#include "render/pixels.h"

namespace pinmark {

class CrosshairRenderer;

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
  // transparent otherwise. The picture is drawn again only when cfg differs from the last one
  // drawn in more than its offsets.
  void paint(const CrosshairConfig& cfg, bool visible, uint8_t* out);

 private:
  CrosshairRenderer& renderer_;
  RgbaImage img_;
  RowSpan drawn_;                            // the rows of img_ that may hold non-zero bytes
  std::optional<CrosshairConfig> drawnCfg_;  // what img_ shows, once it shows anything
};

}  // namespace pinmark
