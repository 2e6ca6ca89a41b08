// The shared immediate-mode controls: pill button, crosshair preview backdrop, text field,
// plain switch, and the settings panel's toggle and slider rows. Each draws itself and reports
// what happened in the same call; state across frames lives in InputState and AnimManager.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/color.h"
#include "render/pixels.h"
#include "ui/anim_manager.h"
#include "ui/font_manager.h"
#include "ui/input_state.h"

namespace pinmark {

// Formats a slider value for its value pill.
using ValueFormatter = std::string (*)(double);

// True on a press on (x, y, w, h) (far edges included). Active buttons are tinted with accent.
bool drawPillButton(const RgbaView& dst, FontManager& fm, const InputState& in, int64_t x,
                    int64_t y, int64_t w, int64_t h, int64_t r, std::string_view label, bool active,
                    Color accent);

// The dark backdrop with a faint grid, centre cross and dashed ring behind crosshair
// thumbnails.
void drawCrosshairPreviewBg(const RgbaView& dst, int64_t x, int64_t y, int64_t w, int64_t h,
                            int64_t r);

// A single-line field showing value (or placeholder when empty; stars when masked) with a
// caret when focused. A press on it takes the focus (FocusedID = id).
void drawTextInput(const RgbaView& dst, FontManager& fm, InputState& in, std::string_view id,
                   int64_t x, int64_t y, int64_t w, int64_t h, std::string_view value,
                   std::string_view placeholder, bool masked);

// The plain 40 x 22 switch; a press within 4 pixels around it flips *val and returns true.
bool drawSwitch(const RgbaView& dst, const InputState& in, int64_t x, int64_t y, bool* val);

// A settings row with a label and a switch (animated when am is given); true when it flipped.
bool drawSettingToggleRow(const RgbaView& dst, FontManager& fm, const InputState& in,
                          AnimManager* am, std::string_view id, int64_t x, int64_t y, int64_t w,
                          int64_t h, std::string_view label, bool* val);

// A settings row with a label, a slider over minV..maxV (snapped to step when step > 0) and a
// value pill; true when a drag changed *value this frame.
bool drawSettingSliderRow(const RgbaView& dst, FontManager& fm, InputState& in, std::string_view id,
                          int64_t x, int64_t y, int64_t w, int64_t h, std::string_view label,
                          bool subItem, bool linked, double minV, double maxV, double step,
                          double* value, ValueFormatter formatVal);

// The text a slider shows for v without a formatter: a whole number within 0.0001 of v as
// "%.0f", otherwise formatFloatCompact.
std::string sliderValueText(double v);

}  // namespace pinmark
