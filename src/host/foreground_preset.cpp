// The foreground program's preset.
#include "host/foreground_preset.h"

namespace pinmark {

namespace {

// Picks the crosshair for the program in front: chooseForForeground takes the first link that
// matches its name and looks up that preset, the user's own before a built-in one of the same
// name. The result points into the state's maps.
const CrosshairConfig* presetNamed(const AppState& state, const std::string& name) {
  if (auto own = state.customPresets.find(name); own != state.customPresets.end())
    return &own->second;
  if (auto builtIn = state.presets.find(name); builtIn != state.presets.end())
    return &builtIn->second;
  return nullptr;
}

}  // namespace

ForegroundChoice chooseForForeground(const AppState& state, std::string_view program,
                                     bool ownWindow) {
  ForegroundChoice choice;
  if (ownWindow) return choice;  // the user's own crosshair, shown
  if (!program.empty()) {
    for (const GamePreset& link : state.gamePresets) {
      if (!sameProgram(link.program, program)) continue;
      choice.linked = presetNamed(state, link.preset);
      // The first match decides, even when its preset is not found and linked stays null.
      break;
    }
  }
  choice.show = !state.onlyWithLinkedGames || choice.linked != nullptr;
  return choice;
}

std::string_view programFileName(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace pinmark
