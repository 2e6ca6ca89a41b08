// The settings card's rectangles and the rows of its tabs.
#include "editor/settings_panel_layout.h"

#include <algorithm>

#include "editor/editor.h"
#include "editor/slider_fields.h"

namespace pinmark {

namespace {

constexpr int64_t kBodyTop = 58;  // the body starts under the 57-pixel header
constexpr int64_t kBodyBottomMargin = 8;
constexpr int64_t kUnknownTabHeight = 300;

const GeneralSwitch* switchBefore(std::string_view sliderId) {
  for (const GeneralSwitch& s : kGeneralSwitches) {
    if (s.beforeSlider == sliderId) return &s;
  }
  return nullptr;
}

SliderHome homeOf(int tab) {
  return tab == kTabInner ? SliderHome::Inner : SliderHome::Outer;
}

// Appends rows one under the other.
struct RowStack {
  SettingsTabLayout& l;
  int64_t x, y, w;

  void add(SettingsRowKind kind, std::string_view id, int64_t h) {
    if (l.count == l.rowSlots.size()) return;
    l.rowSlots[l.count++] = SettingsRow{kind, id, Rect{x, y, w, h}};
    y += h;
  }
};

}  // namespace

SettingsCardLayout settingsCardLayout(const Rect& card) {
  const int64_t x = card.x, y = card.y, w = card.w, h = card.h;
  SettingsCardLayout l;
  l.card = card;
  l.headerBand = Rect{x + 1, y + 1, w - 2, 56};
  l.headerHighlight = Rect{x + 16, y + 1, w - 32, 1};
  l.headerLine = Rect{x + 1, y + 56, w - 2, 1};
  l.rail = Rect{x + 14, y + 9, w - 28, 38};
  l.tabs[0] = Rect{x + 17, y + 12, (w - 42) / 3, 32};
  for (size_t i = 1; i < l.tabs.size(); ++i)
    l.tabs[i] = l.tab(static_cast<int>(i));
  const int64_t bodyTop = y + kBodyTop, bodyBottom = y + h - kBodyBottomMargin;
  l.body = Rect{x + 1, bodyTop, w - 2, bodyBottom - bodyTop};
  l.hasBody = l.body.h >= kMinBodyHeight;
  l.scrollTrack = Rect{x + w - 8, y + 62, 4, h - 74};
  return l;
}

int64_t settingsMaxScroll(const SettingsCardLayout& l, int64_t content) {
  return std::max<int64_t>(content - l.body.h, 0);
}

Rect settingsScrollThumb(const SettingsCardLayout& l, int64_t content, int64_t scroll) {
  const int64_t maxScroll = settingsMaxScroll(l, content);
  if (maxScroll <= 0) return Rect{};
  const int64_t track = l.scrollTrack.h;
  const int64_t thumbH = std::max<int64_t>(track * l.body.h / content, 28);
  // An eased offset may still be beyond a maximum that just shrank: the thumb stays inside.
  const int64_t s = std::clamp<int64_t>(scroll, 0, maxScroll);
  return Rect{l.scrollTrack.x, l.scrollTrack.y + s * (track - thumbH) / maxScroll, 4, thumbH};
}

Rect SettingsTabLayout::row(std::string_view id) const {
  for (const SettingsRow& r : rows()) {
    if (r.id == id) return r.rect;
  }
  return Rect{};
}

SettingsTabLayout settingsTabLayout(int tab, const CrosshairConfig& cfg, int64_t x, int64_t y,
                                    int64_t w) {
  SettingsTabLayout l;
  RowStack stack{l, x, y, w};
  if (tab == kTabGeneral) {
    // The colour row, then the sliders in table order, each switch just before the slider it
    // governs; a sub-item shows while the switch above it is on.
    stack.add(SettingsRowKind::Color, "color", kColorRowHeight);
    const bool CrosshairConfig::*gate = nullptr;
    for (const SliderField& f : kSliderFields) {
      if (f.home != SliderHome::General) continue;
      if (const GeneralSwitch* s = switchBefore(f.id)) {
        stack.add(SettingsRowKind::Switch, s->id, kGeneralRowHeight);
        gate = s->flag;
      }
      if (!f.subItem) gate = nullptr;  // a main row ends the switch's group
      if (f.subItem && gate && !(cfg.*gate)) continue;
      stack.add(SettingsRowKind::Slider, f.id, kGeneralRowHeight);
    }
  } else if (tab == kTabInner || tab == kTabOuter) {
    // The show switch, then the sliders, the link row just before the first linked one. Every
    // row shows whatever the switches say.
    const LinesTab& lines = kLinesTabs[tab == kTabInner ? 0 : 1];
    stack.add(SettingsRowKind::Switch, lines.showId, kLinesRowHeight);
    bool linkRowAdded = false;
    for (const SliderField& f : kSliderFields) {
      if (f.home != homeOf(tab)) continue;
      if (f.link != LinkGroup::None && !linkRowAdded) {
        stack.add(SettingsRowKind::Link, lines.linkId, kLinesRowHeight);
        linkRowAdded = true;
      }
      stack.add(SettingsRowKind::Slider, f.id, kLinesRowHeight);
    }
  } else {
    l.height = kUnknownTabHeight;
    return l;
  }
  l.height = stack.y - y + kTabBottomPadding;
  return l;
}

ColorRowLayout colorRowLayout(const Rect& row) {
  const int64_t x = row.x, y = row.y, w = row.w, right = row.right();
  ColorRowLayout l;
  l.hoverFill = Rect{x + 1, y, w - 2, row.h};
  l.divider = Rect{x + 1, row.bottom() - 1, w - 2, 1};
  l.label = Point{x + 18, y + 38};
  for (size_t i = 0; i < l.swatches.size(); ++i) {
    l.swatches[i] = Point{right - 212 + 26 * static_cast<int64_t>(i), y + 22};
  }
  l.hexField = Rect{right - 102, y + 38, 84, 28};
  l.colorBox = Rect{right - 138, y + 38, 28, 28};
  l.paletteButton = Rect{right - 230, y + 38, 84, 28};
  l.paletteIcon = Point{right - 216, y + 52};
  l.paletteLabel = Point{right - 206, y + 52};
  return l;
}

}  // namespace pinmark
