// Signing in and out: the password sign-in and the registration (one request each), the Google
// sign-in (start, browser, then a check every 1.5 s for at most 180 s on the editor's timers),
// cancelling it, and signing out.
//
// Every reply is handed back to the editor's thread and written only where it belongs: the error
// line and the closing of the dialog only while the dialog that sent the request is still the one
// on screen (modalGeneration), and the Google waiting state only while the attempt is still the
// current one (its own stop signal, raised when it is cancelled or ends). A sign-in that succeeds
// late still signs in.
#include "editor/ops/sign_in_ops.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "api/client.h"
#include "base/task_runner.h"
#include "base/text.h"
#include "base/timer_handle.h"
#include "editor/editor.h"
#include "editor/ops/cloud_sync.h"
#include "editor/ops/hand_back.h"

namespace pinmark {

namespace {

constexpr auto kGooglePollInterval = std::chrono::milliseconds(1500);
constexpr auto kGoogleTimeLimit = std::chrono::seconds(180);

// --- Shared steps -------------------------------------------------------------------

// The dialog a request was sent from is still open: no dialog was opened or closed since.
bool sameDialog(const Editor& ed, uint64_t generation) {
  return ed.modalGeneration == generation && ed.activeModal == modal::kLogin;
}

void showDialogError(Editor& ed, uint64_t generation, std::string text) {
  if (sameDialog(ed, generation)) ed.modalError = std::move(text);
}

// Stores the account, closes the dialog it came from (if still open) and saves. The caller
// shows its toast and starts the cloud download where it should.
void completeSignIn(Editor& ed, uint64_t generation, const std::string& token,
                    const std::string& user) {
  ed.state.authToken = token;
  ed.state.authUser = user;
  if (ed.api) ed.api->setToken(token);
  ed.loginPass.clear();
  if (sameDialog(ed, generation)) ed.closeModal();
}

// --- Password sign-in and registration -------------------------------------------------------

enum class PasswordRequest { Login, Register };

// The reply of a password request, on the editor's thread.
void passwordReplied(Editor& ed, PasswordRequest kind, uint64_t generation,
                     const Result<AuthResponse>& reply) {
  // Closing the dialog (Escape, its close button, Cancel, a press outside) cancelled the
  // request: its reply changes nothing, and the user stays signed out.
  if (!sameDialog(ed, generation)) return;
  ed.modalBusy = false;
  if (!reply.ok()) {
    showDialogError(ed, generation, reply.error());
  } else if (!reply->token.empty() && reply->user) {
    const std::string& user = reply->user->username;
    completeSignIn(ed, generation, reply->token, user);
    ed.showToast(kind == PasswordRequest::Login ? "Signed in as " + user
                                                : "Account created! Welcome " + user);
    ed.configChanged();
    if (kind == PasswordRequest::Login) startCloudDownload(ed);
  } else {
    showDialogError(ed, generation,
                    kind == PasswordRequest::Login ? "Account requires email verification."
                                                   : "Check your email to verify your account.");
  }
  ed.triggerRepaint();
}

void runPasswordRequest(Editor& ed, PasswordRequest kind) {
  ed.modalBusy = true;
  ed.modalError.clear();
  const uint64_t generation = ed.modalGeneration;
  std::shared_ptr<Client> api = ed.api;
  std::string ident = ed.loginIdent, email = ed.loginEmail, pass = ed.loginPass;
  ed.triggerRepaint();
  const bool posted =
      api && ed.tasks.post([back = HandBack(ed), kind, generation, api, ident = std::move(ident),
                            email = std::move(email), pass = std::move(pass)]() mutable {
        Result<AuthResponse> reply = kind == PasswordRequest::Login
                                         ? api->login(ident, pass)
                                         : api->registerAccount(ident, email, pass);
        pass.clear();
        back([kind, generation, reply = std::move(reply)](Editor& e) {
          passwordReplied(e, kind, generation, reply);
        });
      });
  if (!posted) ed.modalBusy = false;  // shutting down: nothing was sent
}

// --- Google sign-in --------------------------------------------------------------------------

// One Google sign-in attempt, shared by its start task, its two timers and their results.
struct GoogleAttempt {
  GoogleAttempt(StopSignal signal, uint64_t dialog) : stop(std::move(signal)), generation(dialog) {}
  // Raised when the attempt is cancelled or has ended; from then on it writes nothing but a
  // late success. Read by the tasks, raised on the editor's thread.
  const StopSignal stop;
  const uint64_t generation;  // modalGeneration of the dialog it was started from
  // When the attempt times out: a check due then or later is not made, even when the limit's
  // result has not reached the editor's thread yet. Set before the checks start.
  Clock::TimePoint deadline{};
  // The editor's thread only:
  TimerHandle poll, limit;
  bool signedIn = false;  // a success was written (later checks' replies are dropped)
};
using Attempt = std::shared_ptr<GoogleAttempt>;

// Ends the attempt: its timers stop and, while it is the current one, the dialog leaves the
// waiting state.
void endAttempt(Editor& ed, GoogleAttempt& a) {
  const bool current = a.stop.stop();
  a.poll.cancel();
  a.limit.cancel();
  if (!current) return;
  ed.googleWait = false;
  ed.googleCancel.reset();
}

// Ends the attempt with an error line, unless it was cancelled already.
void failAttempt(Editor& ed, GoogleAttempt& a, std::string text) {
  if (a.stop.stopped()) return;
  endAttempt(ed, a);
  showDialogError(ed, a.generation, std::move(text));
}

// A check's reply that ends the attempt (success or failure), on the editor's thread.
void googleChecked(Editor& ed, const Attempt& a, const GoogleCheckResponse& reply, bool success) {
  if (a->signedIn) return;
  if (success) {
    // A check that was under way when the attempt was cancelled still signs in.
    a->signedIn = true;
    endAttempt(ed, *a);
    const std::string& user = reply.user->username;
    completeSignIn(ed, a->generation, reply.token, user);
    ed.showToast("Signed in with Google as " + user);
    ed.commLoaded = false;
    ed.configChanged();
    if (ed.callbacks.onBringToFront) ed.callbacks.onBringToFront();
    startCloudDownload(ed);
  } else {
    failAttempt(ed, *a, reply.error.empty() ? "Google sign-in failed." : reply.error);
  }
  ed.triggerRepaint();
}

// One check, on a worker thread.
void googleCheck(const HandBack& back, const std::shared_ptr<Client>& api, const Attempt& a,
                 const std::string& sessionID) {
  if (a->stop.stopped()) {
    back([a](Editor& e) { endAttempt(e, *a); });  // cancelled: the timers go, nothing is sent
    return;
  }
  if (a->stop.token().clock().now() >= a->deadline) return;  // the limit's result is on its way
  Result<GoogleCheckResponse> reply = api->googleCheck(sessionID);
  if (!reply.ok()) return;  // the next check tries again
  const bool success = reply->status == "success" && !reply->token.empty() && reply->user;
  if (!success && reply->status != "failed") return;  // still under way
  back([a, success, reply = std::move(reply).value()](Editor& e) {
    googleChecked(e, a, reply, success);
  });
}

void googleTimedOut(Editor& ed, GoogleAttempt& a) {
  if (a.stop.stopped()) return;
  failAttempt(ed, a, "Google sign-in timed out.");
  ed.triggerRepaint();
}

// The start's reply, on the editor's thread: opens the sign-in page, then starts the checks.
void googleStarted(Editor& ed, const std::shared_ptr<Client>& api, const Attempt& a,
                   const Result<GoogleStartResponse>& start) {
  if (a->stop.stopped()) return;
  if (!start.ok()) {
    failAttempt(ed, *a, "Google Auth error: " + start.error());
    ed.triggerRepaint();
    return;
  }
  const Status opened =
      ed.openBrowser ? ed.openBrowser(start->authUrl) : Status::fail("no browser opener");
  if (!opened.ok()) {
    failAttempt(ed, *a, "Could not open browser: " + opened.error());
    ed.triggerRepaint();
    return;
  }
  // The limit is set first, so a check due at the very same moment is not made.
  a->deadline = ed.tasks.clock().now() + kGoogleTimeLimit;
  a->limit = ed.tasks.postDelayed(kGoogleTimeLimit, [back = HandBack(ed), a] {
    back([a](Editor& e) { googleTimedOut(e, *a); });
  });
  a->poll = ed.tasks.postPeriodic(kGooglePollInterval,
                                  [back = HandBack(ed), api, a, session = start->sessionId] {
                                    googleCheck(back, api, a, session);
                                  });
  ed.triggerRepaint();
}

}  // namespace

void submitLogin(Editor& ed) {
  if (ed.modalBusy) return;
  if (trimUnicodeSpace(ed.loginIdent).empty() || ed.loginPass.empty()) {
    ed.modalError = "Please enter username/email and password.";
    return;
  }
  runPasswordRequest(ed, PasswordRequest::Login);
}

void submitRegister(Editor& ed) {
  if (ed.modalBusy) return;
  if (trimUnicodeSpace(ed.loginIdent).empty() || trimUnicodeSpace(ed.loginEmail).empty() ||
      ed.loginPass.size() < 6) {
    ed.modalError = "Username, valid email & password (6+ chars) required.";
    return;
  }
  runPasswordRequest(ed, PasswordRequest::Register);
}

void startGoogleAuth(Editor& ed) {
  if (ed.googleWait || ed.modalBusy || !ed.api) return;
  StopSignal stop(ed.tasks.clock());
  auto attempt = std::make_shared<GoogleAttempt>(stop, ed.modalGeneration);
  ed.googleWait = true;
  ed.modalError.clear();
  ed.googleCancel = stop;
  ed.triggerRepaint();
  const bool posted = ed.tasks.post([back = HandBack(ed), api = ed.api, attempt] {
    if (attempt->stop.stopped()) return;
    Result<GoogleStartResponse> start = api->googleStart();
    back([api, attempt, start = std::move(start)](Editor& e) {
      googleStarted(e, api, attempt, start);
    });
  });
  if (!posted) {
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
  // The service revokes the token in the background, through a client of its own that holds
  // it (the editor's forgets it now); nobody waits, and a failure leaves the token to expire.
  if (ed.api && !ed.state.authToken.empty()) {
    (void)ed.tasks.post([api = ed.api, token = ed.state.authToken] {
      Client holder(api->baseUrl(), token, std::shared_ptr<const HttpTransport>(api, &api->http()));
      (void)holder.signOut();
    });
  }
  ed.state.authToken.clear();
  ed.state.authUser.clear();
  if (ed.api) ed.api->setToken("");
  cloudSignedOut(ed);
  ed.profileData.reset();
  ed.showToast("Signed out.");
  ed.configChanged();
}

}  // namespace pinmark
