// The General tab's colour row: eight colour swatches, the hex field kept in step with the
// colour, the colour box and the Palette button that open the colour picker under them.
#include <array>
#include <string_view>

#include "config/crosshair_config.h"
#include "editor/color_choice.h"
#include "editor/editor.h"
#include "editor/settings_panel_layout.h"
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
bool drawSwatches(Editor& ed, const Ui& ui, const ColorRowLayout& l) {
  bool changed = false;
  for (size_t i = 0; i < kRowSwatches.size(); ++i) {
    const std::string_view swatch = kRowSwatches[i];
    const Point c = l.swatches[i];
    const double dx = static_cast<double>(c.x), dy = static_cast<double>(c.y);
    fillCircleAA(ui.dst, dx, dy, 8.5, parseHexColor(swatch, 1.0));
    if (sameColorText(swatch, ed.state.config.color)) {
      strokeCircleAA(ui.dst, dx, dy, 10.5, 2, ColorText);
    } else {
      strokeCircleAA(ui.dst, dx, dy, 9, 1, Color{255, 255, 255, 50});
    }
    if (isPressOn(ui.in, ColorRowLayout::swatchHit(c))) {
      chooseColor(ed, swatch);
      changed = true;
    }
  }
  return changed;
}

// The hex field follows the colour while it does not have the keyboard; an entry left in it
// when it lost the keyboard is applied (or thrown away when it is no colour).
// While it has the keyboard it keeps what is typed, even nothing at all.
void syncHexField(Editor& ed) {
  if (ed.input.focusedId == "color_hex") return;
  if (ed.colorHexInput != upperColorText(ed.state.config.color)) ed.commitColorHex();
}

// A press on an opener toggles the picker, anchors it under the opener and is used up.
void openerPress(Editor& ed, const Ui& ui, const Rect& box) {
  if (!isPressOn(ui.in, box)) return;
  ed.colorPickerOpen = !ed.colorPickerOpen;
  ed.colorPickerAnchorX = box.x;
  ed.colorPickerAnchorY = box.bottom();
  ui.in.justPressed = false;
}

}  // namespace

bool drawColorRow(Editor& ed, const Ui& ui, const Rect& row) {
  const RgbaView& dst = ui.dst;
  const ColorRowLayout l = colorRowLayout(row);
  if (isHover(ui.in, row)) {
    fillRectBlend(dst, l.hoverFill.x, l.hoverFill.y, l.hoverFill.w, l.hoverFill.h,
                  Color{255, 255, 255, 5});
  }
  fillRectBlend(dst, l.divider.x, l.divider.y, l.divider.w, l.divider.h, ColorRowDivider);
  ui.fm.drawTextMidY(dst, "Color", 13, false, l.label.x, l.label.y, ColorTextSoft);

  const bool changed = drawSwatches(ed, ui, l);
  syncHexField(ed);
  drawTextInput(ui, "color_hex", l.hexField, ed.colorHexInput,
                TextFieldStyle{.placeholder = "#HEX"});

  // Colour box.
  const Rect& box = l.colorBox;
  const bool boxLit = isHover(ui.in, box) || ed.colorPickerOpen;
  fillRoundedRect(dst, box.x, box.y, box.w, box.h, 6, parseHexColor(ed.state.config.color, 1.0));
  strokeRoundedRect(dst, box.x, box.y, box.w, box.h, 6, boxLit ? ColorAccent : ColorBorderStrong);
  openerPress(ed, ui, box);

  // Palette button.
  const Rect& button = l.paletteButton;
  const bool buttonLit = isHover(ui.in, button) || ed.colorPickerOpen;
  fillRoundedRect(dst, button.x, button.y, button.w, button.h, 7,
                  buttonLit ? ColorHoverBg : ColorInputBg);
  strokeRoundedRect(dst, button.x, button.y, button.w, button.h, 7,
                    buttonLit ? ColorAccent : ColorBorderMed);
  drawPaletteIcon(dst, l.paletteIcon.x, l.paletteIcon.y, ColorAccent);
  ui.fm.drawTextMidY(dst, "Palette", 12, true, l.paletteLabel.x, l.paletteLabel.y, ColorTextSoft);
  openerPress(ed, ui, button);

  return changed;
}

}  // namespace pinmark
