// The next built-in preset.
#include "host/preset_cycle.h"

namespace pinmark {

std::optional<std::string> nextBuiltInPreset(const AppState& state) {
  // A PresetMap is ordered by std::string's comparison, which orders bytes as unsigned.
  if (state.Presets.empty()) return std::nullopt;
  auto it = state.Presets.find(state.ActivePreset);
  if (it == state.Presets.end()) return state.Presets.begin()->first;
  ++it;
  if (it == state.Presets.end()) it = state.Presets.begin();
  return it->first;
}

}  // namespace pinmark
