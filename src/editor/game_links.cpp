// Links between programs and presets, and the monitor choice, as the settings pages change them.
#include "editor/game_links.h"

#include <algorithm>

#include "base/text.h"
#include "config/game_settings.h"
#include "editor/preset_names.h"

namespace pinmark {

Status linkProgram(AppState& state, std::string_view typed, std::string_view preset) {
  std::string_view name = trimUnicodeSpace(typed);
  // For a path such as "C:\Games\play.exe" only "play.exe" is kept, with either kind of slash. A
  // text ending in a slash leaves an empty name, which the next check refuses.
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string_view::npos) name = trimUnicodeSpace(name.substr(slash + 1));
  if (name.empty()) return Status::fail("Type a program's file name, or pick an open one.");
  // Measured in bytes after the folders are cut off, so a long path with a short file name passes.
  if (name.size() > kMaxProgramNameLength) return Status::fail("That file name is too long.");
  if (!presetNameTaken(state, preset)) return Status::fail("Choose a preset for the program.");
  // Relinking changes the existing entry in place, which keeps its position and stored spelling
  // and avoids a second link for the same program.
  for (GamePreset& link : state.gamePresets) {
    if (sameProgram(link.program, name)) {
      link.preset = std::string(preset);
      return Status::success();
    }
  }
  state.gamePresets.push_back({std::string(name), std::string(preset)});
  return Status::success();
}

void unlinkProgram(AppState& state, size_t index) {
  if (index < state.gamePresets.size())
    state.gamePresets.erase(state.gamePresets.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string nextInList(const std::vector<std::string>& list, std::string_view current) {
  if (list.empty()) return {};
  const auto it = std::find(list.begin(), list.end(), current);
  // With {A, B}, A gives B, while B and an unlisted name both give A.
  if (it == list.end() || it + 1 == list.end()) return list.front();
  return *(it + 1);
}

std::vector<std::string> presetChoices(const AppState& state) {
  std::vector<std::string> names;
  for (std::string_view builtIn : DefaultPresetOrder) {
    // A built-in name missing from the state's presets is skipped, so each name offered here
    // exists.
    if (state.presets.count(std::string(builtIn)) != 0) names.emplace_back(builtIn);
  }
  std::vector<std::string> own;
  for (const auto& entry : state.customPresets)
    own.push_back(entry.first);
  // Sorted apart from the built-in names, which keep their fixed order in front.
  std::sort(own.begin(), own.end(), presetNameLess);
  names.insert(names.end(), own.begin(), own.end());
  return names;
}

std::string nextMonitor(const std::vector<std::string>& names, std::string_view current) {
  if (current.empty()) return names.empty() ? std::string() : names.front();
  const auto it = std::find(names.begin(), names.end(), current);
  // Unlike nextInList, the end leads to "" and not to the first name: with {A, B} the cycle is "",
  // A, B, "".
  if (it == names.end() || it + 1 == names.end()) return {};
  return *(it + 1);
}

std::string monitorLabel(const std::vector<std::string>& names, std::string_view current) {
  if (current.empty()) return "Primary monitor";
  if (std::find(names.begin(), names.end(), current) != names.end()) return std::string(current);
  return std::string(current) + " (not connected: primary used)";
}

}  // namespace pinmark
