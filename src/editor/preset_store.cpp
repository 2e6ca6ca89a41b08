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
      .crosshair = ed.State.Config,
      .preset = ed.State.ActivePreset,
      .ownPresetChanged = ownPresetChanged,
      .presetActivated = presetActivated,
  };
  if (presetActivated) ed.SyncFromConfig();
  cloudCrosshairChanged(ed, change);
  if (ed.callbacks.OnCrosshairChanged) ed.callbacks.OnCrosshairChanged(change.crosshair);
}

// Stores the active crosshair in its own preset; true when that changed the preset.
bool storeInOwnPreset(AppState& st) {
  const auto own = st.CustomPresets.find(st.ActivePreset);
  if (own == st.CustomPresets.end() || own->second == st.Config) return false;
  own->second = st.Config;
  return true;
}

}  // namespace

void crosshairEdited(Editor& ed) {
  announce(ed, storeInOwnPreset(ed.State), false);
}

void placementEdited(Editor& ed) {
  announce(ed, false, false);
}

bool activatePreset(Editor& ed, const std::string& name, bool builtIn) {
  AppState& st = ed.State;
  const PresetMap& presets = builtIn ? st.Presets : st.CustomPresets;
  const auto it = presets.find(name);
  if (it == presets.end()) return false;
  st.Config = it->second;
  st.ActivePreset = name;
  announce(ed, false, true);
  return true;
}

void activateOwnPreset(Editor& ed, const std::string& name, const CrosshairConfig& cfg) {
  AppState& st = ed.State;
  st.Config = cfg;
  st.CustomPresets[name] = cfg;
  st.ActivePreset = name;
  announce(ed, false, true);
}

void activateDefaultCrosshair(Editor& ed) {
  ed.State.ActivePreset = std::string(kDefaultPresetName);
  ed.State.Config = DefaultConfig();
  announce(ed, false, true);
}

}  // namespace pinmark
