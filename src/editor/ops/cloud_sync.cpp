// The cloud-sync requests the editor makes: after an edit (an upload after a pause),
// after creating, deleting and renaming a preset, and the flush at quit.
#include "editor/ops/cloud_sync.h"

#include <memory>
#include <string>
#include <vector>

#include "base/task_runner.h"
#include "editor/editor.h"
#include "editor/ops/cloud_sync_state.h"
#include "editor/ops/cloud_tasks.h"
#include "editor/ops/hand_back.h"

namespace pinmark {

namespace {

// Takes the record of name out of the map (null when it has none).
std::shared_ptr<CloudPresetSync> takeRecord(CloudSync& cs, const std::string& name) {
  const auto it = cs.presets.find(name);
  if (it == cs.presets.end()) return nullptr;
  std::shared_ptr<CloudPresetSync> rec = std::move(it->second);
  cs.presets.erase(it);
  return rec;
}

void dropPendingUpload(CloudSync& cs) {
  cs.syncTimer.cancel();
  cs.timerTarget.reset();
  ++cs.timerGeneration;
}

// Marks the record of name deleted and forgets it; its running upload sees that when it ends.
void forgetRecord(CloudSync& cs, const std::string& name) {
  if (std::shared_ptr<CloudPresetSync> rec = takeRecord(cs, name)) {
    rec->deleted = true;
    if (cs.timerTarget == rec) dropPendingUpload(cs);
  }
}

}  // namespace

void cloudCrosshairChanged(Editor& ed, const CrosshairChange& change) {
  const std::string name(change.preset);
  if (!ed.state.customPresets.contains(name)) return;  // a built-in preset
  // Unchanged settings go up only as the first copy of a preset that has none, when it is
  // chosen.
  if (!change.ownPresetChanged && (!change.presetActivated || storedCloudId(ed, name) >= 1)) {
    return;
  }
  std::shared_ptr<CloudPresetSync> rec = cloudRecord(ed, name);
  if (change.ownPresetChanged) ++rec->changes;
  storeUnsentMarks(ed);
  if (ed.state.authToken.empty()) return;

  CloudSync& cs = *ed.cloudSync;
  dropPendingUpload(cs);
  cs.timerTarget = rec;
  const uint64_t timer = ++cs.timerGeneration;
  cs.syncTimer = ed.tasks.postDelayed(kCloudUploadDelay, [back = HandBack(ed), rec, timer] {
    back([rec, timer](Editor& e) {
      CloudSync& sync = *e.cloudSync;
      // A later change, a flush or a sign-out took the pending upload over meanwhile.
      if (sync.timerGeneration != timer || sync.timerTarget != rec) return;
      sync.timerTarget.reset();
      requestUpload(e, rec);
    });
  });
}

void uploadNewPreset(Editor& ed, const std::string& name) {
  if (!ed.state.customPresets.contains(name)) return;
  CloudSync& cs = *ed.cloudSync;
  forgetRecord(cs, name);  // a record left by an earlier preset of that name
  // A cloud id under a name that had no preset belongs to no preset of ours any more.
  ed.state.cloudIds.erase(name);
  std::shared_ptr<CloudPresetSync> rec = cloudRecord(ed, name);
  rec->changes = 1;  // never uploaded
  rec->announce = !ed.state.authToken.empty();
  requestUpload(ed, rec);
  storeUnsentMarks(ed);
}

void cloudPresetDeleted(Editor& ed, const std::string& name, int64_t cloudId) {
  forgetRecord(*ed.cloudSync, name);
  requestCloudDelete(ed, cloudId);
  storeUnsentMarks(ed);
}

void cloudPresetRenamed(Editor& ed, const std::string& oldName, const std::string& newName) {
  if (oldName == newName) return;
  CloudSync& cs = *ed.cloudSync;
  forgetRecord(cs, newName);  // a stale record of an earlier preset of the new name
  std::shared_ptr<CloudPresetSync> rec = takeRecord(cs, oldName);
  if (!rec) {
    rec = std::make_shared<CloudPresetSync>();
  }
  rec->name = newName;
  ++rec->changes;  // the cloud copy still has the old name
  cs.presets[newName] = rec;
  requestUpload(ed, rec);
  storeUnsentMarks(ed);
}

void cloudSignedOut(Editor& ed) {
  dropPendingUpload(*ed.cloudSync);
}

bool flushCloudSync(Editor& ed, Clock::TimePoint deadline) {
  CloudSync& cs = *ed.cloudSync;
  std::shared_ptr<CloudPresetSync> pending = cs.timerTarget;
  dropPendingUpload(cs);
  if (pending) requestUpload(ed, pending);
  for (const auto& [name, rec] : cs.presets) {
    if (rec->dirty()) requestUpload(ed, rec);
  }
  std::vector<int64_t> doomed;
  for (const auto& [id, underWay] : cs.doomedIds) {
    if (!underWay) doomed.push_back(id);
  }
  for (const int64_t id : doomed)
    requestCloudDelete(ed, id);
  for (;;) {
    ed.runResults();
    if (cs.inFlight == 0) return true;
    if (!ed.results->waitUntil(deadline)) return cs.inFlight == 0;
  }
}

bool flushCloudSync(Editor& ed, Clock::Duration limit) {
  return flushCloudSync(ed, timeAfter(ed.tasks.clock().now(), limit));
}

}  // namespace pinmark
