// The account dialog's rectangles inside its frame, which is taller on the Create Account tab.
#include "editor/dialogs/login_dialog_layout.h"

namespace pinmark {

LoginDialogLayout loginDialogLayout(int64_t winW, int64_t winH, bool createAccount, int64_t orW) {
  LoginDialogLayout l;
  l.frame = modalFrameLayout(createAccount ? kLoginCreateFrame : kLoginFrame, winW, winH);
  const Rect& p = l.frame.panel;
  const int64_t x = p.x + 24, w = 362, half = 181;
  l.tabs = {Rect{x, p.y + 62, half, 34}, Rect{x + half, p.y + 62, half, 34}};
  l.tabLine = Rect{x, p.y + 95, w, 1};

  const auto field = [&](int64_t labelY, int64_t boxY) {
    return LoginDialogLayout::Field{Point{x, p.y + labelY}, Rect{x, p.y + boxY, w, 36}};
  };
  l.ident = field(120, 132);
  if (createAccount) {
    l.email = field(184, 196);
    l.password = field(248, 260);
  } else {
    l.password = field(188, 200);
  }
  // The error line may reach a little past the fields.
  l.errorY = p.y + (createAccount ? 306 : 248);
  l.errorW = p.w - 32;

  const int64_t b = p.bottom();
  l.mainButton = Rect{x, b - 134, w, 42};
  l.orLabel = Rect{x, b - 84, w, 16};
  // Each line ends 12 pixels from the middle of the row, further by half the label.
  const int64_t lineW = half - 12 - orW / 2;
  l.separatorLeft = Rect{x, b - 76, lineW, 1};
  l.separatorRight = Rect{x + half + 12 + orW / 2, b - 76, lineW, 1};
  l.google = Rect{x, b - 62, w, 42};
  return l;
}

}  // namespace pinmark
