// What the Games page and the Overlay page's monitor row do to the state, without drawing: linking
// a typed or picked program to a preset, removing a link, stepping through the open programs,
// the presets and the monitors, and the monitor row's label.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/crosshair_config.h"

namespace pinmark {

// The longest program file name the page takes.
inline constexpr size_t kMaxProgramNameLength = 60;

// Links the program (a file name, or a path whose file name is taken; surrounding blanks
// dropped) to the preset: a program already linked gets the new preset. Fails with the text the
// page shows when no name is left or the preset does not exist.
Status linkProgram(AppState& state, std::string_view typed, std::string_view preset);

// Removes the link at index (nothing happens past the end).
void unlinkProgram(AppState& state, size_t index);

// The entry after current in the list, wrapping around; the first when current is not listed;
// "" when the list is empty.
std::string nextInList(const std::vector<std::string>& list, std::string_view current);

// Every preset by name: the built-in ones in the preset menu's order, then the own ones in its
// natural order.
std::vector<std::string> presetChoices(const AppState& state);

// The monitor after current: "" (the primary one), then each listed name, then "" again. A
// stored name that is not listed is followed by "".
std::string nextMonitor(const std::vector<std::string>& names, std::string_view current);

// What the monitor row shows for the stored choice: "Primary monitor", the name, or the name
// with a remark when it is not connected (the overlay then uses the primary monitor).
std::string monitorLabel(const std::vector<std::string>& names, std::string_view current);

}  // namespace pinmark
