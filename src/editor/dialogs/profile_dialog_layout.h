// Where the profile dialog's parts sit: the avatar, the name and account line beside it, the
// three statistics cards and the "View My Uploads" button. A pure function of the window size.
#pragma once

#include <array>
#include <cstdint>

#include "editor/dialogs/modal_frame_layout.h"
#include "render/pixels.h"

namespace pinmark {

struct ProfileDialogLayout {
  ModalFrameLayout frame;
  Rect avatar;
  Point name, accountLine;  // left edges and middle lines
  int64_t nameW = 0;
  // Uploads, Likes, Imports: the card, the box its number is centred in and the label's box.
  struct StatCard {
    Rect card, number, label;
  };
  std::array<StatCard, 3> stats;
  Rect viewUploads;
};

ProfileDialogLayout profileDialogLayout(int64_t winW, int64_t winH);

}  // namespace pinmark
