// Signing in and out: the password sign-in and the registration (one request each), the Google
// sign-in (start, browser, then a check every 1.5 s for at most 180 s on the editor's timers),
// cancelling it, and signing out.
//
// Every reply is written only where it belongs: the error line and the closing of the dialog
// only while the dialog that sent the request is still the one on screen (modalGeneration), and
// the Google waiting state only while the attempt is still the current one (its own stop signal,
// raised when it is cancelled or ends). A sign-in that succeeds late still signs in.
#include "editor/ops/sign_in_ops.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "api/client.h"
#include "base/task_runner.h"
#include "base/text.h"
#include "base/timer_handle.h"
#include "editor/editor.h"
#include "editor/ops/cloud_sync.h"

namespace pinmark {

namespace {

constexpr auto kGooglePollInterval = std::chrono::milliseconds(1500);
constexpr auto kGoogleTimeLimit = std::chrono::seconds(180);

// --- Shared steps (mu held) -------------------------------------------------------------------

// The dialog a request was sent from is still open: no dialog was opened or closed since.
bool sameDialog(const Editor& ed, uint64_t generation) {
  return ed.modalGeneration == generation && ed.activeModal == modal::kLogin;
}

void showDialogError(Editor& ed, uint64_t generation, std::string text) {
  if (sameDialog(ed, generation)) ed.modalErr = std::move(text);
}

// Stores the account, closes the dialog it came from (if still open) and saves. The caller
// shows its toast and starts the cloud download where it should.
void completeSignIn(Editor& ed, uint64_t generation, const std::string& token,
                    const std::string& user) {
  ed.State.AuthToken = token;
  ed.State.AuthUser = user;
  if (ed.API) ed.API->SetToken(token);
  ed.loginPass.clear();
  if (sameDialog(ed, generation)) ed.closeModal();
}

// --- Password sign-in and registration -------------------------------------------------------

enum class PasswordRequest { Login, Register };

void runPasswordRequest(Editor& ed, PasswordRequest kind) {
  ed.modalBusy = true;
  ed.modalErr.clear();
  const uint64_t generation = ed.modalGeneration;
  std::shared_ptr<Client> api = ed.API;
  std::string ident = ed.loginIdent, email = ed.loginEmail, pass = ed.loginPass;
  ed.triggerRepaint();
  const bool posted =
      api && ed.Tasks.post([&ed, kind, generation, api, ident = std::move(ident),
                            email = std::move(email), pass = std::move(pass)]() mutable {
        Result<AuthResponse> reply = kind == PasswordRequest::Login
                                         ? api->Login(ident, pass)
                                         : api->Register(ident, email, pass);
        pass.clear();
        bool download = false;
        std::function<void()> repaint;
        {
          std::lock_guard lock(ed.mu);
          ed.modalBusy = false;
          if (!reply.ok()) {
            showDialogError(ed, generation, reply.error());
          } else if (!reply->Token.empty() && reply->User) {
            const std::string& user = reply->User->Username;
            completeSignIn(ed, generation, reply->Token, user);
            ed.showToast(kind == PasswordRequest::Login ? "Signed in as " + user
                                                        : "Account created! Welcome " + user);
            ed.configChanged();
            download = kind == PasswordRequest::Login;
          } else {
            showDialogError(ed, generation,
                            kind == PasswordRequest::Login
                                ? "Account requires email verification."
                                : "Check your email to verify your account.");
          }
          repaint = ed.callbacks.OnRequestRepaint;
        }
        if (download) startCloudDownload(ed);
        if (repaint) repaint();
      });
  if (!posted) ed.modalBusy = false;  // shutting down: nothing was sent
}

// --- Google sign-in --------------------------------------------------------------------------

// One Google sign-in attempt, shared by its start task and its two timers.
struct GoogleAttempt {
  GoogleAttempt(StopSignal signal, uint64_t dialog) : stop(std::move(signal)), generation(dialog) {}
  // Raised when the attempt is cancelled or has ended; from then on it writes nothing but a
  // late success.
  const StopSignal stop;
  const uint64_t generation;  // modalGeneration of the dialog it was started from
  std::string sessionID;      // set before the timers start
  TimerHandle poll, limit;    // guarded by the editor's mutex
};
using Attempt = std::shared_ptr<GoogleAttempt>;

// Ends the attempt (mu held): its timers stop and, while it is the current one, the dialog
// leaves the waiting state.
void endAttempt(Editor& ed, GoogleAttempt& a) {
  const bool current = a.stop.stop();
  a.poll.cancel();
  a.limit.cancel();
  if (!current) return;
  ed.googleWait = false;
  ed.googleCancel.reset();
}

// Ends the attempt with an error line (mu held), unless it was cancelled already.
void failAttempt(Editor& ed, GoogleAttempt& a, std::string text) {
  if (a.stop.stopped()) return;
  endAttempt(ed, a);
  showDialogError(ed, a.generation, std::move(text));
}

void googleCheck(Editor& ed, const std::shared_ptr<Client>& api, const Attempt& a) {
  if (a->stop.stopped()) {
    std::lock_guard lock(ed.mu);
    endAttempt(ed, *a);  // cancelled since the last check: the timers go, nothing is sent
    return;
  }
  Result<GoogleCheckResponse> reply = api->GoogleCheck(a->sessionID);
  if (!reply.ok()) return;  // the next check tries again
  const bool success = reply->Status == "success" && !reply->Token.empty() && reply->User;
  if (!success && reply->Status != "failed") return;  // still under way

  std::function<void()> repaint;
  {
    std::lock_guard lock(ed.mu);
    if (success) {
      // A check that was under way when the attempt was cancelled still signs in.
      endAttempt(ed, *a);
      const std::string& user = reply->User->Username;
      completeSignIn(ed, a->generation, reply->Token, user);
      ed.showToast("Signed in with Google as " + user);
      ed.commLoaded = false;
      ed.configChanged();
      if (ed.callbacks.OnBringToFront) ed.callbacks.OnBringToFront();
    } else {
      failAttempt(ed, *a, reply->Error.empty() ? "Google sign-in failed." : reply->Error);
    }
    repaint = ed.callbacks.OnRequestRepaint;
  }
  if (success) startCloudDownload(ed);
  if (repaint) repaint();
}

void googleTimedOut(Editor& ed, GoogleAttempt& a) {
  std::function<void()> repaint;
  {
    std::lock_guard lock(ed.mu);
    if (a.stop.stopped()) return;
    failAttempt(ed, a, "Google sign-in timed out.");
    repaint = ed.callbacks.OnRequestRepaint;
  }
  if (repaint) repaint();
}

// The start task: asks the service for the sign-in page, opens it, then starts the checks.
void googleStart(Editor& ed, const std::shared_ptr<Client>& api, const Attempt& a) {
  if (a->stop.stopped()) return;
  Result<GoogleStartResponse> start = api->GoogleStart();

  std::function<Status(std::string_view)> open;
  std::function<void()> repaint;
  {
    std::lock_guard lock(ed.mu);
    if (a->stop.stopped()) return;
    if (!start.ok()) {
      failAttempt(ed, *a, "Google Auth error: " + start.error());
      repaint = ed.callbacks.OnRequestRepaint;
    } else {
      a->sessionID = start->SessionID;
      open = ed.openBrowser;
    }
  }
  if (!start.ok()) {
    if (repaint) repaint();
    return;
  }

  const Status opened = open ? open(start->AuthURL) : Status::Fail("no browser opener");
  {
    std::lock_guard lock(ed.mu);
    if (a->stop.stopped()) return;  // cancelled while the browser was being started
    if (!opened.ok()) {
      failAttempt(ed, *a, "Could not open browser: " + opened.error());
      repaint = ed.callbacks.OnRequestRepaint;
    } else {
      // The limit is set first, so a check due at the very same moment is not made.
      a->limit = ed.Tasks.postDelayed(kGoogleTimeLimit, [&ed, a] { googleTimedOut(ed, *a); });
      a->poll =
          ed.Tasks.postPeriodic(kGooglePollInterval, [&ed, api, a] { googleCheck(ed, api, a); });
    }
  }
  if (repaint) repaint();
}

}  // namespace

void submitLogin(Editor& ed) {
  if (ed.modalBusy) return;
  if (TrimUnicodeSpace(ed.loginIdent).empty() || ed.loginPass.empty()) {
    ed.modalErr = "Please enter username/email and password.";
    return;
  }
  runPasswordRequest(ed, PasswordRequest::Login);
}

void submitRegister(Editor& ed) {
  if (ed.modalBusy) return;
  if (TrimUnicodeSpace(ed.loginIdent).empty() || TrimUnicodeSpace(ed.loginEmail).empty() ||
      ed.loginPass.size() < 6) {
    ed.modalErr = "Username, valid email & password (6+ chars) required.";
    return;
  }
  runPasswordRequest(ed, PasswordRequest::Register);
}

void startGoogleAuth(Editor& ed) {
  if (ed.googleWait || ed.modalBusy || !ed.API) return;
  StopSignal stop(ed.Tasks.clock());
  auto attempt = std::make_shared<GoogleAttempt>(stop, ed.modalGeneration);
  ed.googleWait = true;
  ed.modalErr.clear();
  ed.googleCancel = stop;
  ed.triggerRepaint();
  if (!ed.Tasks.post([&ed, api = ed.API, attempt] { googleStart(ed, api, attempt); })) {
    endAttempt(ed, *attempt);  // shutting down: nothing was sent
  }
}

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
