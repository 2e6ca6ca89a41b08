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
  const std::string& name = c.Name.empty() ? sentName : c.Name;
  AppState& st = ed.State;
  st.CustomPresets[name] = c.ParsedConfig;
  if (!sameAccount) return;  // the copy belongs to an account that is no longer signed in
  if (c.ID > 0) {
    st.CloudIDs[name] = c.ID;
  } else {
    st.CloudIDs.erase(name);  // an older link would make later edits update another crosshair
  }
}

}  // namespace

void submitShare(Editor& ed) {
  if (ed.modalBusy) return;
  std::string name(TrimUnicodeSpace(ed.shareName));
  if (name.empty()) {
    ed.modalErr = "Crosshair name is required.";
    return;
  }
  std::string desc(TrimUnicodeSpace(ed.shareDesc));
  const std::string_view tag = shareTagFor(ed.shareGameIdx);
  CrosshairConfig settings = ed.State.Config;

  ed.modalBusy = true;
  ed.modalErr.clear();
  ed.triggerRepaint();

  const uint64_t generation = ed.modalGeneration;
  std::shared_ptr<Client> api = ed.API;
  ed.Tasks.post([back = HandBack(ed), api = std::move(api), name = std::move(name),
                 desc = std::move(desc), tag, settings = std::move(settings), generation,
                 token = ed.State.AuthToken] {
    Result<CommunityCrosshair> reply = api->Share(name, desc, tag, true, settings);
    back([name, generation, token, reply = std::move(reply)](Editor& e) {
      // The dialog that asked is still on screen only if no dialog opened or closed since.
      // Closing it cancelled the publish: a failure is not shown, and a crosshair the service
      // published all the same is taken down again (best effort), so nothing is published and
      // no preset changes.
      const bool sameDialog = e.activeModal == modal::kShare && e.modalGeneration == generation;
      if (!sameDialog) {
        if (reply.ok() && reply->ID > 0 && e.State.AuthToken == token) {
          (void)e.Tasks.post([api = e.API, id = reply->ID] {
            if (api) (void)api->DeleteCrosshair(id);
          });
        }
        return;
      }
      e.modalBusy = false;
      if (!reply.ok()) {
        e.modalErr = reply.error();
      } else {
        const CommunityCrosshair& c = reply.value();
        e.closeModal();
        e.shareDesc.clear();
        e.showToast("Published \"" + c.Name + "\"! Code: " + c.ShareCode);
        e.commLoaded = false;
        keepPublished(e, c, name, e.State.AuthToken == token);
        e.configChanged();
      }
      e.triggerRepaint();
    });
  });
}

}  // namespace pinmark
