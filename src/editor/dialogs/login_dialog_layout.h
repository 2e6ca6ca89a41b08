// Where the account dialog's parts sit on either tab: the two tabs over their line, the
// labelled fields, the error line, the main button, the OR separator and the Google button. A
// pure function of the window size, the tab shown and the measured width of "OR".
#pragma once

#include <array>
#include <cstdint>

#include "editor/dialogs/modal_frame_layout.h"
#include "render/pixels.h"

namespace pinmark {

struct LoginDialogLayout {
  ModalFrameLayout frame;    // taller on the Create Account tab
  std::array<Rect, 2> tabs;  // "Sign In", "Create Account"
  Rect tabLine;              // the line under the tabs
  // A field and its label above it (left edge and middle line).
  struct Field {
    Point label;
    Rect box;
  };
  Field ident, email, password;  // email only on the Create Account tab (empty otherwise)
  // The error line: its first line's middle, centred in the panel, and the wrapping width; a
  // longer text takes up to kErrorLines lines, kErrorPitch apart.
  int64_t errorY = 0, errorW = 0;
  static constexpr int64_t kErrorLines = 3, kErrorPitch = 14;
  Rect mainButton;
  Rect orLabel;                        // "OR" is centred in this box
  Rect separatorLeft, separatorRight;  // the lines beside it
  Rect google;

  // The active tab's underline.
  static Rect tabUnderline(const Rect& tab) { return Rect{tab.x, tab.y + 32, tab.w, 2}; }
};

// createAccount: the Create Account tab. orW: the width of "OR" (bold 10), which the
// separator's lines leave room for.
LoginDialogLayout loginDialogLayout(int64_t winW, int64_t winH, bool createAccount,
                                    int64_t orW = 0);

}  // namespace pinmark
