// Where the overlay's 256 x 256 bitmap goes on a Wayland layer surface. The layer surface is
// left unanchored, so the compositor centres it on the output; the bitmap is shown by a
// sub-surface placed at the crosshair's offsets from that centre. Buffers hold whole device
// pixels at the output's scale, so the crosshair keeps the pixels the other hosts show.
#pragma once

#include <cstdint>

#include "host/window_system.h"

namespace pinmark::linux_host {

// The largest buffer scale taken from the compositor (a bigger one would only grow buffers).
inline constexpr int32_t kMaxBufferScale = 16;
// Offsets farther than this put the crosshair off every screen; they are cut to it.
inline constexpr int64_t kMaxLayerOffset = int64_t{1} << 24;

struct LayerGeometry {
  int32_t scale = 1;           // the buffer scale, 1 ... kMaxBufferScale
  int32_t bufferEdge = 0;      // pixels: 256 rounded up to a multiple of scale
  int32_t logicalEdge = 0;     // surface-local units: bufferEdge / scale
  int32_t pad = 0;             // pixels left of and above the bitmap inside a buffer
  int32_t subX = 0, subY = 0;  // the bitmap surface's place in the centred surface (local units)
  bool operator==(const LayerGeometry&) const = default;
};

// outputScale as the compositor reports it (anything below 1 counts as 1); the offsets in device
// pixels.
LayerGeometry layerGeometry(int32_t outputScale, int64_t offsetX, int64_t offsetY);

// The crosshair's offsets from the screen's centre that gave the overlay's top-left (x, y) on a
// screen of that size: the inverse of overlayTopLeft.
struct CentreOffset {
  int64_t x = 0, y = 0;
  bool operator==(const CentreOffset&) const = default;
};
CentreOffset offsetFromCentre(ScreenSize screen, int32_t x, int32_t y);

}  // namespace pinmark::linux_host
