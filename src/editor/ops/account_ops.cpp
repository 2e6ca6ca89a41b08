// The profile request behind the profile menu's "Profile" entry.
#include "editor/ops/account_ops.h"

#include <memory>
#include <string>
#include <utility>

#include "base/task_runner.h"
#include "editor/editor.h"
#include "editor/ops/hand_back.h"

namespace pinmark {

void fetchProfile(Editor& ed) {
  if (!ed.api || ed.state.authToken.empty()) return;
  std::shared_ptr<Client> api = ed.api;
  std::string token = ed.state.authToken;
  ed.tasks.post([back = HandBack(ed), api = std::move(api), token = std::move(token)] {
    Result<UserProfile> profile = api->me();
    if (!profile.ok()) return;
    back([token, profile = std::move(profile).value()](Editor& e) {
      // A reply for a sign-in that has ended (or changed) since the request is dropped.
      if (e.state.authToken != token) return;
      e.profileData = profile;
      e.triggerRepaint();
    });
  });
}

}  // namespace pinmark
