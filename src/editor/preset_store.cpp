// The active crosshair and its own preset changed together, and the one change event.
#include "editor/preset_store.h"

#include "editor/editor.h"
#include "editor/ops/cloud_sync.h"

namespace pinmark {

namespace {

// Tells every listener, in order: the editor's colour fields (only when another preset became
// active: after an edit they hold what the user is editing), cloud sync, the host.
void announce(Editor& ed, bool ownPresetChanged, bool presetActivated) {
  const CrosshairChange change{
      .crosshair = ed.state.config,
      .preset = ed.state.activePreset,
      .ownPresetChanged = ownPresetChanged,
      .presetActivated = presetActivated,
  };
  if (presetActivated) ed.syncFromConfig();
  cloudCrosshairChanged(ed, change);
  if (ed.callbacks.onCrosshairChanged) ed.callbacks.onCrosshairChanged(change.crosshair);
}

// Stores the active crosshair in its own preset; true when that changed the preset.
bool storeInOwnPreset(AppState& st) {
  const auto own = st.customPresets.find(st.activePreset);
  if (own == st.customPresets.end() || own->second == st.config) return false;
  own->second = st.config;
  return true;
}

}  // namespace

void crosshairEdited(Editor& ed) {
  announce(ed, storeInOwnPreset(ed.state), false);
}

void placementEdited(Editor& ed) {
  announce(ed, false, false);
}

bool activatePreset(Editor& ed, const std::string& name, bool builtIn) {
  AppState& st = ed.state;
  const PresetMap& presets = builtIn ? st.presets : st.customPresets;
  const auto it = presets.find(name);
  if (it == presets.end()) return false;
  st.config = it->second;
  st.activePreset = name;
  announce(ed, false, true);
  return true;
}

void activateOwnPreset(Editor& ed, const std::string& name, const CrosshairConfig& cfg) {
  AppState& st = ed.state;
  st.config = cfg;
  st.customPresets[name] = cfg;
  st.activePreset = name;
  announce(ed, false, true);
}

void activateDefaultCrosshair(Editor& ed) {
  ed.state.activePreset = std::string(kDefaultPresetName);
  ed.state.config = defaultConfig();
  announce(ed, false, true);
}

}  // namespace pinmark
