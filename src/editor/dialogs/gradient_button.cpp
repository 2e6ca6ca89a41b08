// The main button of the dialogs: a horizontal sky-blue gradient with a bold label.
#include <cstdint>
#include <string_view>

#include "editor/dialogs/dialog_parts.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

// Draws the button and reports its press in the same call, keeping no state between frames;
// hovering picks the lighter pair of gradient colours and is also required for a press to count.
bool drawGradientButton(const Ui& ui, const Rect& box, int64_t radius, std::string_view label,
                        double labelSize) {
  const bool hover = isHover(ui.in, box);
  const Color left = hover ? Color{56, 189, 248, 255} : Color{14, 165, 233, 255};
  const Color right = hover ? Color{103, 232, 249, 255} : Color{34, 211, 238, 255};
  fillHGradientRoundedRect(ui.dst, box.x, box.y, box.w, box.h, radius, true, left, right);
  strokeRoundedRect(ui.dst, box.x, box.y, box.w, box.h, radius, right);
  ui.fm.drawTextCentered(ui.dst, label, labelSize, true, box.x, box.y, box.w, box.h, ColorText);
  // The press is left set here; the dialogs clear justPressed themselves before acting on it.
  return hover && ui.in.justPressed;
}

}  // namespace pinmark
