// Where the "Copy as game code" dialog's parts sit: the intro line, the three code sections
// (label, box of a fixed number of lines, Copy button), the footer's line and the list of what
// the codes leave out. A pure function of the window size.
#pragma once

#include <array>
#include <cstdint>

#include "editor/dialogs/modal_frame_layout.h"
#include "render/pixels.h"

namespace pinmark {

struct GameCodeDialogLayout {
  ModalFrameLayout frame;
  Point intro;  // left edge and middle line
  int64_t introW = 0;
  // One code: its label (left edge and middle line), its box and the Copy button beside it.
  struct Section {
    Point label;
    Rect box, copy;
    int64_t lines = 0;  // lines of code the box shows
    Point text;         // the first line's left edge and middle line
    int64_t textW = 0;
  };
  std::array<Section, 3> sections;  // CS2 code, CS2 console commands, Valorant code
  static constexpr int64_t kLinePitch = 16;
  Rect footerDivider;
  // What the codes leave out: the heading, the bullets' left edge, the text's left edge and
  // width, and the middle lines of the first and the last line that fit.
  Point lossesHeading;
  int64_t bulletX = 0, lossX = 0, lossW = 0;
  int64_t lossesTop = 0, lossesBottom = 0;
};

GameCodeDialogLayout gameCodeDialogLayout(int64_t winW, int64_t winH);

}  // namespace pinmark
