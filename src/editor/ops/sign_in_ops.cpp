// Signing in and out. Being built: only cancelling and signing out are here so far.
#include "editor/ops/sign_in_ops.h"

#include "editor/editor.h"

namespace pinmark {

void submitLogin(Editor& /*ed*/) {}
void submitRegister(Editor& /*ed*/) {}
void startGoogleAuth(Editor& /*ed*/) {}

void cancelGoogleAuth(Editor& ed) {
  if (ed.googleCancel) {
    ed.googleCancel->stop();
    ed.googleCancel.reset();
  }
  ed.googleWait = false;
}

void signOut(Editor& ed) {
  ed.State.AuthToken.clear();
  ed.State.AuthUser.clear();
  if (ed.API) ed.API->SetToken("");
  ed.profileData.reset();
  ed.showToast("Signed out.");
  ed.configChanged();
}

}  // namespace pinmark
