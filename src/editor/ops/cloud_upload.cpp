// The upload of one own preset: a task that reads the preset's latest settings and cloud id
// under the editor's mutex, creates or updates the cloud copy outside it, and writes the
// outcome back under it, checking that the preset still exists and under which name.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "api/client.h"
#include "base/task_runner.h"
#include "editor/editor.h"
#include "editor/ops/cloud_sync_state.h"
#include "editor/ops/cloud_tasks.h"

namespace pinmark {

namespace {

constexpr int kHttpNotFound = 404;

// What one upload sends, copied under the mutex.
struct UploadPlan {
  std::shared_ptr<Client> api;
  std::string name;
  CrosshairConfig settings;
  int64_t cloudId = 0;
  uint64_t version = 0;  // the record's change count the settings carry
};

bool canUpload(const Editor& ed, const CloudPresetSync& rec) {
  return !rec.deleted && !ed.State.AuthToken.empty() && ed.State.CustomPresets.contains(rec.name);
}

// The upload has ended (mu held): the next one starts if newer changes came meanwhile.
void finishUpload(Editor& ed, const std::shared_ptr<CloudPresetSync>& rec) {
  rec->running = false;
  if (rec->again) {
    rec->again = false;
    requestUpload(ed, rec);
  }
  cloudTaskEnded(*ed.cloudSync);
}

// Runs after the mutex is released: the repaint a shown toast needs.
struct AfterUnlock {
  std::function<void()> repaint;
  int64_t orphanId = 0;  // a cloud copy nobody wants: deleted before the upload ends
};

void showResult(Editor& ed, AfterUnlock& after, std::string text, bool isError) {
  ed.showToast(std::move(text), isError);
  after.repaint = ed.callbacks.OnRequestRepaint;
}

// The creation's outcome (mu held).
AfterUnlock storeCreated(Editor& ed, CloudPresetSync& rec, const UploadPlan& plan,
                         const Result<CommunityCrosshair>& created) {
  AfterUnlock after;
  const bool announce = rec.announce;
  rec.announce = false;
  if (!created.ok() || created->ID < 1) {
    if (announce && !rec.deleted) {
      const std::string why = created.ok() ? "the service gave no crosshair id" : created.error();
      showResult(ed, after, "Cloud backup failed: " + why, true);
    }
    return after;
  }
  const int64_t id = created->ID;
  const int64_t linked = storedCloudId(ed, rec.name);
  if (rec.deleted || (linked >= 1 && linked != id)) {
    // Deleted while it was being created; or a download linked the preset to its existing
    // cloud namesake meanwhile, which stays and receives the settings instead. The copy just
    // made is marked at once, so no download in between takes it in.
    after.orphanId = id;
    ed.cloudSync->doomedIds[id] = true;
    if (!rec.deleted) rec.again = true;
    return after;
  }
  ed.State.CloudIDs[rec.name] = id;
  rec.uploaded = plan.version;
  ed.configChanged();
  if (announce) showResult(ed, after, "Saved \"" + rec.name + "\" to Cloud", false);
  return after;
}

// The update's outcome (mu held).
void storeUpdated(Editor& ed, CloudPresetSync& rec, const UploadPlan& plan, const Status& status,
                  int replyStatus) {
  if (rec.deleted) return;
  if (status.ok()) {
    rec.uploaded = plan.version;
    return;
  }
  if (replyStatus != kHttpNotFound) return;  // stays unsent: tried again with the next change
  // The cloud copy is gone: forget it, so the next upload creates a new one.
  const auto it = ed.State.CloudIDs.find(rec.name);
  if (it != ed.State.CloudIDs.end() && it->second == plan.cloudId) {
    ed.State.CloudIDs.erase(it);
    ed.configChanged();
  }
}

void runUpload(Editor& ed, const std::shared_ptr<CloudPresetSync>& rec) {
  UploadPlan plan;
  {
    std::lock_guard lock(ed.mu);
    if (!canUpload(ed, *rec)) {
      rec->announce = false;
      finishUpload(ed, rec);
      return;
    }
    plan.api = ed.API;
    plan.name = rec->name;
    plan.settings = ed.State.CustomPresets.at(rec->name);
    plan.cloudId = storedCloudId(ed, rec->name);
    plan.version = rec->changes;
    rec->sending = rec->changes;
  }

  AfterUnlock after;
  if (plan.cloudId < 1) {
    const Result<CommunityCrosshair> created =
        plan.api->SavePrivatePreset(plan.name, plan.settings);
    std::lock_guard lock(ed.mu);
    after = storeCreated(ed, *rec, plan, created);
    if (after.orphanId == 0) finishUpload(ed, rec);
  } else {
    int replyStatus = 0;
    const Status updated =
        plan.api->UpdateCrosshair(plan.cloudId, plan.name, plan.settings, &replyStatus);
    std::lock_guard lock(ed.mu);
    storeUpdated(ed, *rec, plan, updated, replyStatus);
    finishUpload(ed, rec);
  }
  if (after.repaint) after.repaint();

  if (after.orphanId != 0) {
    // Deleted here rather than through a task of its own, so the preset's next upload starts
    // only once the unwanted copy is gone. Ids whose deletion fails stay marked, so a download
    // skips them and the next download or the flush at quit tries again.
    const Status deleted = plan.api->DeleteCrosshair(after.orphanId);
    std::lock_guard lock(ed.mu);
    if (deleted.ok()) {
      ed.cloudSync->doomedIds.erase(after.orphanId);
    } else {
      ed.cloudSync->doomedIds[after.orphanId] = false;
    }
    finishUpload(ed, rec);
  }
}

}  // namespace

int64_t storedCloudId(const Editor& ed, const std::string& name) {
  const auto it = ed.State.CloudIDs.find(name);
  return it == ed.State.CloudIDs.end() ? 0 : it->second;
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
  cloudTaskStarted(cs);
  if (!ed.Tasks.post([&ed, rec] { runUpload(ed, rec); })) {
    rec->running = false;  // the runner is shutting down
    cloudTaskEnded(cs);
  }
}

void cloudTaskStarted(CloudSync& cs) {
  ++cs.inFlight;
}

void cloudTaskEnded(CloudSync& cs) {
  if (cs.inFlight > 0) --cs.inFlight;
  if (cs.inFlight == 0 && cs.flushDone) cs.flushDone->stop();
}

}  // namespace pinmark
