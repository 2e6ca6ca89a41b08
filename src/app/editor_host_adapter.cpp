// The Editor behind the host's interface: the final cloud flush.
#include "app/editor_host_adapter.h"

#include "editor/ops/cloud_sync.h"

namespace pinmark {

void EditorHostAdapter::finishBackgroundWork() {
  (void)flushCloudSync(ed_, kCloudFlushLimit);
}

}  // namespace pinmark
