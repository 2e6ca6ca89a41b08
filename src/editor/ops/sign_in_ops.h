// Signing in and out: user name or e-mail and password, registration, Google sign-in through
// the system browser with its polling task, and sign-out. Everything runs on the editor's thread
// and returns at once; each request runs in a background task of its own whose result writes
// only to the dialog or sign-in attempt that started it.
#pragma once

namespace pinmark {

class Editor;

void submitLogin(Editor& ed);
void submitRegister(Editor& ed);
void startGoogleAuth(Editor& ed);
// Stops a Google sign-in under way (its polling task ends at its next wait, writing nothing).
void cancelGoogleAuth(Editor& ed);
// Forgets the token (also the client's), the user name and the profile, drops the pending cloud
// upload (the change stays marked unsent); toasts "Signed out." and saves. Own presets and their
// cloud ids stay.
void signOut(Editor& ed);

}  // namespace pinmark
