// What the header and the preset menu do with presets: make a new own preset from the working
// settings, delete an own preset, and the share button's rule.
#include <cstdint>
#include <string>

#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "editor/ops/cloud_sync.h"
#include "editor/preset_names.h"
#include "editor/preset_store.h"

namespace pinmark {

void createPreset(Editor& ed) {
  AppState& st = ed.state;
  const std::string name = nextCustomPresetName(st);
  activateOwnPreset(ed, name, st.config);
  // Says what has happened; the cloud copy, when signed in, reports its own outcome.
  ed.showToast("Created preset: " + name);
  if (!st.authToken.empty()) uploadNewPreset(ed, name);
}

void deletePreset(Editor& ed, const std::string& nameIn) {
  const std::string name = nameIn;  // the caller's text may be a key erased below
  AppState& st = ed.state;
  int64_t cloudId = 0;
  if (const auto it = st.cloudIds.find(name); it != st.cloudIds.end()) cloudId = it->second;
  st.customPresets.erase(name);
  st.cloudIds.erase(name);
  cloudPresetDeleted(ed, name, cloudId);
  if (st.activePreset == name) {
    activateDefaultCrosshair(ed);
  } else {
    ed.configChanged();  // the list changed
  }
}

void openShareOrLogin(Editor& ed) {
  if (!ed.state.authToken.empty()) {
    ed.openModal(modal::kShare);
    ed.shareName = ed.state.activePreset;
    ed.shareDesc.clear();
    ed.input.focusedId = "share_name";
    return;
  }
  ed.openModal(modal::kLogin);
  ed.modalError = "Sign in to share crosshairs.";
  ed.input.focusedId = "login_ident";
}

}  // namespace pinmark
