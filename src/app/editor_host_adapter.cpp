// The Editor behind the host's interface: callbacks and the final cloud flush.
#include "app/editor_host_adapter.h"

#include <utility>

#include "editor/ops/cloud_sync.h"

namespace pinmark {

void EditorHostAdapter::installCallbacks(HostCallbacks cb) {
  EditorCallbacks out;
  out.OnConfigChanged = std::move(cb.OnConfigChanged);
  out.OnToggleOverlay = std::move(cb.OnToggleOverlay);
  out.OnHideEditor = std::move(cb.OnHideEditor);
  out.OnRequestRepaint = std::move(cb.OnRequestRepaint);
  out.OnBringToFront = std::move(cb.OnBringToFront);
  ed_.InstallCallbacks(std::move(out));
}

void EditorHostAdapter::finishBackgroundWork() {
  flushCloudSync(ed_, kCloudFlushLimit);
}

}  // namespace pinmark
