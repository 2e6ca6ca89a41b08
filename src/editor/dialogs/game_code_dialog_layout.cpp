// The game code dialog's rectangles inside its frame: the code boxes end where the Copy
// buttons' column starts.
#include "editor/dialogs/game_code_dialog_layout.h"

namespace pinmark {

namespace {

// Stacks the code sections, the divider and the losses list down the panel. codeSection sizes each
// box by its line count, so the label offsets must leave room: three lines under the label at 154
// fill 164 to 226, above the next label at 242.
GameCodeDialogLayout::Section codeSection(const Rect& panel, int64_t labelY, int64_t lines) {
  constexpr int64_t kBoxW = 460, kGap = 8;
  GameCodeDialogLayout::Section s;
  const int64_t x = panel.x + 24, right = panel.right() - 24;
  s.label = Point{x, panel.y + labelY};
  s.lines = lines;
  s.box = Rect{x, s.label.y + 10, kBoxW, 14 + GameCodeDialogLayout::kLinePitch * lines};
  // As high as a one-line box: 14 + 16 = 30.
  s.copy = Rect{s.box.right() + kGap, s.box.y, right - s.box.right() - kGap, 30};
  s.text = Point{s.box.x + 10, s.box.y + 15};
  s.textW = s.box.w - 20;
  return s;
}

}  // namespace

GameCodeDialogLayout gameCodeDialogLayout(int64_t winW, int64_t winH) {
  GameCodeDialogLayout l;
  l.frame = modalFrameLayout(kGameCodeFrame, winW, winH);
  const Rect& p = l.frame.panel;
  const int64_t x = p.x + 24, right = p.right() - 24;
  l.intro = Point{x, p.y + 74};
  l.introW = right - x;
  l.sections = {codeSection(p, 98, 1), codeSection(p, 154, 3), codeSection(p, 242, 2)};
  l.footerDivider = Rect{p.x + 1, p.y + 310, p.w - 2, 1};
  l.lossesHeading = Point{x, p.y + 330};
  l.bulletX = x + 2;
  l.lossX = x + 12;
  l.lossW = right - l.lossX;
  l.lossesTop = p.y + 350;
  // At a pitch of 16, six line middles fit, 350 to 430; drawLosses gives up the last to its count
  // when sentences remain.
  l.lossesBottom = p.y + 440;
  return l;
}

}  // namespace pinmark
