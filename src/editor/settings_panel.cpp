// The settings card on the right of the Editor page: its header with the tab rail and the
// sliding indicator, the clipped and scrollable body that holds the active tab, and the scroll
// bar. The tab bodies themselves are in settings_tabs.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/checked_math.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "editor/settings_tabs.h"
#include "ui/color_math.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

constexpr std::array<std::string_view, 3> kTabLabels = {"GENERAL", "INNER LINES", "OUTER LINES"};
constexpr Color kAccentRgb = ColorAccent;
constexpr Color kWhite{255, 255, 255, 255};

// The body starts under the 57-pixel header and ends 8 pixels above the card's bottom.
constexpr int64_t kBodyTop = 58;
constexpr int64_t kBodyBottomMargin = 8;

struct TabGeometry {
  int64_t tabW = 0;
  int64_t x(int64_t card, int i) const { return card + 17 + i * (tabW + 4); }
};

void drawChrome(const Ui& ui, const Rect& card) {
  const RgbaView& dst = ui.dst;
  const int64_t x = card.X, y = card.Y, w = card.W, h = card.H;
  fillRoundedRect(dst, x, y, w, h, 16, ColorCardBg);
  strokeRoundedRect(dst, x, y, w, h, 16, ColorBorderSubtle);
  fillVGradientRoundedRect(dst, x + 1, y + 1, w - 2, 56, 15, false, Color{16, 22, 34, 255},
                           Color{10, 14, 22, 255});
  FillRectBlend(dst, x + 16, y + 1, w - 32, 1, withAlpha(kWhite, 18));
  FillRectBlend(dst, x + 1, y + 56, w - 2, 1, ColorBorderSubtle);
  fillRoundedRect(dst, x + 14, y + 9, w - 28, 38, 11, Color{6, 8, 13, 255});
  strokeRoundedRect(dst, x + 14, y + 9, w - 28, 38, 11, ColorBorderSubtle);
}

// The accent glow on the header's bottom line under the indicator, strongest at its centre.
void drawGlow(const Ui& ui, const Rect& card, double tabX, double tabW) {
  const int64_t c = RoundToInt64(tabX + tabW / 2);
  const int64_t g = TruncToInt64(tabW / 2);
  if (g <= 0) return;
  const int64_t lineY = card.Y + 56;
  for (int64_t i = -g; i <= g; ++i) {
    const int64_t px = SaturatingAdd(c, i);
    if (px <= card.X + 1 || px >= card.X + card.W - 2) continue;
    const double t = 1 - static_cast<double>(i < 0 ? -i : i) / static_cast<double>(g);
    const int64_t alpha = TruncToInt64(130 * t * t);
    if (alpha > 0)
      BlendPixel(ui.dst, px, lineY, withAlpha(kAccentRgb, static_cast<uint8_t>(alpha)));
  }
}

// The active tab's pill with its highlight and underline, at the eased indicator position.
void drawIndicator(const Ui& ui, const Rect& card, double tabX, double tabW) {
  const RgbaView& dst = ui.dst;
  const int64_t y = card.Y;
  const int64_t cx = RoundToInt64(tabX), cw = RoundToInt64(tabW);
  fillVGradientRoundedRect(dst, cx, y + 12, cw, 32, 8, true, Color{21, 36, 56, 255},
                           Color{13, 22, 36, 255});
  FillRectBlend(dst, cx + 8, y + 13, cw - 16, 1, Color{125, 211, 252, 65});
  strokeRoundedRect(dst, cx, y + 12, cw, 32, 8, withAlpha(kAccentRgb, 115));
  const int64_t bw = std::clamp<int64_t>(cw / 3, 34, 64);
  const int64_t barX = cx + (cw - bw) / 2;
  fillRoundedRect(dst, barX - 3, y + 41, bw + 6, 3, 2, withAlpha(kAccentRgb, 45));
  fillRoundedRect(dst, barX, y + 42, bw, 2, 1, ColorAccent);
}

// The three tab labels, their hover and separators; a press picks a tab and scrolls its body
// to the top (also when it is the active tab).
void drawTabs(Editor& ed, const Ui& ui, const Rect& card, const TabGeometry& tabs) {
  const RgbaView& dst = ui.dst;
  const int64_t y = card.Y;
  for (int i = 0; i < static_cast<int>(kTabLabels.size()); ++i) {
    const int64_t tx = tabs.x(card.X, i);
    const bool active = ed.ActiveTab == i;
    const bool hovered = isHover(ui.in, tx, y + 12, tabs.tabW, 32);
    if (i > 0 && !active && ed.ActiveTab != i - 1) {
      FillRectBlend(dst, tx - 2, y + 20, 1, 16, withAlpha(kWhite, 14));
    }
    if (hovered && !active) {
      fillRoundedRect(dst, tx, y + 12, tabs.tabW, 32, 8, withAlpha(kWhite, 11));
      strokeRoundedRect(dst, tx, y + 12, tabs.tabW, 32, 8, withAlpha(kWhite, 18));
    }
    const Color label = active ? ColorText : hovered ? ColorTextSoft : ColorTextMuted;
    ui.fm.DrawTextCentered(dst, kTabLabels[static_cast<size_t>(i)], 12, true, tx, y + 12, tabs.tabW,
                           32, label);
    if (hovered && ui.in.JustPressed) {
      ed.ActiveTab = i;
      ed.pageAnim.TargetTabX = static_cast<double>(tx);
      ed.pageAnim.SettingsTargetScrollY = 0;
      ed.stillAnimating = true;
    }
  }
}

bool drawActiveTab(Editor& ed, const Ui& ui, int64_t x, int64_t y, int64_t w) {
  switch (ed.ActiveTab) {
    case kTabGeneral:
      return drawGeneralTab(ed, ui, x, y, w);
    case kTabInner:
      return drawInnerLinesTab(ed, ui, x, y, w);
    case kTabOuter:
      return drawOuterLinesTab(ed, ui, x, y, w);
    default:
      return false;
  }
}

}  // namespace

int64_t calcSettingsTabHeight(const Editor& ed) {
  switch (ed.ActiveTab) {
    case kTabGeneral:
      return generalTabHeight(ed);
    case kTabInner:
    case kTabOuter:
      return linesTabHeight();
    default:
      return 300;
  }
}

bool drawSettingsCard(Editor& ed, const Ui& ui, Rect card) {
  const int64_t x = card.X, y = card.Y, w = card.W, h = card.H;
  EditorAnim& anim = ed.pageAnim;
  drawChrome(ui, card);

  // The indicator follows the active tab; it is placed at once the first time it has a width
  // (so the very first frame shows it) and eases afterwards.
  const TabGeometry tabs{(w - 42) / 3};
  anim.TargetTabX = static_cast<double>(tabs.x(x, ed.ActiveTab));
  anim.TargetTabW = static_cast<double>(tabs.tabW);
  if (!anim.TabInited && anim.TargetTabW > 0) {
    anim.TabX = anim.TargetTabX;
    anim.TabW = anim.TargetTabW;
    anim.TabInited = true;
  }
  drawGlow(ui, card, anim.TabX, anim.TabW);
  drawIndicator(ui, card, anim.TabX, anim.TabW);
  drawTabs(ed, ui, card, tabs);
  anim.TargetTabX = static_cast<double>(tabs.x(x, ed.ActiveTab));
  if (anim.TabX != anim.TargetTabX || anim.TabW != anim.TargetTabW) ed.stillAnimating = true;

  const int64_t bodyH = h - 66;
  if (bodyH < 20) return false;

  const int64_t content = calcSettingsTabHeight(ed);
  ed.settingsMaxScr = std::max<int64_t>(content - bodyH, 0);
  anim.SettingsTargetScrollY =
      std::max(std::min(anim.SettingsTargetScrollY, static_cast<double>(ed.settingsMaxScr)), 0.0);
  ed.settingsScrollY = RoundToInt64(anim.SettingsScrollY);
  if (anim.SettingsScrollY != anim.SettingsTargetScrollY) ed.stillAnimating = true;

  // Rows scrolled under the header or below the bottom margin are clipped away and must not
  // take a press either: the press is hidden from the tab while the mouse is outside the body.
  const int64_t bodyTop = y + kBodyTop, bodyBottom = y + h - kBodyBottomMargin;
  const Ui body = ui.clipped(Rect{x + 1, bodyTop, w - 2, bodyBottom - bodyTop});
  const bool pressed = ui.in.JustPressed;
  const bool gated = ui.in.MouseY < bodyTop || ui.in.MouseY > bodyBottom;
  if (gated) ui.in.JustPressed = false;
  const bool changed = drawActiveTab(ed, body, x, bodyTop - ed.settingsScrollY, w);
  if (gated) ui.in.JustPressed = pressed;

  if (ed.settingsMaxScr > 0) {
    const int64_t track = h - 74;
    const int64_t thumbH = std::max<int64_t>(track * bodyH / content, 28);
    // The eased offset may still be beyond a maximum that just shrank: the thumb stays inside.
    const int64_t scroll = std::clamp<int64_t>(ed.settingsScrollY, 0, ed.settingsMaxScr);
    const int64_t thumbY = y + 62 + scroll * (track - thumbH) / ed.settingsMaxScr;
    fillRoundedRect(ui.dst, x + w - 8, thumbY, 4, thumbH, 2, Color{100, 116, 139, 130});
  }
  strokeRoundedRect(ui.dst, x, y, w, h, 16, ColorBorderSubtle);
  return changed;
}

}  // namespace pinmark
