// The crosshair renderer: the drawCrosshair entry and the cache of decoded crosshair images.
// The pieces it draws with have headers of their own (custom_lines.h, image_crosshair.h,
// blit_rotated.h, hue.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "config/crosshair_config.h"
#include "render/pixels.h"

namespace pinmark {

// Size of the square scratch buffer a rotated crosshair is drawn into before it is turned.
inline constexpr int64_t kRotationBufferSize = 256;

// Draws crosshairs; one per program. Safe to use from several threads at once: the image
// cache has its own lock and drawing keeps no other state.
class CrosshairRenderer {
 public:
  explicit CrosshairRenderer(std::string assetsDir);
  CrosshairRenderer(const CrosshairRenderer&) = delete;
  CrosshairRenderer& operator=(const CrosshairRenderer&) = delete;

  // Draws cfg centred on pixel (cx, cy) of dst, every length multiplied by scale. Draws over
  // what is there; never clears dst first.
  void drawCrosshair(const RgbaView& dst, const CrosshairConfig& cfg, int64_t cx, int64_t cy,
                     double scale);

  // The decoded image crosshairs/<filename> (colour samples premultiplied by alpha), from the
  // cache or loaded now; null when the name is refused or the file is missing or not a PNG.
  std::shared_ptr<const RgbaImage> loadOrGetImage(const std::string& filename);

  // The image crosshair named by cfg.Crosshair ("Simple.png" when empty), tinted with the
  // crosshair colour; nothing when the picture cannot be loaded.
  void drawImageCrosshair(const RgbaView& dst, const CrosshairConfig& cfg, int64_t cx, int64_t cy,
                          double scale);

  const std::string& assetsDir() const { return assetsDir_; }

 private:
  std::string assetsDir_;
  std::map<std::string, std::shared_ptr<const RgbaImage>> cachedImages_;
  std::mutex mu_;
};

}  // namespace pinmark
