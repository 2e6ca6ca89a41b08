// The Account page's rectangles in the page's area.
#include "editor/dialogs/settings_dialog_account_layout.h"

namespace pinmark {

AccountPageLayout accountPageLayout(const Rect& page) {
  const int64_t x = page.x, y = page.y;
  AccountPageLayout l;
  l.userCard = Rect{x, y, page.w, 80};
  l.userIcon = Point{x + 28, y + 40};
  l.userName = Point{x + 48, y + 28};
  l.userNameW = page.right() - 16 - l.userName.x;  // the name stays inside the card
  l.userStatus = Point{x + 48, y + 50};
  l.sync = Rect{x, y + 94, 140, 32};
  l.signOut = Rect{l.sync.right() + 10, y + 94, 100, 32};

  l.guestCard = Rect{x, y, page.w, 86};
  l.guestTitle = Point{x + 16, y + 24};
  l.guestLines = {Point{x + 16, y + 46}, Point{x + 16, y + 64}};
  l.guestLineW = page.right() - 10 - l.guestTitle.x;
  l.signIn = Rect{x, y + 100, 150, 32};
  return l;
}

}  // namespace pinmark
