// The upload of one own preset: the preset's latest settings and cloud id are copied when the
// task is posted, the task creates or updates the cloud copy, and its result writes the outcome
// back on the editor's thread, checking that the preset still exists and under which name.
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "api/client.h"
#include "base/task_runner.h"
#include "editor/editor.h"
#include "editor/ops/cloud_sync_state.h"
#include "editor/ops/cloud_tasks.h"
#include "editor/ops/hand_back.h"

namespace pinmark {

namespace {

constexpr int kHttpNotFound = 404;

// What one upload sends, copied when it is posted.
struct UploadPlan {
  std::shared_ptr<Client> api;
  std::string name;
  CrosshairConfig settings;
  int64_t cloudId = 0;
  uint64_t version = 0;  // the record's change count the settings carry
};

bool canUpload(const Editor& ed, const CloudPresetSync& rec) {
  return !rec.deleted && !ed.state.authToken.empty() && ed.state.customPresets.contains(rec.name);
}

// The upload has ended: the next one starts if newer changes came meanwhile.
void finishUpload(Editor& ed, const std::shared_ptr<CloudPresetSync>& rec) {
  rec->running = false;
  if (rec->again) {
    rec->again = false;
    requestUpload(ed, rec);
  }
  cloudTaskEnded(*ed.cloudSync);
  storeUnsentMarks(ed);
}

void showResult(Editor& ed, std::string text, bool isError) {
  ed.showToast(std::move(text), isError);
  ed.triggerRepaint();
}

// The creation's outcome. Returns the id of a cloud copy nobody wants (deleted before the upload
// ends), or 0.
int64_t storeCreated(Editor& ed, CloudPresetSync& rec, const UploadPlan& plan,
                     const Result<CommunityCrosshair>& created) {
  const bool announce = rec.announce;
  rec.announce = false;
  if (!created.ok() || created->id < 1) {
    if (announce && !rec.deleted) {
      const std::string why = created.ok() ? "the service gave no crosshair id" : created.error();
      showResult(ed, "Cloud backup failed: " + why, true);
    }
    return 0;
  }
  const int64_t id = created->id;
  const int64_t linked = storedCloudId(ed, rec.name);
  if (rec.deleted || (linked >= 1 && linked != id)) {
    // Deleted while it was being created; or a download linked the preset to its existing
    // cloud namesake meanwhile, which stays and receives the settings instead. The copy just
    // made is marked at once, so no download in between takes it in.
    ed.cloudSync->doomedIds[id] = true;
    if (!rec.deleted) rec.again = true;
    return id;
  }
  ed.state.cloudIds[rec.name] = id;
  rec.uploaded = plan.version;
  ed.configChanged();
  if (announce) showResult(ed, "Saved \"" + rec.name + "\" to Cloud", false);
  return 0;
}

// The update's outcome.
void storeUpdated(Editor& ed, CloudPresetSync& rec, const UploadPlan& plan, const Status& status,
                  int replyStatus) {
  if (rec.deleted) return;
  if (status.ok()) {
    rec.uploaded = plan.version;
    return;
  }
  if (replyStatus != kHttpNotFound) return;  // stays unsent: tried again with the next change
  // The cloud copy is gone: forget it, so the next upload creates a new one.
  const auto it = ed.state.cloudIds.find(rec.name);
  if (it != ed.state.cloudIds.end() && it->second == plan.cloudId) {
    ed.state.cloudIds.erase(it);
    ed.configChanged();
  }
}

// Deletes the copy a creation made that nobody wants, as part of the same upload, so the preset's
// next upload starts only once the unwanted copy is gone. Ids whose deletion fails stay marked,
// so a download skips them and the next download or the flush at quit tries again.
void deleteOrphan(Editor& ed, const std::shared_ptr<CloudPresetSync>& rec,
                  const std::shared_ptr<Client>& api, int64_t orphanId) {
  const bool posted = ed.tasks.post([back = HandBack(ed), rec, api, orphanId] {
    const bool deleted = api->deleteCrosshair(orphanId).ok();
    back([rec, orphanId, deleted](Editor& e) {
      if (deleted) {
        e.cloudSync->doomedIds.erase(orphanId);
      } else {
        e.cloudSync->doomedIds[orphanId] = false;
      }
      finishUpload(e, rec);
    });
  });
  if (!posted) {
    ed.cloudSync->doomedIds[orphanId] = false;
    finishUpload(ed, rec);
  }
}

// The request of one upload, on a worker thread; its outcome is handed back.
void runUpload(const HandBack& back, const std::shared_ptr<CloudPresetSync>& rec,
               const UploadPlan& plan) {
  if (plan.cloudId < 1) {
    Result<CommunityCrosshair> created = plan.api->savePrivatePreset(plan.name, plan.settings);
    back([rec, plan, created = std::move(created)](Editor& e) {
      const int64_t orphanId = storeCreated(e, *rec, plan, created);
      if (orphanId == 0) {
        finishUpload(e, rec);
      } else {
        deleteOrphan(e, rec, plan.api, orphanId);
      }
    });
  } else {
    int replyStatus = 0;
    Status updated =
        plan.api->updateCrosshair(plan.cloudId, plan.name, plan.settings, &replyStatus);
    back([rec, plan, updated = std::move(updated), replyStatus](Editor& e) {
      storeUpdated(e, *rec, plan, updated, replyStatus);
      finishUpload(e, rec);
    });
  }
}

}  // namespace

int64_t storedCloudId(const Editor& ed, const std::string& name) {
  const auto it = ed.state.cloudIds.find(name);
  return it == ed.state.cloudIds.end() ? 0 : it->second;
}

void storeUnsentMarks(Editor& ed) {
  std::set<std::string> marks;
  for (const auto& [name, rec] : ed.cloudSync->presets) {
    if (rec->dirty() && ed.state.customPresets.contains(name)) marks.insert(name);
  }
  if (marks == ed.state.unsentPresets) return;
  ed.state.unsentPresets = std::move(marks);
  ed.configChanged();
}

void restoreUnsentMarks(Editor& ed) {
  for (const std::string& name : ed.state.unsentPresets) {
    if (ed.state.customPresets.contains(name)) cloudRecord(ed, name)->changes = 1;
  }
}

std::shared_ptr<CloudPresetSync> cloudRecord(Editor& ed, const std::string& name) {
  std::shared_ptr<CloudPresetSync>& rec = ed.cloudSync->presets[name];
  if (!rec) {
    rec = std::make_shared<CloudPresetSync>();
    rec->name = name;
  }
  return rec;
}

void requestUpload(Editor& ed, const std::shared_ptr<CloudPresetSync>& rec) {
  if (rec->running) {
    if (rec->changes != rec->sending) rec->again = true;
    return;
  }
  if (!canUpload(ed, *rec)) return;
  if (!rec->dirty() && storedCloudId(ed, rec->name) >= 1) return;
  CloudSync& cs = *ed.cloudSync;
  rec->running = true;
  rec->again = false;
  rec->sending = rec->changes;
  UploadPlan plan;
  plan.api = ed.api;
  plan.name = rec->name;
  plan.settings = ed.state.customPresets.at(rec->name);
  plan.cloudId = storedCloudId(ed, rec->name);
  plan.version = rec->changes;
  cloudTaskStarted(cs);
  if (!ed.tasks.post(
          [back = HandBack(ed), rec, plan = std::move(plan)] { runUpload(back, rec, plan); })) {
    rec->running = false;  // the runner is shutting down
    cloudTaskEnded(cs);
  }
}

void cloudTaskStarted(CloudSync& cs) {
  ++cs.inFlight;
}

void cloudTaskEnded(CloudSync& cs) {
  if (cs.inFlight > 0) --cs.inFlight;
}

}  // namespace pinmark
