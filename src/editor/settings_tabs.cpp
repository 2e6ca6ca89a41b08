// The three tab bodies of the settings card. Their slider rows come from the slider table in
// drawing order; this file adds what the table does not hold: the switches that show or hide
// rows, the line tabs' show switch and the link row that ties the two lengths together.
#include "editor/settings_tabs.h"

#include <string_view>

#include "base/checked_math.h"
#include "config/crosshair_config.h"
#include "editor/editor.h"
#include "editor/slider_fields.h"
#include "ui/color_math.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

using C = CrosshairConfig;

// --- Shared rows ------------------------------------------------------------------------------

// The slider row of one table entry.
bool drawSliderField(Editor& ed, const Ui& ui, const SliderField& f, const Rect& row, bool linked) {
  return drawSettingSliderRow(ui, f.id, row, f.label, ed.*f.value, f.range,
                              RowStyle{.subItem = f.subItem, .linked = linked});
}

// A switch row that edits a setting; a flip keeps frames coming while the knob slides.
bool drawSwitchRow(Editor& ed, const Ui& ui, std::string_view id, const Rect& row,
                   std::string_view label, bool& on) {
  if (!drawSettingToggleRow(ui, id, row, label, on)) return false;
  ed.stillAnimating = true;
  return true;
}

// --- General tab ------------------------------------------------------------------------------

// A switch of the General tab, drawn just before the slider it governs; the sub-item sliders
// that follow it show only while it is on.
struct GeneralSwitch {
  std::string_view beforeSlider;
  std::string_view id;
  std::string_view label;
  bool C::*flag;
};

constexpr GeneralSwitch kGeneralSwitches[] = {
    {"outl_op", "toggle_outlines", "Outlines", &C::Outline},
    {"dot_sz", "toggle_center_dot", "Center Dot", &C::CenterDot},
    {"hue_ang", "toggle_hue", "Rotate Hue", &C::EnableHue},
};

const GeneralSwitch* switchBefore(std::string_view sliderId) {
  for (const GeneralSwitch& s : kGeneralSwitches) {
    if (s.beforeSlider == sliderId) return &s;
  }
  return nullptr;
}

// Visits the General tab's rows below the colour row in order: onSwitch(switch) for a switch,
// onSlider(field) for a slider that shows. Whether a sub-item shows is read from cfg after the
// switch above it was visited, so a switch turned on in a frame shows its rows in that frame.
template <typename OnSwitch, typename OnSlider>
void walkGeneralRows(const C& cfg, OnSwitch&& onSwitch, OnSlider&& onSlider) {
  const bool C::*gate = nullptr;
  for (const SliderField& f : kSliderFields) {
    if (f.home != SliderHome::General) continue;
    if (const GeneralSwitch* s = switchBefore(f.id)) {
      onSwitch(*s);
      gate = s->flag;
    }
    if (!f.subItem) gate = nullptr;  // a main row ends the switch's group
    if (f.subItem && gate && !(cfg.*gate)) continue;
    onSlider(f);
  }
}

// --- Line tabs --------------------------------------------------------------------------------

// What tells the Inner and Outer tabs apart besides their slider entries.
struct LinesTab {
  SliderHome home;
  std::string_view showId, showLabel;
  bool C::*show;
  std::string_view linkId;
  bool C::*linked;
};

constexpr LinesTab kInnerTab{SliderHome::Inner, "toggle_in_show", "Show Inner Lines",
                             &C::InnerShow,     "in_len_link",    &C::InnerLengthLinked};
constexpr LinesTab kOuterTab{SliderHome::Outer, "toggle_out_show", "Show Outer Lines",
                             &C::OuterShow,     "out_len_link",    &C::OuterLengthLinked};

constexpr Color kAccentRgb = ColorAccent;

// The first and the other member of a length-link group: the horizontal length leads.
const SliderField* linkLeader(LinkGroup g) {
  for (const SliderField& f : kSliderFields) {
    if (f.link == g) return &f;
  }
  return nullptr;
}

const SliderField* linkSibling(const SliderField& f) {
  for (const SliderField& other : kSliderFields) {
    if (other.link == f.link && &other != &f) return &other;
  }
  return nullptr;
}

// The link row at y, over the band that marks the group (the link row and the two length rows
// below it). Returns true when its switch flipped.
bool drawLinkRow(Editor& ed, const Ui& ui, const LinesTab& tab, LinkGroup group, int64_t x,
                 int64_t y, int64_t w) {
  const RgbaView& dst = ui.dst;
  bool& linked = ed.State.Config.*tab.linked;
  const int64_t groupH = 3 * kLinesRowHeight;
  if (linked) {
    fillHGradientRect(dst, x + 1, y, w - 2, groupH, withAlpha(kAccentRgb, 20),
                      withAlpha(kAccentRgb, 0));
    FillRectBlend(dst, x + 1, y, 3, groupH, ColorAccent);
  } else {
    FillRectBlend(dst, x + 1, y, 3, groupH, ColorBorderMed);
  }
  if (isHover(ui.in, x, y, w, kLinesRowHeight)) {
    FillRectBlend(dst, x + 4, y, w - 5, kLinesRowHeight, Color{255, 255, 255, 6});
  }
  FillRectBlend(dst, x + 4, y + kLinesRowHeight - 1, w - 5, 1, ColorRowDivider);
  const int64_t cy = y + kLinesRowHeight / 2;
  drawLinkIcon(dst, x + 24, cy, linked ? ColorAccent : ColorTextDim);
  ui.fm.DrawTextMidY(dst, "Length Link / Unlink", 13, false, x + 38, cy, ColorTextSoft);

  if (!DrawAnimatedSwitch(ui, tab.linkId, Point{x + w - 58, y + 13}, linked)) return false;
  if (linked) {
    // Linking copies the horizontal length into the vertical one, never the other way.
    const SliderField* lead = linkLeader(group);
    const SliderField* other = lead ? linkSibling(*lead) : nullptr;
    if (other) ed.*other->value = ed.*lead->value;
  }
  ed.stillAnimating = true;
  return true;
}

bool drawLinesTab(Editor& ed, const Ui& ui, const LinesTab& tab, int64_t x, int64_t y, int64_t w) {
  C& cfg = ed.State.Config;
  bool changed = false;
  int64_t rowY = y;
  const auto nextRow = [&] {
    const Rect row{x, rowY, w, kLinesRowHeight};
    rowY += kLinesRowHeight;
    return row;
  };

  if (drawSwitchRow(ed, ui, tab.showId, nextRow(), tab.showLabel, cfg.*tab.show)) {
    cfg.CustomLines = true;  // showing or hiding a line set means the lines are custom
    changed = true;
  }
  bool linkRowDrawn = false;
  for (const SliderField& f : kSliderFields) {
    if (f.home != tab.home) continue;
    if (f.link != LinkGroup::None && !linkRowDrawn) {
      changed |= drawLinkRow(ed, ui, tab, f.link, x, nextRow().Y, w);
      linkRowDrawn = true;
    }
    const bool linked = f.link != LinkGroup::None && cfg.*tab.linked;
    if (!drawSliderField(ed, ui, f, nextRow(), linked)) continue;
    changed = true;
    if (linked) {
      if (const SliderField* other = linkSibling(f)) ed.*other->value = ed.*f.value;
    }
  }
  return changed;
}

}  // namespace

// --- Entry points -----------------------------------------------------------------------------

bool drawGeneralTab(Editor& ed, const Ui& ui, int64_t x, int64_t y, int64_t w) {
  C& cfg = ed.State.Config;
  bool changed = drawColorRow(ed, ui, x, y, w);
  int64_t rowY = y + kColorRowHeight;
  walkGeneralRows(
      cfg,
      [&](const GeneralSwitch& s) {
        changed |=
            drawSwitchRow(ed, ui, s.id, Rect{x, rowY, w, kGeneralRowHeight}, s.label, cfg.*s.flag);
        rowY += kGeneralRowHeight;
      },
      [&](const SliderField& f) {
        changed |= drawSliderField(ed, ui, f, Rect{x, rowY, w, kGeneralRowHeight}, false);
        rowY += kGeneralRowHeight;
      });
  return changed;
}

bool drawInnerLinesTab(Editor& ed, const Ui& ui, int64_t x, int64_t y, int64_t w) {
  return drawLinesTab(ed, ui, kInnerTab, x, y, w);
}

bool drawOuterLinesTab(Editor& ed, const Ui& ui, int64_t x, int64_t y, int64_t w) {
  return drawLinesTab(ed, ui, kOuterTab, x, y, w);
}

int64_t generalTabHeight(const Editor& ed) {
  int64_t rows = 0;
  walkGeneralRows(
      ed.State.Config, [&](const GeneralSwitch&) { ++rows; }, [&](const SliderField&) { ++rows; });
  return kColorRowHeight + rows * kGeneralRowHeight + kTabBottomPadding;
}

int64_t linesTabHeight() {
  // The show switch, the link row and the Inner tab's sliders (the Outer tab has as many).
  int64_t rows = 2;
  for (const SliderField& f : kSliderFields) {
    if (f.home == SliderHome::Inner) ++rows;
  }
  return rows * kLinesRowHeight + kTabBottomPadding;
}

}  // namespace pinmark
