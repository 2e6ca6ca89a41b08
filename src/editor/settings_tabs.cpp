// The three tab bodies of the settings card. Their slider rows come from the slider table in
// drawing order; this file adds what the table does not hold: the switches that show or hide
// rows, the line tabs' show switch and the link row that ties the two lengths together.
#include "editor/settings_tabs.h"

#include "editor/settings_panel_layout.h"

#include <string_view>

#include "base/checked_math.h"
#include "config/crosshair_config.h"
#include "editor/editor.h"
#include "editor/slider_fields.h"
#include "editor/slider_number.h"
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
  return drawSliderFieldRow(ed, ui, f, row, RowStyle{.subItem = f.subItem, .linked = linked});
}

// A linked length takes the value of its group's other member.
void copyLength(CrosshairConfig& cfg, const SliderField& from, const SliderField& to) {
  setSliderValue(to, cfg, sliderValue(from, cfg));
}

// A switch row that edits a setting; a flip keeps frames coming while the knob slides.
bool drawSwitchRow(Editor& ed, const Ui& ui, std::string_view id, const Rect& row,
                   std::string_view label, bool& on) {
  if (!drawSettingToggleRow(ui, id, row, label, on)) return false;
  ed.stillAnimating = true;
  return true;
}

// --- Line tabs --------------------------------------------------------------------------------

// The first and the other member of a length-link group: the horizontal length leads.
const SliderField* linkLeader(LinkGroup g) {
  for (const SliderField& f : kSliderFields) {
    if (f.link == g) return &f;
  }
  return nullptr;
}

// The link row, over the band that marks the group (the link row and the two length rows
// below it). Returns true when its switch flipped.
bool drawLinkRow(Editor& ed, const Ui& ui, const LinesTab& tab, LinkGroup group, const Rect& row) {
  const RgbaView& dst = ui.dst;
  const int64_t x = row.x, y = row.y, w = row.w;
  bool& linked = ed.state.config.*tab.linked;
  const int64_t groupH = 3 * row.h;
  if (linked) {
    fillHGradientRect(dst, x + 1, y, w - 2, groupH, withAlpha(ColorAccent, 20),
                      withAlpha(ColorAccent, 0));
    fillRectBlend(dst, x + 1, y, 3, groupH, ColorAccent);
  } else {
    fillRectBlend(dst, x + 1, y, 3, groupH, ColorBorderMed);
  }
  if (isHover(ui.in, row)) {
    fillRectBlend(dst, x + 4, y, w - 5, row.h, Color{255, 255, 255, 6});
  }
  fillRectBlend(dst, x + 4, row.bottom() - 1, w - 5, 1, ColorRowDivider);
  const int64_t cy = row.center().y;
  drawLinkIcon(dst, x + 24, cy, linked ? ColorAccent : ColorTextDim);
  ui.fm.drawTextMidY(dst, "Length Link / Unlink", 13, false, x + 38, cy, ColorTextSoft);

  if (!drawAnimatedSwitch(ui, tab.linkId, toggleRowSwitchAt(row), linked)) return false;
  if (linked) {
    // Linking copies the horizontal length into the vertical one, never the other way.
    const SliderField* lead = linkLeader(group);
    const SliderField* other = lead ? linkSibling(*lead) : nullptr;
    if (other) copyLength(ed.state.config, *lead, *other);
  }
  ed.stillAnimating = true;
  return true;
}

// The first slider of a lines tab's link group.
LinkGroup linkGroupOf(int tab) {
  const SliderHome home = tab == kTabInner ? SliderHome::Inner : SliderHome::Outer;
  for (const SliderField& f : kSliderFields) {
    if (f.home == home && f.link != LinkGroup::None) return f.link;
  }
  return LinkGroup::None;
}

const LinesTab* linesTabOf(int tab) {
  for (const LinesTab& l : kLinesTabs) {
    if (l.tab == tab) return &l;
  }
  return nullptr;
}

const GeneralSwitch* generalSwitch(std::string_view id) {
  for (const GeneralSwitch& s : kGeneralSwitches) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

// A switch row of either kind; true when it flipped.
bool drawTabSwitch(Editor& ed, const Ui& ui, const LinesTab* lines, const SettingsRow& row) {
  C& cfg = ed.state.config;
  if (lines) {
    if (!drawSwitchRow(ed, ui, lines->showId, row.rect, lines->showLabel, cfg.*lines->show)) {
      return false;
    }
    cfg.customLines = true;  // showing or hiding a line set means the lines are custom
    return true;
  }
  const GeneralSwitch* s = generalSwitch(row.id);
  return s && drawSwitchRow(ed, ui, s->id, row.rect, s->label, cfg.*s->flag);
}

// A slider row; on a lines tab a linked length takes its sibling along.
bool drawTabSlider(Editor& ed, const Ui& ui, const LinesTab* lines, const SettingsRow& row) {
  const SliderField* f = findSliderField(row.id);
  if (!f) return false;
  const bool linked = lines && f->link != LinkGroup::None && ed.state.config.*lines->linked;
  if (!drawSliderField(ed, ui, *f, row.rect, linked)) return false;
  if (linked) {
    if (const SliderField* other = linkSibling(*f)) copyLength(ed.state.config, *f, *other);
  }
  return true;
}

}  // namespace

// --- Entry point ------------------------------------------------------------------------------

bool drawSettingsTab(Editor& ed, const Ui& ui, int tab, int64_t x, int64_t y, int64_t w) {
  const LinesTab* lines = linesTabOf(tab);
  SettingsTabLayout l = settingsTabLayout(tab, ed.state.config, x, y, w);
  bool changed = false;
  for (size_t i = 0; i < l.count; ++i) {
    const SettingsRow row = l.rowSlots[i];
    bool flipped = false;
    switch (row.kind) {
      case SettingsRowKind::Color:
        changed |= drawColorRow(ed, ui, row.rect);
        break;
      case SettingsRowKind::Switch:
        flipped = drawTabSwitch(ed, ui, lines, row);
        break;
      case SettingsRowKind::Slider:
        changed |= drawTabSlider(ed, ui, lines, row);
        break;
      case SettingsRowKind::Link:
        flipped = lines && drawLinkRow(ed, ui, *lines, linkGroupOf(tab), row.rect);
        break;
    }
    changed |= flipped;
    // A switch turned on shows the rows it governs in this very frame (those above it stay).
    if (flipped) l = settingsTabLayout(tab, ed.state.config, x, y, w);
  }
  return changed;
}

}  // namespace pinmark
