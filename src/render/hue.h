// The crosshair colour: the settings' colour at an opacity, turned in hue when asked for.
#pragma once

#include "base/color.h"
#include "config/crosshair_config.h"

namespace pinmark {

// The crosshair colour at the given opacity (0..1), hue-rotated when cfg asks for it.
Color resolveColor(const CrosshairConfig& cfg, double alpha);

// c with its hue turned by deg degrees (HSV model); A is kept.
Color rotateHueRGBA(Color c, double deg);

}  // namespace pinmark
