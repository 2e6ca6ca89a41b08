// Names of own presets: the order the preset menu lists them in, and free names for a new or an
// imported preset, so that neither replaces nor shadows a preset that exists.
#pragma once

#include <string>
#include <string_view>

#include "config/crosshair_config.h"

namespace pinmark {

// Natural order: runs of digits compare by their value ("Custom 2" before "Custom 10"), the
// rest byte by byte; equal values with different leading zeros fall back to the bytes.
bool presetNameLess(std::string_view a, std::string_view b);

// Whether name is taken by a built-in or an own preset.
bool presetNameTaken(const AppState& st, std::string_view name);

// "Custom N" with the smallest N from 1 that no preset has.
std::string nextCustomPresetName(const AppState& st);

// base itself when free, else "base (2)", "base (3)", ... the first that is free. An empty
// base stands for "Imported Crosshair".
std::string freePresetName(const AppState& st, std::string_view base);

}  // namespace pinmark
