// Where the settings dialog's Account page's parts sit, signed in (the user's card, "Sync
// Presets Now", "Sign Out") and signed out (the guest card, "Sign In / Register"). A pure
// function of the page's area (settings_dialog_layout.h).
#pragma once

#include <array>
#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

struct AccountPageLayout {
  // Signed in: the card, the user icon's centre, the name and status lines (left edges and
  // middle lines) and the two buttons.
  Rect userCard;
  Point userIcon, userName, userStatus;
  int64_t userNameW = 0;
  Rect sync, signOut;
  // Signed out: the guest card, its title and two lines, and the button.
  Rect guestCard;
  Point guestTitle;
  std::array<Point, 2> guestLines;
  int64_t guestLineW = 0;
  Rect signIn;
};

AccountPageLayout accountPageLayout(const Rect& page);

}  // namespace pinmark
