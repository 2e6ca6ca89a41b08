// The game code dialog's rectangles inside its frame: the code boxes end where the Copy
// buttons' column starts.
#include "editor/dialogs/game_code_dialog_layout.h"

namespace pinmark {

namespace {

// Turns the window size into rectangles measured from the panel's corner. gameCodeDialogLayout
// places the frame first, then calls codeSection once per code with a label offset and a line
// count; the Copy button gets the width the fixed box leaves over, here 552 - 460 - 8 = 84.
GameCodeDialogLayout::Section codeSection(const Rect& panel, int64_t labelY, int64_t lines) {
  constexpr int64_t kBoxW = 460, kGap = 8;
  GameCodeDialogLayout::Section s;
  const int64_t x = panel.X + 24, right = panel.right() - 24;
  s.label = Point{x, panel.Y + labelY};
  s.lines = lines;
  s.box = Rect{x, s.label.Y + 10, kBoxW, 14 + GameCodeDialogLayout::kLinePitch * lines};
  s.copy = Rect{s.box.right() + kGap, s.box.Y, right - s.box.right() - kGap, 30};
  s.text = Point{s.box.X + 10, s.box.Y + 15};
  s.textW = s.box.W - 20;
  return s;
}

}  // namespace

GameCodeDialogLayout gameCodeDialogLayout(int64_t winW, int64_t winH) {
  GameCodeDialogLayout l;
  l.frame = modalFrameLayout(kGameCodeFrame, winW, winH);
  const Rect& p = l.frame.panel;
  const int64_t x = p.X + 24, right = p.right() - 24;
  l.intro = Point{x, p.Y + 74};
  l.introW = right - x;
  // The label offsets don't follow from the line counts: the three-line box spans 164 to 226, so
  // another line there would reach 242, the next label's middle.
  l.sections = {codeSection(p, 98, 1), codeSection(p, 154, 3), codeSection(p, 242, 2)};
  l.footerDivider = Rect{p.X + 1, p.Y + 310, p.W - 2, 1};
  l.lossesHeading = Point{x, p.Y + 330};
  l.bulletX = x + 2;
  l.lossX = x + 12;
  l.lossW = right - l.lossX;
  l.lossesTop = p.Y + 350;
  l.lossesBottom = p.Y + 440;
  return l;
}

}  // namespace pinmark
