// Background work of the account: the signed-in user's profile.
#pragma once

namespace pinmark {

class Editor;

// Asks the service for the signed-in user's profile in a background task. On success its result
// stores it in profileData, provided the same sign-in is still in place, and asks for a repaint;
// a failure changes nothing.
void fetchProfile(Editor& ed);

}  // namespace pinmark
