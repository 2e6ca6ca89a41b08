// The hit test of the immediate-mode controls.
#include "ui/input_state.h"

#include "base/checked_math.h"

namespace pinmark {

bool isHover(const InputState& in, int64_t x, int64_t y, int64_t w, int64_t h) {
  return in.mouseX >= x && in.mouseX <= saturatingAdd(x, w) && in.mouseY >= y &&
         in.mouseY <= saturatingAdd(y, h);
}

}  // namespace pinmark
