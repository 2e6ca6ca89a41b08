// The hit test of the immediate-mode controls.
#include "ui/input_state.h"

#include "base/checked_math.h"

namespace pinmark {

bool isHover(const InputState& in, int64_t x, int64_t y, int64_t w, int64_t h) {
  return in.MouseX >= x && in.MouseX <= SaturatingAdd(x, w) && in.MouseY >= y &&
         in.MouseY <= SaturatingAdd(y, h);
}

}  // namespace pinmark
