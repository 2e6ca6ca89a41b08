// Renaming a preset: opening the rename dialog for a name, and checking and carrying out the
// entered name. An own preset keeps its settings, cloud record and active state under the new
// name; renaming a built-in preset saves the working settings as a new own preset.
#include <cstdint>
#include <string>

#include "base/text.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "editor/ops/cloud_sync.h"

namespace pinmark {

void openRenameModal(Editor& ed, const std::string& name) {
  ed.PresetMenuOpen = false;
  ed.openModal(modal::kRename);
  ed.renameTarget = name;
  ed.renameInput = name;
  ed.Input.FocusedID = "rename_input";
}

void submitRename(Editor& ed) {
  AppState& st = ed.State;
  const std::string newName(TrimUnicodeSpace(ed.renameInput));
  const std::string oldName = ed.renameTarget;

  if (newName.empty()) {
    ed.modalErr = "Name cannot be empty.";
    return;
  }
  if (newName == oldName) {
    ed.closeModal();
    return;
  }
  if (st.Presets.contains(newName)) {
    ed.modalErr = "Cannot overwrite a built-in preset name.";
    return;
  }
  if (st.CustomPresets.contains(newName)) {
    ed.modalErr = "A preset with this name already exists.";
    return;
  }

  // An own preset moves with its stored settings; any other name (a built-in preset) is saved
  // from the working settings.
  CrosshairConfig settings = st.Config;
  const bool renamedOwn = st.CustomPresets.contains(oldName);
  if (const auto it = st.CustomPresets.find(oldName); it != st.CustomPresets.end()) {
    settings = it->second;
    st.CustomPresets.erase(it);
  }
  st.CustomPresets[newName] = settings;

  if (const auto it = st.CloudIDs.find(oldName); it != st.CloudIDs.end()) {
    const int64_t cloudId = it->second;
    if (cloudId > 0) {
      st.CloudIDs.erase(it);
      st.CloudIDs[newName] = cloudId;
    }
  }
  if (st.ActivePreset == oldName) st.ActivePreset = newName;

  // The cloud copy follows (renamed, or created when there is none) when signed in; what is
  // pending for the old name now belongs to the new one.
  cloudPresetRenamed(ed, oldName, newName);

  ed.closeModal();
  // A built-in preset stays as it is: what happened is a copy under the new name.
  ed.showToast((renamedOwn ? "Renamed to \"" : "Saved as \"") + newName + "\"");
  ed.configChanged();
}

}  // namespace pinmark
