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
  AppState& st = ed.State;
  const std::string name = nextCustomPresetName(st);
  activateOwnPreset(ed, name, st.Config);
  // Says what has happened; the cloud copy, when signed in, reports its own outcome.
  ed.showToast("Created preset: " + name);
  if (!st.AuthToken.empty()) uploadNewPreset(ed, name);
}

void deletePreset(Editor& ed, const std::string& nameIn) {
  const std::string name = nameIn;  // the caller's text may be a key erased below
  AppState& st = ed.State;
  int64_t cloudId = 0;
  if (const auto it = st.CloudIDs.find(name); it != st.CloudIDs.end()) cloudId = it->second;
  st.CustomPresets.erase(name);
  st.CloudIDs.erase(name);
  cloudPresetDeleted(ed, name, cloudId);
  if (st.ActivePreset == name) {
    activateDefaultCrosshair(ed);
  } else {
    ed.configChanged();  // the list changed
  }
}

void openShareOrLogin(Editor& ed) {
  if (!ed.State.AuthToken.empty()) {
    ed.openModal(modal::kShare);
    ed.shareName = ed.State.ActivePreset;
    ed.shareDesc.clear();
    ed.Input.FocusedID = "share_name";
    return;
  }
  ed.openModal(modal::kLogin);
  ed.modalErr = "Sign in to share crosshairs.";
  ed.Input.FocusedID = "login_ident";
}

}  // namespace pinmark
