// The Editor behind the host's interface: presets chosen by hotkey and the final cloud flush.
#include "app/editor_host_adapter.h"

#include "editor/ops/cloud_sync.h"
#include "editor/preset_store.h"

namespace pinmark {

void EditorHostAdapter::activatePreset(const std::string& name) {
  (void)pinmark::activatePreset(ed_, name, ed_.state.presets.contains(name));
}

void EditorHostAdapter::finishBackgroundWork() {
  (void)flushCloudSync(ed_, kCloudFlushLimit);
}

}  // namespace pinmark
