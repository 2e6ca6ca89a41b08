// The next built-in preset.
#include "host/preset_cycle.h"

namespace pinmark {

std::optional<std::string> nextBuiltInPreset(const AppState& state) {
  // A PresetMap is ordered by std::string's comparison, which orders bytes as unsigned.
  if (state.presets.empty()) return std::nullopt;
  auto it = state.presets.find(state.activePreset);
  if (it == state.presets.end()) return state.presets.begin()->first;
  ++it;
  if (it == state.presets.end()) it = state.presets.begin();
  return it->first;
}

}  // namespace pinmark
