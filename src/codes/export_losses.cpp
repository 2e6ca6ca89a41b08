// The losses every game-code export shares.
#include "codes/export_losses.h"

#include <cmath>

namespace pinmark::codes {

// Sentences are appended and what lost already holds is kept. The checks are independent, so one
// config can add several.
void addCommonLosses(const CrosshairConfig& cfg, std::vector<std::string>& lost) {
  if (!cfg.customLines) {
    lost.push_back("The image crosshair cannot be exported: the code holds the line settings.");
  }
  if (cfg.enableHue && cfg.hue != 0) lost.push_back("The hue shift is left out.");
  // Whole turns count as no rotation: 720 leaves remainder 0, while 450 leaves 90 and is reported.
  if (std::fmod(cfg.rotation, 360.0) != 0) lost.push_back("The rotation is left out.");
  if (cfg.offsetX != 0 || cfg.offsetY != 0) {
    lost.push_back("The offset from the screen centre is left out.");
  }
}

}  // namespace pinmark::codes
