// The losses every game-code export shares.
#include "codes/export_losses.h"

#include <cmath>

namespace pinmark::codes {

// Appends without clearing lost, so sentences already there stay; several of the tests can fire
// for one config.
void AddCommonLosses(const CrosshairConfig& cfg, std::vector<std::string>& lost) {
  if (!cfg.CustomLines) {
    lost.push_back("The image crosshair cannot be exported: the code holds the line settings.");
  }
  if (cfg.EnableHue && cfg.Hue != 0) lost.push_back("The hue shift is left out.");
  // Whole turns lose nothing: 720 leaves 0, while 450 leaves 90 and is reported.
  if (std::fmod(cfg.Rotation, 360.0) != 0) lost.push_back("The rotation is left out.");
  if (cfg.OffsetX != 0 || cfg.OffsetY != 0) {
    lost.push_back("The offset from the screen centre is left out.");
  }
}

}  // namespace pinmark::codes
