// F4's preset cycling order: the built-in presets by the byte order of their names.
#pragma once

#include <optional>
#include <string>

#include "config/crosshair_config.h"

namespace pinmark {

// The built-in preset after the active one (wrapping around), or the first one when the
// active preset is not built in; nothing when there is no built-in preset.
std::optional<std::string> nextBuiltInPreset(const AppState& state);

}  // namespace pinmark
