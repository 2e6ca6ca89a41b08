// Ui: what every widget draws into and reads, handed around as one small value. It owns
// nothing; the editor keeps the fonts, the input record and the animations it refers to.
#pragma once

#include "render/pixels.h"
#include "ui/anim_manager.h"
#include "ui/font_manager.h"
#include "ui/input_state.h"

namespace pinmark {

struct Ui {
  RgbaView dst;  // a view is a small non-owning window, so it is held by value
  FontManager& fm;
  InputState& in;
  AnimManager& anim;

  // The same bundle drawing only into the part of dst inside r (a scrolled body, a card).
  Ui clipped(const Rect& r) const {
    return Ui{dst.sub(Bounds{{r.x, r.y}, {r.right(), r.bottom()}}), fm, in, anim};
  }
};

}  // namespace pinmark
