// Deleting the cloud copy of a preset deleted locally: the id stays marked until the service
// confirms, so a download in between does not bring the preset back, and a failed request is
// sent again by the next download or the flush at quit.
#include <memory>

#include "api/client.h"
#include "base/task_runner.h"
#include "editor/editor.h"
#include "editor/ops/cloud_sync_state.h"
#include "editor/ops/cloud_tasks.h"
#include "editor/ops/hand_back.h"

namespace pinmark {

void requestCloudDelete(Editor& ed, int64_t id) {
  if (id < 1) return;
  CloudSync& cs = *ed.cloudSync;
  bool& underWay = cs.doomedIds[id];
  if (underWay || ed.state.authToken.empty()) return;
  underWay = true;
  cloudTaskStarted(cs);
  const bool posted = ed.tasks.post([back = HandBack(ed), id, api = ed.api] {
    const bool deleted = api->deleteCrosshair(id).ok();
    back([id, deleted](Editor& e) {
      CloudSync& sync = *e.cloudSync;
      if (deleted) {
        sync.doomedIds.erase(id);
      } else if (const auto it = sync.doomedIds.find(id); it != sync.doomedIds.end()) {
        it->second = false;
      }
      cloudTaskEnded(sync);
    });
  });
  if (!posted) {
    underWay = false;
    cloudTaskEnded(cs);
  }
}

}  // namespace pinmark
