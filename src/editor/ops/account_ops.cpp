// The profile request behind the profile menu's "Profile" entry.
#include "editor/ops/account_ops.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "base/task_runner.h"
#include "editor/editor.h"

namespace pinmark {

void fetchProfile(Editor& ed) {
  if (!ed.API || ed.State.AuthToken.empty()) return;
  std::shared_ptr<Client> api = ed.API;
  std::string token = ed.State.AuthToken;
  ed.Tasks.post([&ed, api = std::move(api), token = std::move(token)] {
    Result<UserProfile> profile = api->Me();
    if (!profile.ok()) return;
    std::function<void()> repaint;
    {
      std::lock_guard lock(ed.mu);
      // A reply for a sign-in that has ended (or changed) since the request is dropped.
      if (ed.State.AuthToken != token) return;
      ed.profileData = std::move(profile).value();
      repaint = ed.callbacks.OnRequestRepaint;
    }
    if (repaint) repaint();
  });
}

}  // namespace pinmark
