// The settings card on the right of the Editor page: its header with the tab rail and the
// sliding indicator, the clipped and scrollable body that holds the active tab, and the scroll
// bar. The tab bodies themselves are in settings_tabs.cpp; where everything sits is in
// settings_panel_layout.h.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/checked_math.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "editor/settings_panel_layout.h"
#include "editor/settings_tabs.h"
#include "ui/color_math.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

constexpr std::array<std::string_view, 3> kTabLabels = {"GENERAL", "INNER LINES", "OUTER LINES"};

void drawChrome(const Ui& ui, const SettingsCardLayout& l) {
  const RgbaView& dst = ui.dst;
  const Rect &card = l.card, &band = l.headerBand, &hi = l.headerHighlight, &line = l.headerLine;
  const Rect& rail = l.rail;
  // The frame's background is not laid under this fill's solid parts (frame.cpp).
  fillRoundedRect(dst, card.x, card.y, card.w, card.h, kCardRadius, ColorCardBg);
  strokeRoundedRect(dst, card.x, card.y, card.w, card.h, kCardRadius, ColorBorderSubtle);
  fillVGradientRoundedRect(dst, band.x, band.y, band.w, band.h, 15, false, Color{16, 22, 34, 255},
                           Color{10, 14, 22, 255});
  fillRectBlend(dst, hi.x, hi.y, hi.w, hi.h, withAlpha(ColorWhite, 18));
  fillRectBlend(dst, line.x, line.y, line.w, line.h, ColorBorderSubtle);
  fillRoundedRect(dst, rail.x, rail.y, rail.w, rail.h, 11, Color{6, 8, 13, 255});
  strokeRoundedRect(dst, rail.x, rail.y, rail.w, rail.h, 11, ColorBorderSubtle);
}

// The accent glow on the header's bottom line under the indicator, strongest at its centre.
void drawGlow(const Ui& ui, const SettingsCardLayout& l, double tabX, double tabW) {
  const Rect& card = l.card;
  const int64_t c = roundToInt64(tabX + tabW / 2);
  const int64_t g = truncToInt64(tabW / 2);
  if (g <= 0) return;
  const int64_t lineY = l.headerLine.y;
  for (int64_t i = -g; i <= g; ++i) {
    const int64_t px = saturatingAdd(c, i);
    if (px <= card.x + 1 || px >= card.x + card.w - 2) continue;
    const double t = 1 - static_cast<double>(i < 0 ? -i : i) / static_cast<double>(g);
    const int64_t alpha = truncToInt64(130 * t * t);
    if (alpha > 0)
      blendPixel(ui.dst, px, lineY, withAlpha(ColorAccent, static_cast<uint8_t>(alpha)));
  }
}

// The active tab's pill with its highlight and underline, at the eased indicator position.
void drawIndicator(const Ui& ui, const SettingsCardLayout& l, double tabX, double tabW) {
  const RgbaView& dst = ui.dst;
  const int64_t y = l.tabs[0].y, h = l.tabs[0].h;
  const int64_t cx = roundToInt64(tabX), cw = roundToInt64(tabW);
  fillVGradientRoundedRect(dst, cx, y, cw, h, 8, true, Color{21, 36, 56, 255},
                           Color{13, 22, 36, 255});
  fillRectBlend(dst, cx + 8, y + 1, cw - 16, 1, Color{125, 211, 252, 65});
  strokeRoundedRect(dst, cx, y, cw, h, 8, withAlpha(ColorAccent, 115));
  const int64_t bw = std::clamp<int64_t>(cw / 3, 34, 64);
  const int64_t barX = cx + (cw - bw) / 2;
  fillRoundedRect(dst, barX - 3, y + 29, bw + 6, 3, 2, withAlpha(ColorAccent, 45));
  fillRoundedRect(dst, barX, y + 30, bw, 2, 1, ColorAccent);
}

// The three tab labels, their hover and separators; a press picks a tab and scrolls its body
// to the top (also when it is the active tab).
void drawTabs(Editor& ed, const Ui& ui, const SettingsCardLayout& l) {
  const RgbaView& dst = ui.dst;
  for (int i = 0; i < static_cast<int>(kTabLabels.size()); ++i) {
    const Rect& t = l.tabs[static_cast<size_t>(i)];
    const bool active = ed.activeTab == i;
    const bool hovered = isHover(ui.in, t);
    if (i > 0 && !active && ed.activeTab != i - 1) {
      fillRectBlend(dst, t.x - 2, t.y + 8, 1, 16, withAlpha(ColorWhite, 14));  // the separator
    }
    if (hovered && !active) {
      fillRoundedRect(dst, t.x, t.y, t.w, t.h, 8, withAlpha(ColorWhite, 11));
      strokeRoundedRect(dst, t.x, t.y, t.w, t.h, 8, withAlpha(ColorWhite, 18));
    }
    const Color label = active ? ColorText : hovered ? ColorTextSoft : ColorTextMuted;
    ui.fm.drawTextCentered(dst, kTabLabels[static_cast<size_t>(i)], 12, true, t.x, t.y, t.w, t.h,
                           label);
    if (hovered && ui.in.justPressed) {
      ed.activeTab = i;
      ed.pageAnim.targetTabX = static_cast<double>(t.x);
      ed.pageAnim.settingsTargetScrollY = 0;
      ed.stillAnimating = true;
    }
  }
}

}  // namespace

int64_t calcSettingsTabHeight(const Editor& ed) {
  return settingsTabLayout(ed.activeTab, ed.state.config, 0, 0, 0).height;
}

bool drawSettingsCard(Editor& ed, const Ui& ui, Rect card) {
  const SettingsCardLayout l = settingsCardLayout(card);
  EditorAnim& anim = ed.pageAnim;
  drawChrome(ui, l);

  // The indicator follows the active tab; it is placed at once the first time it has a width
  // (so the very first frame shows it) and eases afterwards.
  anim.targetTabX = static_cast<double>(l.tab(ed.activeTab).x);
  anim.targetTabW = static_cast<double>(l.tabs[0].w);
  if (!anim.tabInited && anim.targetTabW > 0) {
    anim.tabX = anim.targetTabX;
    anim.tabW = anim.targetTabW;
    anim.tabInited = true;
  }
  drawGlow(ui, l, anim.tabX, anim.tabW);
  drawIndicator(ui, l, anim.tabX, anim.tabW);
  drawTabs(ed, ui, l);
  anim.targetTabX = static_cast<double>(l.tab(ed.activeTab).x);
  if (anim.tabX != anim.targetTabX || anim.tabW != anim.targetTabW) ed.stillAnimating = true;

  if (!l.hasBody) return false;

  const int64_t content = calcSettingsTabHeight(ed);
  ed.settingsScrollLimit = settingsMaxScroll(l, content);
  anim.settingsTargetScrollY = std::max(
      std::min(anim.settingsTargetScrollY, static_cast<double>(ed.settingsScrollLimit)), 0.0);
  ed.settingsScrollY = roundToInt64(anim.settingsScrollY);
  if (anim.settingsScrollY != anim.settingsTargetScrollY) ed.stillAnimating = true;

  // Rows scrolled under the header or below the bottom margin are clipped away and must not
  // take a press either: the press is hidden from the tab while the mouse is outside the body.
  const Ui body = ui.clipped(l.body);
  const bool pressed = ui.in.justPressed;
  const bool gated = ui.in.mouseY < l.body.y || ui.in.mouseY > l.body.bottom();
  if (gated) ui.in.justPressed = false;
  const bool changed =
      drawSettingsTab(ed, body, ed.activeTab, card.x, l.body.y - ed.settingsScrollY, card.w);
  if (gated) ui.in.justPressed = pressed;

  const Rect thumb = settingsScrollThumb(l, content, ed.settingsScrollY);
  if (thumb.h > 0) {
    fillRoundedRect(ui.dst, thumb.x, thumb.y, thumb.w, thumb.h, 2, Color{100, 116, 139, 130});
  }
  strokeRoundedRect(ui.dst, card.x, card.y, card.w, card.h, 16, ColorBorderSubtle);
  return changed;
}

}  // namespace pinmark
