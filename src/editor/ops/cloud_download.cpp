// The download: the account's crosshairs, public and private, merged into the own presets.
// A cloud copy replaces its local namesake unless that preset has changes the cloud has not
// seen (those keep their settings and are uploaded again, as is every other unsent change);
// copies deleted or renamed here but not yet on the service are skipped. Nothing local is deleted;
// the active preset and the live settings stay as they are.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api/client.h"
#include "base/task_runner.h"
#include "editor/editor.h"
#include "editor/ops/cloud_sync.h"
#include "editor/ops/cloud_sync_state.h"
#include "editor/ops/cloud_tasks.h"
#include "editor/ops/hand_back.h"

namespace pinmark {

namespace {

// The preset's record when it holds changes the cloud has not seen or is being uploaded.
std::shared_ptr<CloudPresetSync> unsentRecord(const Editor& ed, const std::string& name) {
  const auto it = ed.cloudSync->presets.find(name);
  if (it == ed.cloudSync->presets.end() || !ed.state.customPresets.contains(name)) return nullptr;
  const std::shared_ptr<CloudPresetSync>& rec = it->second;
  return rec->dirty() || rec->running ? rec : nullptr;
}

void mergeCloudPresets(Editor& ed, const std::vector<CommunityCrosshair>& items) {
  CloudSync& cs = *ed.cloudSync;
  AppState& st = ed.state;

  // The local name each cloud id is linked to: a copy listed under another name than the one
  // it is linked to here was renamed here.
  std::map<int64_t, std::string> linkedName;
  for (const auto& [name, id] : st.cloudIds) {
    if (id >= 1) linkedName[id] = name;
  }

  std::set<int64_t> listed;
  for (const CommunityCrosshair& item : items) {
    listed.insert(item.id);
    if (cs.doomedIds.contains(item.id)) continue;  // deleted here; its deletion is on its way
    if (const auto linked = linkedName.find(item.id); linked != linkedName.end() &&
                                                      linked->second != item.name &&
                                                      unsentRecord(ed, linked->second) != nullptr) {
      continue;  // renamed here; the new name goes up with that preset's upload
    }
    if (unsentRecord(ed, item.name) == nullptr) st.customPresets[item.name] = item.parsedConfig;
    if (item.id >= 1) st.cloudIds[item.name] = item.id;
  }

  // Marked copies the listing no longer holds are gone; the others are deleted again.
  std::vector<int64_t> retry;
  for (auto it = cs.doomedIds.begin(); it != cs.doomedIds.end();) {
    if (!it->second && !listed.contains(it->first)) {
      it = cs.doomedIds.erase(it);
    } else {
      if (!it->second) retry.push_back(it->first);
      ++it;
    }
  }
  for (const int64_t id : retry)
    requestCloudDelete(ed, id);
  // Changes kept over their cloud namesakes, and any other not sent yet, go up now.
  for (const auto& [name, rec] : cs.presets) {
    if (rec->dirty()) requestUpload(ed, rec);
  }
  storeUnsentMarks(ed);
}

}  // namespace

void startCloudDownload(Editor& ed) {
  if (ed.state.authToken.empty() || !ed.api) return;
  (void)ed.tasks.post([back = HandBack(ed), api = ed.api, token = ed.state.authToken] {
    Result<std::vector<CommunityCrosshair>> items = api->getMyCloudPresets();
    if (!items.ok()) return;
    back([token, items = std::move(items).value()](Editor& e) {
      // Signed out, or into another account, while the list was on its way: it is not ours.
      if (e.state.authToken != token) return;
      mergeCloudPresets(e, items);
      e.configChanged();
      e.triggerRepaint();
    });
  });
}

}  // namespace pinmark
