// Where the profile menu's parts sit under the header's profile button: the panel and its
// shadow, who is signed in, the dividers and the three rows. A pure function of the window
// width.
#pragma once

#include <array>
#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

struct ProfileMenuLayout {
  Rect menu, shadow;
  Rect avatar;                // the user badge
  Point userName, userState;  // the name and "Signed in": left edge and middle line
  int64_t userNameW = 0;      // room for the name
  Rect topDivider, bottomDivider;
  // "Profile", "Settings" and "Log Out"; a row's icon and label sit on its middle line.
  std::array<Rect, 3> rows;
  static Point iconAt(const Rect& row) { return Point{row.x + 16, row.y + 17}; }
  static Point labelAt(const Rect& row) { return Point{row.x + 34, row.y + 17}; }
};

ProfileMenuLayout profileMenuLayout(int64_t winW);

}  // namespace pinmark
