// The crosshair renderer: DrawCrosshair and its line, image, rotation and hue pieces, and the
// cache of decoded crosshair images.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/color.h"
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
  void DrawCrosshair(const RgbaView& dst, const CrosshairConfig& cfg, int64_t cx, int64_t cy,
                     double scale);

  // The decoded image crosshairs/<filename> (colour samples premultiplied by alpha), from the
  // cache or loaded now; null when the name is refused or the file is missing or not a PNG.
  std::shared_ptr<const RgbaImage> loadOrGetImage(const std::string& filename);

  // The image crosshair named by cfg.Crosshair, tinted with the crosshair colour.
  void drawImageCrosshair(const RgbaView& dst, const CrosshairConfig& cfg, int64_t cx, int64_t cy,
                          double scale);

  const std::string& assetsDir() const { return assetsDir_; }

 private:
  std::string assetsDir_;
  std::map<std::string, std::shared_ptr<const RgbaImage>> cachedImages_;
  std::mutex mu_;
};

std::unique_ptr<CrosshairRenderer> NewCrosshairRenderer(std::string assetsDir);

// The crosshair colour at the given opacity (0..1), hue-rotated when cfg asks for it.
Color resolveColor(const CrosshairConfig& cfg, double alpha);

// The line crosshair: inner and outer lines, centre dot and outline.
void drawCustomLines(const RgbaView& dst, const CrosshairConfig& cfg, int64_t cx, int64_t cy,
                     double scale);

// Lays src, turned clockwise by deg degrees about its centre, onto dst centred on (cx, cy),
// with alpha-weighted bilinear sampling.
void blitRotated(const RgbaView& dst, const RgbaImage& src, int64_t cx, int64_t cy, double deg);

// c with its hue turned by deg degrees (HSV model); A is kept.
Color rotateHueRGBA(Color c, double deg);

}  // namespace pinmark
