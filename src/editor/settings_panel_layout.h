// Where the settings card's parts sit: its header with the tab rail and the three tabs, the
// clipped body and the scroll bar, and the rows of each tab (the colour row, switches, sliders
// and link rows) in drawing order. Pure functions of the card, the content's height and scroll,
// and the switches that show or hide rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "config/crosshair_config.h"
#include "render/pixels.h"

namespace pinmark {

inline constexpr int64_t kColorRowHeight = 76;
inline constexpr int64_t kGeneralRowHeight = 46;
inline constexpr int64_t kLinesRowHeight = 48;
// Space left under the last row of every tab.
inline constexpr int64_t kTabBottomPadding = 8;

struct SettingsCardLayout {
  Rect card;
  Rect headerBand;       // the header's gradient
  Rect headerHighlight;  // the light line along its top
  Rect headerLine;       // its bottom line (the indicator's glow lies on it)
  Rect rail;             // the dark rail behind the tabs
  std::array<Rect, 3> tabs;
  // Tab i's place, continued past the three tabs for any other index.
  Rect tab(int i) const {
    const Rect& t = tabs[0];
    return Rect{t.x + static_cast<int64_t>(i) * (t.w + 4), t.y, t.w, t.h};
  }
  // The body the active tab is drawn into (clipped; presses outside it do not reach the tab).
  // No body is drawn while it is lower than kMinBodyHeight.
  Rect body;
  bool hasBody = false;
  Rect scrollTrack;  // where the scroll bar's thumb runs
};
inline constexpr int64_t kMinBodyHeight = 20;

SettingsCardLayout settingsCardLayout(const Rect& card);

// How far a tab content high scrolls in the card's body.
int64_t settingsMaxScroll(const SettingsCardLayout& l, int64_t content);
// The scroll bar's thumb for content scrolled by scroll (kept within the track); empty while
// the content fits.
Rect settingsScrollThumb(const SettingsCardLayout& l, int64_t content, int64_t scroll);

// --- Rows -----------------------------------------------------------------------------------

// A switch of the General tab, drawn just before the slider it governs; the sub-item sliders
// that follow it show only while it is on.
struct GeneralSwitch {
  std::string_view beforeSlider;
  std::string_view id;
  std::string_view label;
  bool CrosshairConfig::*flag;
};
inline constexpr GeneralSwitch kGeneralSwitches[] = {
    {"outl_op", "toggle_outlines", "Outlines", &CrosshairConfig::outline},
    {"dot_sz", "toggle_center_dot", "Center Dot", &CrosshairConfig::centerDot},
    {"hue_ang", "toggle_hue", "Rotate Hue", &CrosshairConfig::enableHue},
};

// What tells the Inner and Outer tabs apart besides their slider entries: the switch that shows
// the line set, and the link switch that ties the two lengths together.
struct LinesTab {
  int tab;
  std::string_view showId, showLabel;
  bool CrosshairConfig::*show;
  std::string_view linkId;
  bool CrosshairConfig::*linked;
};
inline constexpr LinesTab kLinesTabs[] = {
    {1, "toggle_in_show", "Show Inner Lines", &CrosshairConfig::innerShow, "in_len_link",
     &CrosshairConfig::innerLengthLinked},
    {2, "toggle_out_show", "Show Outer Lines", &CrosshairConfig::outerShow, "out_len_link",
     &CrosshairConfig::outerLengthLinked},
};

// What kind of row a tab shows; its id names the switch, slider or link switch it holds.
enum class SettingsRowKind { Color, Switch, Slider, Link };

struct SettingsRow {
  SettingsRowKind kind = SettingsRowKind::Slider;
  std::string_view id;
  Rect rect;
};

struct SettingsTabLayout {
  static constexpr size_t kMaxRows = 24;
  std::array<SettingsRow, kMaxRows> rowSlots;
  size_t count = 0;
  int64_t height = 0;  // the content's height, padding below the last row included

  std::span<const SettingsRow> rows() const { return {rowSlots.data(), count}; }
  // The row with this id (the colour row's id is "color"); an empty rectangle when not shown.
  Rect row(std::string_view id) const;
};

// The rows of tab (kTabGeneral, kTabInner, kTabOuter) drawn from the top y across x .. x + w,
// with the rows that cfg's switches show. A tab not listed has no rows and is 300 high.
SettingsTabLayout settingsTabLayout(int tab, const CrosshairConfig& cfg, int64_t x, int64_t y,
                                    int64_t w);

// --- The General tab's colour row ------------------------------------------------------------

struct ColorRowLayout {
  Rect hoverFill, divider;
  Point label;                    // "Color": left edge and middle line
  std::array<Point, 8> swatches;  // centres
  Rect hexField, colorBox, paletteButton;
  Point paletteIcon, paletteLabel;  // the icon's centre; the label's left edge and middle line
  // The area in which a press chooses swatch i.
  static Rect swatchHit(Point centre) { return Rect{centre.x - 11, centre.y - 11, 22, 22}; }
};

ColorRowLayout colorRowLayout(const Rect& row);

}  // namespace pinmark
