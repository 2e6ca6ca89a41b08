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
  ed.presetMenuOpen = false;
  ed.openModal(modal::kRename);
  ed.renameTarget = name;
  ed.renameInput = name;
  ed.input.focusedId = "rename_input";
}

void submitRename(Editor& ed) {
  AppState& st = ed.state;
  const std::string newName(trimUnicodeSpace(ed.renameInput));
  const std::string oldName = ed.renameTarget;

  if (newName.empty()) {
    ed.modalError = "Name cannot be empty.";
    return;
  }
  if (newName == oldName) {
    ed.closeModal();
    return;
  }
  if (st.presets.contains(newName)) {
    ed.modalError = "Cannot overwrite a built-in preset name.";
    return;
  }
  if (st.customPresets.contains(newName)) {
    ed.modalError = "A preset with this name already exists.";
    return;
  }

  // An own preset moves with its stored settings; any other name (a built-in preset) is saved
  // from the working settings.
  CrosshairConfig settings = st.config;
  const bool renamedOwn = st.customPresets.contains(oldName);
  if (const auto it = st.customPresets.find(oldName); it != st.customPresets.end()) {
    settings = it->second;
    st.customPresets.erase(it);
  }
  st.customPresets[newName] = settings;

  if (const auto it = st.cloudIds.find(oldName); it != st.cloudIds.end()) {
    const int64_t cloudId = it->second;
    if (cloudId > 0) {
      st.cloudIds.erase(it);
      st.cloudIds[newName] = cloudId;
    }
  }
  if (st.activePreset == oldName) st.activePreset = newName;

  // The cloud copy follows (renamed, or created when there is none) when signed in; what is
  // pending for the old name now belongs to the new one.
  cloudPresetRenamed(ed, oldName, newName);

  ed.closeModal();
  // A built-in preset stays as it is: what happened is a copy under the new name.
  ed.showToast((renamedOwn ? "Renamed to \"" : "Saved as \"") + newName + "\"");
  ed.configChanged();
}

}  // namespace pinmark
