// The layer surface's buffer size, scale and the bitmap's place in it.
#include "host/linux/wayland/layer_geometry.h"

#include <algorithm>

#include "host/overlay_painter.h"

namespace pinmark::linux_host {

LayerGeometry layerGeometry(int32_t outputScale, int64_t offsetX, int64_t offsetY) {
  LayerGeometry g;
  g.scale = std::clamp(outputScale, 1, kMaxBufferScale);
  g.logicalEdge = (kOverlaySize + g.scale - 1) / g.scale;
  g.bufferEdge = g.logicalEdge * g.scale;
  g.pad = (g.bufferEdge - kOverlaySize) / 2;
  // Device pixels to surface-local units, toward zero like the centring.
  const auto local = [&](int64_t offset) {
    return static_cast<int32_t>(std::clamp(offset, -kMaxLayerOffset, kMaxLayerOffset) / g.scale);
  };
  g.subX = local(offsetX);
  g.subY = local(offsetY);
  return g;
}

CentreOffset offsetFromCentre(ScreenSize screen, int32_t x, int32_t y) {
  const OverlayPosition centred = overlayTopLeft(screen, 0, 0);
  return {int64_t{x} - centred.x, int64_t{y} - centred.y};
}

}  // namespace pinmark::linux_host
