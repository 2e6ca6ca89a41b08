// The renderer object: the drawCrosshair entry point, image crosshairs by name, and the image
// cache.
#include "render/crosshair_renderer.h"

#include <cmath>

#include "base/file_path.h"
#include "platform/read_regular_file.h"
#include "render/blit_rotated.h"
#include "render/custom_lines.h"
#include "render/image_crosshair.h"
#include "render/image_file.h"
#include "render/png_image.h"

namespace pinmark {

CrosshairRenderer::CrosshairRenderer(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

void CrosshairRenderer::drawCrosshair(const RgbaView& dst, const CrosshairConfig& cfg, int64_t cx,
                                      int64_t cy, double scale) {
  if (!(cfg.opacity > 0)) return;  // also NaN
  // Whole turns such as 360 or -720 leave 0 and take the direct path below. A NaN or infinite
  // rotation gives NaN and takes the turning path, where blitRotated draws nothing because the
  // cosine is not finite.
  const double r = std::fmod(cfg.rotation, 360.0);
  if (r != 0 || std::isnan(r)) {
    // Drawn upright into a scratch square, then turned onto dst. One scratch buffer per
    // thread, reused, so a slider drag does not allocate on every step.
    thread_local RgbaImage tmp;
    tmp.reset(kRotationBufferSize, kRotationBufferSize);
    const RgbaView tv = tmp.view();
    // 128, the same point blitRotated turns the square about, so the centre lands on (cx, cy).
    // Parts reaching beyond the square are cut off before the turn.
    const int64_t mid = kRotationBufferSize / 2;
    if (cfg.customLines) {
      drawCustomLines(tv, cfg, mid, mid, scale);
    } else {
      drawImageCrosshair(tv, cfg, mid, mid, scale);
    }
    blitRotated(dst, tmp, cx, cy, cfg.rotation);
    return;
  }
  if (cfg.customLines) {
    drawCustomLines(dst, cfg, cx, cy, scale);
  } else {
    drawImageCrosshair(dst, cfg, cx, cy, scale);
  }
}

void CrosshairRenderer::drawImageCrosshair(const RgbaView& dst, const CrosshairConfig& cfg,
                                           int64_t cx, int64_t cy, double scale) {
  // The conditional yields a temporary string in both cases, a copy of cfg.crosshair included;
  // binding it to a const reference keeps it alive to the end of the function.
  const std::string& name = cfg.crosshair.empty() ? std::string("Simple.png") : cfg.crosshair;
  const std::shared_ptr<const RgbaImage> src = loadOrGetImage(name);
  if (src) drawTintedImage(dst, *src, cfg, cx, cy, scale);
}

std::shared_ptr<const RgbaImage> CrosshairRenderer::loadOrGetImage(const std::string& filename) {
  // Held through reading and decoding, so two threads asking for one new name load it once;
  // meanwhile requests for cached images wait as well.
  const std::lock_guard lock(mu_);
  if (const auto it = cachedImages_.find(filename); it != cachedImages_.end()) return it->second;
  if (!isPlainImageName(filename)) return nullptr;

  const std::string path = pathToUtf8(joinPath(pathFromUtf8(assetsDir_), {"crosshairs", filename}));
  auto bytes = readRegularFile(path, kMaxImageFileBytes);
  // Failures are not cached: a file added later is found at the next call, but a missing one is
  // tried again on every draw.
  if (!bytes) return nullptr;
  auto img = decodePngPremultiplied(*bytes);
  if (!img) return nullptr;
  auto shared = std::make_shared<const RgbaImage>(std::move(img).value());
  cachedImages_.emplace(filename, shared);
  return shared;
}

}  // namespace pinmark
