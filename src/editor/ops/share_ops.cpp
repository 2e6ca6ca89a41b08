// Publishing the live crosshair from the share dialog: the name check, the public share request
// in the background, and its result: the dialog closed, a toast with the share code, and the
// crosshair kept as an own preset linked to its cloud copy.
#include "editor/ops/share_ops.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "api/catalog.h"
#include "base/task_runner.h"
#include "base/text.h"
#include "editor/editor.h"
#include "editor/ops/hand_back.h"

namespace pinmark {

namespace {

// The game tag sent for each of the dialog's game buttons.
std::string_view shareTagFor(int index) {
  const int n = static_cast<int>(kGameCatalog.size());
  return kGameCatalog[static_cast<size_t>(((index % n) + n) % n)].tag;
}

// The published crosshair becomes the own preset of its name, linked to its cloud copy while the
// account that published it is still signed in; the name sent stands in when the reply carries
// none.
void keepPublished(Editor& ed, const CommunityCrosshair& c, const std::string& sentName,
                   bool sameAccount) {
  const std::string& name = c.name.empty() ? sentName : c.name;
  AppState& st = ed.state;
  st.customPresets[name] = c.parsedConfig;
  if (!sameAccount) return;  // the copy belongs to an account that is no longer signed in
  if (c.id > 0) {
    st.cloudIds[name] = c.id;
  } else {
    st.cloudIds.erase(name);  // an older link would make later edits update another crosshair
  }
}

}  // namespace

void submitShare(Editor& ed) {
  if (ed.modalBusy) return;
  std::string name(trimUnicodeSpace(ed.shareName));
  if (name.empty()) {
    ed.modalError = "Crosshair name is required.";
    return;
  }
  std::string desc(trimUnicodeSpace(ed.shareDesc));
  const std::string_view tag = shareTagFor(ed.shareGameIdx);
  CrosshairConfig settings = ed.state.config;

  ed.modalBusy = true;
  ed.modalError.clear();
  ed.triggerRepaint();

  const uint64_t generation = ed.modalGeneration;
  std::shared_ptr<Client> api = ed.api;
  ed.tasks.post([back = HandBack(ed), api = std::move(api), name = std::move(name),
                 desc = std::move(desc), tag, settings = std::move(settings), generation,
                 token = ed.state.authToken] {
    Result<CommunityCrosshair> reply = api->share(name, desc, tag, true, settings);
    back([name, generation, token, reply = std::move(reply)](Editor& e) {
      // The dialog that asked is still on screen only if no dialog opened or closed since.
      // Closing it cancelled the publish: a failure is not shown, and a crosshair the service
      // published all the same is taken down again (best effort), so nothing is published and
      // no preset changes.
      const bool sameDialog = e.activeModal == modal::kShare && e.modalGeneration == generation;
      if (!sameDialog) {
        if (reply.ok() && reply->id > 0 && e.state.authToken == token) {
          (void)e.tasks.post([api = e.api, id = reply->id] {
            if (api) (void)api->deleteCrosshair(id);
          });
        }
        return;
      }
      e.modalBusy = false;
      if (!reply.ok()) {
        e.modalError = reply.error();
      } else {
        const CommunityCrosshair& c = reply.value();
        e.closeModal();
        e.shareDesc.clear();
        e.showToast("Published \"" + c.name + "\"! Code: " + c.shareCode);
        e.commLoaded = false;
        keepPublished(e, c, name, e.state.authToken == token);
        e.configChanged();
      }
      e.triggerRepaint();
    });
  });
}

}  // namespace pinmark
