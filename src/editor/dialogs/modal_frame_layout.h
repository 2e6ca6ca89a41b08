// Where the modal frame's parts sit: the panel centred in the window with its shadow, the title
// row's icon and title, the line under the title row and the close button. A pure function of
// the window size and the dialog's frame; every dialog's own layout starts from its frame.
#pragma once

#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

// One dialog's frame: the panel's size and where its title row's parts sit, from the panel's
// left edge (icon, title) and top (the line under the title row).
struct DialogFrameShape {
  int64_t w = 0, h = 0;
  int64_t iconX = 0, titleX = 0, dividerY = 0;
  int64_t titleW = 0;  // room for a title drawn from the dialog's data; 0 for a fixed title
};

inline constexpr DialogFrameShape kLoginFrame{410, 430, 28, 44, 52};
inline constexpr DialogFrameShape kLoginCreateFrame{410, 492, 28, 44, 52};  // Create Account tab
inline constexpr DialogFrameShape kShareFrame{464, 442, 28, 44, 52};
inline constexpr DialogFrameShape kSettingsFrame{580, 360, 26, 42, 50};
inline constexpr DialogFrameShape kRenameFrame{396, 222, 28, 44, 52};
inline constexpr DialogFrameShape kDetailFrame{460, 390, 26, 42, 52, 370};
inline constexpr DialogFrameShape kProfileFrame{400, 290, 26, 42, 52};
inline constexpr DialogFrameShape kGameCodeFrame{600, 460, 26, 42, 52};

struct ModalFrameLayout {
  Rect panel, shadow;
  Point icon;          // the title icon's centre
  Point title;         // the title's left edge and middle line
  int64_t titleW = 0;  // see DialogFrameShape::titleW
  Rect titleDivider;   // the line under the title row
  Rect close;          // the close button
};

// The frame of a dialog in a window winW x winH: the panel centred (a pixel left and up of the
// middle when the room left over is odd).
ModalFrameLayout modalFrameLayout(const DialogFrameShape& shape, int64_t winW, int64_t winH);

}  // namespace pinmark
