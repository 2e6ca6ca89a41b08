// The General tab's colour row: eight colour swatches, the hex field kept in step with the
// colour, the colour box and the Palette button that open the colour picker under them.
#include <array>
#include <string_view>

#include "config/crosshair_config.h"
#include "editor/color_choice.h"
#include "editor/editor.h"
#include "editor/settings_tabs.h"
#include "ui/color_math.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

// Stored exactly as written here (lower case); the hex field shows them upper-cased.
constexpr std::array<std::string_view, 8> kRowSwatches = {
    "#00ff00", "#ff0000", "#00ffff", "#ffff00", "#ff00ff", "#ffffff", "#ff8800", "#0066ff"};

// The swatches; a press on one chooses its colour (the press goes on to the rest of the row).
bool drawSwatches(Editor& ed, const Ui& ui, int64_t right, int64_t y) {
  bool changed = false;
  const int64_t cy = y + 22;
  for (size_t i = 0; i < kRowSwatches.size(); ++i) {
    const std::string_view swatch = kRowSwatches[i];
    const int64_t cx = right - 212 + 26 * static_cast<int64_t>(i);
    const double dx = static_cast<double>(cx), dy = static_cast<double>(cy);
    fillCircleAA(ui.dst, dx, dy, 8.5, ParseHexColor(swatch, 1.0));
    if (sameColorText(swatch, ed.State.Config.Color)) {
      strokeCircleAA(ui.dst, dx, dy, 10.5, 2, ColorText);
    } else {
      strokeCircleAA(ui.dst, dx, dy, 9, 1, Color{255, 255, 255, 50});
    }
    if (isPressOn(ui.in, cx - 11, cy - 11, 22, 22)) {
      chooseColor(ed, swatch);
      changed = true;
    }
  }
  return changed;
}

// The hex field follows the colour while it does not have the keyboard; an entry left in it
// when it lost the keyboard is applied (or thrown away when it is no colour).
void syncHexField(Editor& ed) {
  const std::string upper = upperColorText(ed.State.Config.Color);
  if (ed.colorHexInput.empty()) ed.colorHexInput = upper;
  if (ed.Input.FocusedID != "color_hex" && ed.colorHexInput != upper) ed.commitColorHex();
}

// A press on an opener toggles the picker, anchors it under the opener and is used up.
void openerPress(Editor& ed, const Ui& ui, const Rect& box) {
  if (!isPressOn(ui.in, box)) return;
  ed.colorPickerOpen = !ed.colorPickerOpen;
  ed.colorPickerAnchorX = box.X;
  ed.colorPickerAnchorY = box.bottom();
  ui.in.JustPressed = false;
}

}  // namespace

bool drawColorRow(Editor& ed, const Ui& ui, int64_t x, int64_t y, int64_t w) {
  const RgbaView& dst = ui.dst;
  const int64_t right = x + w;
  if (isHover(ui.in, x, y, w, kColorRowHeight)) {
    FillRectBlend(dst, x + 1, y, w - 2, kColorRowHeight, Color{255, 255, 255, 5});
  }
  FillRectBlend(dst, x + 1, y + kColorRowHeight - 1, w - 2, 1, ColorRowDivider);
  ui.fm.DrawTextMidY(dst, "Color", 13, false, x + 18, y + 38, ColorTextSoft);

  const bool changed = drawSwatches(ed, ui, right, y);
  syncHexField(ed);
  drawTextInput(ui, "color_hex", Rect{right - 102, y + 38, 84, 28}, ed.colorHexInput,
                TextFieldStyle{.placeholder = "#HEX"});

  // Colour box.
  const Rect box{right - 138, y + 38, 28, 28};
  const bool boxLit = isHover(ui.in, box) || ed.colorPickerOpen;
  fillRoundedRect(dst, box.X, box.Y, box.W, box.H, 6, ParseHexColor(ed.State.Config.Color, 1.0));
  strokeRoundedRect(dst, box.X, box.Y, box.W, box.H, 6, boxLit ? ColorAccent : ColorBorderStrong);
  openerPress(ed, ui, box);

  // Palette button.
  const Rect button{right - 230, y + 38, 84, 28};
  const bool buttonLit = isHover(ui.in, button) || ed.colorPickerOpen;
  fillRoundedRect(dst, button.X, button.Y, button.W, button.H, 7,
                  buttonLit ? ColorHoverBg : ColorInputBg);
  strokeRoundedRect(dst, button.X, button.Y, button.W, button.H, 7,
                    buttonLit ? ColorAccent : ColorBorderMed);
  drawPaletteIcon(dst, right - 216, y + 52, ColorAccent);
  ui.fm.DrawTextMidY(dst, "Palette", 12, true, right - 206, y + 52, ColorTextSoft);
  openerPress(ed, ui, button);

  return changed;
}

}  // namespace pinmark
