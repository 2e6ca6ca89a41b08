// The foreground program's preset.
#include "host/foreground_preset.h"

namespace pinmark {

namespace {

// Picks the crosshair for the foreground program. A game link that matches the program names a
// preset, which is looked up among the user's own presets first and then among the built-in ones,
// so an own preset hides a built-in one of the same name.
const CrosshairConfig* presetNamed(const AppState& state, const std::string& name) {
  if (auto own = state.CustomPresets.find(name); own != state.CustomPresets.end())
    return &own->second;
  if (auto builtIn = state.Presets.find(name); builtIn != state.Presets.end())
    return &builtIn->second;
  return nullptr;
}

}  // namespace

ForegroundChoice ChooseForForeground(const AppState& state, std::string_view program) {
  ForegroundChoice choice;
  if (!program.empty()) {
    for (const GamePreset& link : state.GamePresets) {
      if (!SameProgram(link.Program, program)) continue;
      choice.linked = presetNamed(state, link.Preset);
      // The first link for the program decides, even when its preset does not exist; later links
      // are not tried.
      break;
    }
  }
  choice.show = !state.OnlyWithLinkedGames || choice.linked != nullptr;
  return choice;
}

std::string_view ProgramFileName(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace pinmark
