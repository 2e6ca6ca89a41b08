// The shared immediate-mode controls: pill button, crosshair preview backdrop, text field,
// plain and animated switches, and the settings panel's toggle and slider rows. Each takes the
// Ui bundle and a Rect (or a position for the fixed-size switches), draws itself and reports
// what happened in the same call; state across frames lives in InputState and AnimManager.
// Choices most calls leave alone come in a small options struct last, so a call reads
//   drawSettingSliderRow(ui, "in_hlen", row, "Length", v, {.min = 0, .max = 50, .step = 1},
//                        {.subItem = true, .linked = true});
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/color.h"
#include "render/pixels.h"
#include "ui/palette.h"
#include "ui/ui_context.h"

namespace pinmark {

// ---------------------------------------------------------------------------------------------
// Pill button

struct PillStyle {
  int64_t radius = 8;
  bool active = false;         // tinted with the accent, label bold
  Color accent = ColorAccent;  // used only when active
};

// True on a press on box (far edges included).
bool drawPillButton(const Ui& ui, const Rect& box, std::string_view label,
                    const PillStyle& style = {});

// ---------------------------------------------------------------------------------------------
// Crosshair preview backdrop

// The dark backdrop with a faint grid, centre cross and dashed ring behind crosshair
// thumbnails; only ui.dst is used.
void drawCrosshairPreviewBg(const Ui& ui, const Rect& box, int64_t radius);

// ---------------------------------------------------------------------------------------------
// Text field

struct TextFieldStyle {
  std::string_view placeholder;  // shown dimmed while the value is empty
  bool masked = false;           // one star per character instead of the value
};

// A single-line field showing value with a caret when focused. A press on it takes the focus
// (focusedId = id); typing is handled by the caller.
void drawTextInput(const Ui& ui, std::string_view id, const Rect& box, std::string_view value,
                   const TextFieldStyle& style = {});

// ---------------------------------------------------------------------------------------------
// Switches (40 x 22, hit area 4 pixels larger on every side)

inline constexpr int64_t kSwitchWidth = 40, kSwitchHeight = 22;

// The track of a switch whose top-left corner is at, and the area a press on flips it.
inline Rect switchRect(Point at) {
  return Rect{at.x, at.y, kSwitchWidth, kSwitchHeight};
}
inline Rect switchHitRect(Point at) {
  return switchRect(at).inset(-4);
}

// The plain switch; a press on its hit area flips on and returns true.
bool drawSwitch(const Ui& ui, Point at, bool& on);

// The animated switch: flips like the plain one; the track colour, knob and halo follow the
// switch's eased progress in ui.anim (kept under id).
bool drawAnimatedSwitch(const Ui& ui, std::string_view id, Point at, bool& on);

// ---------------------------------------------------------------------------------------------
// Settings rows

struct ToggleRowStyle {
  bool plainSwitch = false;  // the plain switch instead of the animated one
};

// Where a toggle row puts its switch: 58 pixels from the right, centred vertically.
Point toggleRowSwitchAt(const Rect& row);

// A settings row with a label and a switch; true when the switch flipped on.
bool drawSettingToggleRow(const Ui& ui, std::string_view id, const Rect& row,
                          std::string_view label, bool& on, const ToggleRowStyle& style = {});

// Formats a slider value for its value pill.
using ValueFormatter = std::string (*)(double);

struct SliderRange {
  double min = 0, max = 1;
  double step = 0;                  // values snap to multiples of step when step > 0
  ValueFormatter format = nullptr;  // sliderValueText when none
};

struct RowStyle {
  bool subItem = false;       // indented on a darker band
  bool linked = false;        // a sub-item tied to the row above: an accent tick before the label
  bool valueEditing = false;  // the value pill has the keyboard: lit, its text drawn by its owner
};

// The parts of a slider row, right-aligned: the track (w / 3 clamped to 140 .. 320 wide, 5
// high), the area in which a press starts a drag (8 pixels beyond the track's ends, 4 inside
// the row's top and bottom; far edges included) and the value pill (56 x 28).
struct SliderRowLayout {
  Rect track, hit, pill;
  int64_t centerY = 0;  // the label's and the thumb's vertical centre
};
SliderRowLayout sliderRowLayout(const Rect& row);

// A settings row with a label, a slider over range and a value pill; a drag (started by a press
// in the hit area, followed while the button is held) sets value. True when a drag changed
// value this frame.
bool drawSettingSliderRow(const Ui& ui, std::string_view id, const Rect& row,
                          std::string_view label, double& value, const SliderRange& range,
                          const RowStyle& style = {});

// v on the range's step the way a drag puts it there (multiples of step, kept to four decimals);
// v itself when the range has no step.
double snapToStep(double v, const SliderRange& range);

// The text a slider shows for v without a formatter: a whole number within 0.0001 of v as
// "%.0f", otherwise formatFloatCompact.
std::string sliderValueText(double v);

}  // namespace pinmark
