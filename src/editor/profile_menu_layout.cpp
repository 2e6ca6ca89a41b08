// The profile menu's rectangles: it hangs from the header's menu line, its right edge the
// header's margin from the window's right edge.
#include "editor/profile_menu_layout.h"

#include "base/checked_math.h"
#include "editor/header_layout.h"

namespace pinmark {

ProfileMenuLayout profileMenuLayout(int64_t winW) {
  constexpr int64_t kMenuWidth = 214, kMenuHeight = 176;
  const int64_t r = saturatingSub(winW, kMenuRightMargin), y = kMenuTop;
  ProfileMenuLayout l;
  l.menu = Rect{r - kMenuWidth, y, kMenuWidth, kMenuHeight};
  l.shadow = Rect{r - 211, y + 6, kMenuWidth, kMenuHeight};
  l.avatar = Rect{r - 202, y + 13, 26, 26};
  l.userName = Point{r - 168, y + 20};
  l.userNameW = 156;
  l.userState = Point{r - 168, y + 34};
  l.topDivider = Rect{r - 204, y + 50, 194, 1};
  l.bottomDivider = Rect{r - 204, y + 130, 194, 1};
  l.rows = {Rect{r - 208, y + 56, 202, 34}, Rect{r - 208, y + 92, 202, 34},
            Rect{r - 208, y + 135, 202, 34}};
  return l;
}

}  // namespace pinmark
