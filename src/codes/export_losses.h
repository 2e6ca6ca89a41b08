// What no game code holds, shared by the CS and Valorant exports.
#pragma once

#include <string>
#include <vector>

#include "config/crosshair_config.h"

namespace pinmark::codes {

// Hue shift, rotation, position offsets and image crosshairs, one sentence each.
void addCommonLosses(const CrosshairConfig& cfg, std::vector<std::string>& lost);

}  // namespace pinmark::codes
