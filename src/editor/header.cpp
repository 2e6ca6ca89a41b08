// The header bar across the top of the editor: the page switch with its sliding highlight, the
// command bar (the preset selector with its new, share and rename buttons on the Editor page;
// the search field with its Import and share buttons on the Community page), the OVERLAY
// switch and the account control (Sign In, or the profile button when signed in).
#include <cstdint>
#include <string>
#include <string_view>

#include "base/checked_math.h"
#include "base/text.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/frame_parts.h"
#include "editor/ops/community_ops.h"
#include "ui/color_math.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

constexpr int64_t kHeaderHeight = 54;
constexpr int64_t kMidY = 27;  // the middle line of every header control
constexpr Color kBarFocusOutline{56, 189, 248, 82};

// The width of the two page labels, whichever page is active.
struct PageSwitchMetrics {
  int64_t eW = 0, cW = 0;
  int64_t b() const { return eW + cW; }
};

// ---------------------------------------------------------------------------------------------
// Page switch

void placePageHighlight(Editor& ed, const PageSwitchMetrics& m) {
  EditorAnim& a = ed.pageAnim;
  if (ed.ActivePage == kPageCommunity) {
    a.HeaderTargetNavX = static_cast<double>(m.eW + 70);
    a.HeaderTargetNavW = static_cast<double>(m.cW + 47);
  } else {
    a.HeaderTargetNavX = 21;
    a.HeaderTargetNavW = static_cast<double>(m.eW + 47);
  }
  // The highlight sits on its target from the very first frame rather than one frame later.
  if (!a.HeaderNavInited && a.HeaderTargetNavW > 0) {
    a.HeaderNavX = a.HeaderTargetNavX;
    a.HeaderNavW = a.HeaderTargetNavW;
    a.HeaderNavInited = true;
  }
}

// Leaving a page takes the keyboard away from its fields; a hex colour being typed is applied
// as it would be on any other loss of focus.
void dropFocus(Editor& ed) {
  if (ed.Input.FocusedID == "color_hex") ed.commitColorHex();
  ed.Input.FocusedID.clear();
}

void switchPage(Editor& ed, int page, const PageSwitchMetrics& m) {
  ed.ActivePage = page;
  placePageHighlight(ed, m);
  ed.stillAnimating = true;
  ed.PresetMenuOpen = false;
  dropFocus(ed);
}

void drawPageSwitch(Editor& ed, const Ui& ui, const PageSwitchMetrics& m) {
  const int64_t eW = m.eW, cW = m.cW, b = m.b();
  fillRoundedRect(ui.dst, 18, 9, b + 102, 36, 9, ColorNavBg);
  strokeRoundedRect(ui.dst, 18, 9, b + 102, 36, 9, ColorBorderMed);

  placePageHighlight(ed, m);
  const int64_t hx = RoundToInt64(ed.pageAnim.HeaderNavX);
  const int64_t hw = RoundToInt64(ed.pageAnim.HeaderNavW);
  double t = static_cast<double>(hx - 21) / static_cast<double>(eW + 49);
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  fillRoundedRect(ui.dst, hx, 12, hw, 30, 7, lerpColor(ColorActiveTabBg, ColorPurpleSoft, t));

  const Rect editorTab{21, 12, eW + 47, 30};
  const Rect communityTab{eW + 70, 12, cW + 47, 30};
  const bool onEditor = ed.ActivePage != kPageCommunity;
  const bool editorHover = isHover(ui.in, editorTab);
  const bool communityHover = isHover(ui.in, communityTab);
  if (editorHover && !onEditor) {
    fillRoundedRect(ui.dst, editorTab.X, 12, editorTab.W, 30, 7, ColorHoverBg);
  }
  if (communityHover && onEditor) {
    fillRoundedRect(ui.dst, communityTab.X, 12, communityTab.W, 30, 7, ColorHoverBg);
  }

  const Color editorColor = onEditor ? ColorText : editorHover ? ColorTextSoft : ColorTextMuted;
  drawCrosshairIcon(ui.dst, 40, kMidY, editorColor);
  ui.fm.DrawTextMidY(ui.dst, "Editor", 12, onEditor, 54, kMidY, editorColor);

  const Color communityColor = !onEditor        ? ColorPurple
                               : communityHover ? ColorTextSoft
                                                : ColorTextMuted;
  drawGlobeIcon(ui.dst, eW + 89, kMidY, communityColor);
  ui.fm.DrawTextMidY(ui.dst, "Community", 12, !onEditor, eW + 103, kMidY, communityColor);

  // Neither press is consumed; pressing the active tab repeats the same steps.
  if (isPressOn(ui.in, editorTab)) {
    switchPage(ed, kPageEditor, m);
  } else if (isPressOn(ui.in, communityTab)) {
    // The community list is fetched by the Community page itself when it is first shown.
    switchPage(ed, kPageCommunity, m);
  }
}

// ---------------------------------------------------------------------------------------------
// Account control; returns its left edge A

int64_t drawProfileButton(Editor& ed, const Ui& ui, int64_t w) {
  const Rect box{w - 52, 10, 34, 34};
  const bool hover = isHover(ui.in, box);
  Color fill = ColorCapsuleBg, outline = ColorBorderMed, icon = ColorTextSoft;
  if (ed.profileMenuOpen) {
    fill = ColorAccentSoft;
    outline = ColorAccentBorder;
    icon = ColorAccent;
  } else if (hover) {
    fill = ColorHoverBg;
    outline = ColorBorderStrong;
    icon = ColorText;
  }
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 9, fill);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 9, outline);
  drawUserIcon(ui.dst, w - 35, kMidY, icon);
  fillCircleAA(ui.dst, static_cast<double>(w - 24), 38, 4.2, ColorHeaderBg);
  fillCircleAA(ui.dst, static_cast<double>(w - 24), 38, 2.7, ColorGreen);

  if (isPressOn(ui.in, box)) {
    ed.profileMenuOpen = !ed.profileMenuOpen;
    ed.PresetMenuOpen = false;
    ui.in.JustPressed = false;
  }
  return box.X;
}

int64_t drawSignInButton(Editor& ed, const Ui& ui, int64_t w) {
  const int64_t tw = ui.fm.MeasureStyled("Sign In", 12, false).w;
  const Rect box{w - tw - 65, 10, tw + 47, 34};
  const bool hover = isHover(ui.in, box);
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 9, hover ? ColorHoverBg : ColorCapsuleBg);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 9,
                    hover ? ColorAccentBorder : ColorBorderMed);
  const Color text = hover ? ColorText : ColorTextSoft;
  drawUserIcon(ui.dst, w - tw - 47, kMidY, text);
  ui.fm.DrawTextMidY(ui.dst, "Sign In", 12, false, w - tw - 33, kMidY, text);

  if (isPressOn(ui.in, box)) {
    ed.openModal(modal::kLogin);
    ed.Input.FocusedID = "login_ident";
    ui.in.JustPressed = false;
  }
  return box.X;
}

// ---------------------------------------------------------------------------------------------
// Save warning: while saves of the state fail, a pill left of the account control says so (the
// OVERLAY switch and the command bar move left to make room). Returns its left edge.

int64_t drawSaveWarning(const Ui& ui, int64_t accountLeft) {
  constexpr std::string_view kText = "Not saved";
  const int64_t tw = ui.fm.MeasureStyled(kText, 11, true).w;
  const Rect pill{accountLeft - tw - 30, kMidY - 12, tw + 20, 24};
  fillRoundedRect(ui.dst, pill.X, pill.Y, pill.W, pill.H, 8, ColorDangerSoft);
  strokeRoundedRect(ui.dst, pill.X, pill.Y, pill.W, pill.H, 8, ColorDanger);
  ui.fm.DrawTextMidY(ui.dst, kText, 11, true, pill.X + 10, kMidY, ColorDanger);
  return pill.X;
}

// ---------------------------------------------------------------------------------------------
// OVERLAY switch

void drawOverlaySwitch(Editor& ed, const Ui& ui, int64_t a) {
  FillRectBlend(ui.dst, a - 14, 18, 1, 18, ColorBorderMed);
  ui.fm.DrawTextCentered(ui.dst, "OVERLAY", 10, true, a - 84, 4, 56, 16, ColorTextMuted);
  bool visible = ed.OverlayVisible;
  if (DrawAnimatedSwitch(ui, "header_overlay", Point{a - 76, 23}, visible)) {
    ed.OverlayVisible = visible;
    ed.stillAnimating = true;
    if (ed.callbacks.OnToggleOverlay) ed.callbacks.OnToggleOverlay(visible);
  }
}

// ---------------------------------------------------------------------------------------------
// Command bar

// The bar's geometry: left edge X, width Wc and E = b + Wc, from which its parts are placed.
struct CommandBar {
  int64_t b = 0, X = 0, Wc = 0, E = 0;
};

CommandBar commandBarFor(int64_t b, int64_t accountLeft) {
  CommandBar bar;
  bar.b = b;
  bar.X = b + 132;
  bar.Wc = ClampInt(accountLeft - b - 232, 220, 420);
  bar.E = b + bar.Wc;
  return bar;
}

// One of the bar's square 28 x 28 buttons: its hover fill and icon; true on a press.
using IconFn = void (*)(const RgbaView&, int64_t, int64_t, Color);
bool drawBarButton(const Ui& ui, int64_t x, Color hoverFill, IconFn icon, Color hoverIcon) {
  const Rect box{x, 13, 28, 28};
  const bool hover = isHover(ui.in, box);
  if (hover) fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 7, hoverFill);
  icon(ui.dst, x + 14, kMidY, hover ? hoverIcon : ColorTextMuted);
  return hover && ui.in.JustPressed;
}

// The Editor page's bar: preset selector, new, share and rename. True when a preset was made.
bool drawPresetCommands(Editor& ed, const Ui& ui, const CommandBar& bar) {
  const int64_t b = bar.b, E = bar.E;
  const Rect selector{b + 133, 10, bar.Wc - 102, 34};
  if (isHover(ui.in, selector)) {
    fillRoundedRect(ui.dst, selector.X, selector.Y, selector.W, selector.H, 10, ColorHoverBg);
    if (ui.in.JustPressed) {
      ed.PresetMenuOpen = !ed.PresetMenuOpen;
      if (ed.PresetMenuOpen) ed.presetMenuScroll = 0;
      ui.in.JustPressed = false;
    }
  }

  const std::string_view name =
      ed.State.ActivePreset.empty() ? kDefaultPresetName : std::string_view(ed.State.ActivePreset);
  // The name stops short of the chevron.
  drawTextFittedMidY(ui, name, {.size = 13, .bold = true, .maxWidth = E + 8 - (b + 145)}, b + 145,
                     kMidY, ColorTextSoft);
  drawChevronIcon(ui.dst, E + 16, kMidY, ed.PresetMenuOpen,
                  ed.PresetMenuOpen ? ColorAccent : ColorTextDim);
  FillRectBlend(ui.dst, E + 33, 18, 1, 18, ColorBorderMed);

  bool created = false;
  if (drawBarButton(ui, E + 38, ColorGreenSoft, drawPlusIcon, ColorGreen)) {
    createPreset(ed);  // the press is not consumed
    created = true;
  }
  if (drawBarButton(ui, E + 68, ColorAccentSoft, drawShareIcon, ColorAccent)) {
    openShareOrLogin(ed);
    ui.in.JustPressed = false;
  }
  if (drawBarButton(ui, E + 98, ColorWarnSoft, drawPencilIcon, ColorWarn)) {
    openRenameModal(ed, ed.State.ActivePreset);
    ui.in.JustPressed = false;
  }
  return created;
}

// A search text that is a share code: "KV-" and more once trimmed, in any letter case.
bool isShareCode(std::string_view search) {
  const std::string_view q = TrimUnicodeSpace(search);
  if (q.size() < 3) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return upper(q[0]) == 'K' && upper(q[1]) == 'V' && q[2] == '-';
}

// The Community page's bar: search field, Import (for a share code) and share.
void drawSearchCommands(Editor& ed, const Ui& ui, const CommandBar& bar) {
  const int64_t b = bar.b, E = bar.E;
  drawSearchIcon(ui.dst, b + 148, kMidY, ColorTextDim);

  FillRectBlend(ui.dst, E + 95, 18, 1, 18, ColorBorderMed);
  if (drawBarButton(ui, E + 100, ColorAccentSoft, drawShareIcon, ColorAccent)) {
    openShareOrLogin(ed);
    ui.in.JustPressed = false;
  }

  const bool code = isShareCode(ed.commSearch);
  if (code && drawPillButton(ui, Rect{E + 36, 15, 54, 24}, "Import",
                             {.radius = 6, .active = true, .accent = ColorAccent})) {
    ui.in.JustPressed = false;
    searchOrImportCode(ed);  // Enter in the field takes the same way
  }
  const int64_t fieldEnd = code ? E + 30 : E + 90;
  const bool focused = ed.Input.FocusedID == "comm_search";
  if (isPressOn(ui.in, Rect{b + 136, 11, fieldEnd - (b + 136), 32})) {
    ed.Input.FocusedID = "comm_search";  // not consumed
  }

  // The text keeps clear of the Import pill or the divider; a long search shows its end.
  const FittedText fit{.size = 12, .bold = false, .maxWidth = fieldEnd - 4 - (b + 162)};
  const std::string_view caret = focused ? "|" : "";
  if (ed.commSearch.empty()) {
    const std::string_view placeholder = "Search crosshairs or paste KV-code...";
    if (focused) {
      drawTextTailFittedMidY(ui, placeholder, caret, fit, b + 162, kMidY, ColorTextDim);
    } else {
      drawTextFittedMidY(ui, placeholder, fit, b + 162, kMidY, ColorTextDim);
    }
  } else {
    drawTextTailFittedMidY(ui, ed.commSearch, caret, fit, b + 162, kMidY, ColorText);
  }
}

void drawCommandBar(Editor& ed, const Ui& ui, const CommandBar& bar, bool& changed) {
  const bool lit = ed.PresetMenuOpen || ed.Input.FocusedID == "comm_search" ||
                   isHover(ui.in, bar.X, 9, bar.E + 132 - bar.X, 36);
  fillRoundedRect(ui.dst, bar.X, 9, bar.Wc, 36, 11, ColorCapsuleBg);
  strokeRoundedRect(ui.dst, bar.X, 9, bar.Wc, 36, 11, lit ? kBarFocusOutline : ColorBorderMed);
  if (ed.ActivePage == kPageCommunity) {
    drawSearchCommands(ed, ui, bar);  // never reports a change
  } else {
    changed |= drawPresetCommands(ed, ui, bar);
  }
}

}  // namespace

HeaderResult drawHeader(Editor& ed, const Ui& ui, int64_t w) {
  FillRectBlend(ui.dst, 0, 0, w, kHeaderHeight, ColorHeaderBg);
  FillRectBlend(ui.dst, 0, kHeaderHeight - 1, w, 1, ColorBorderSubtle);

  const PageSwitchMetrics m{ui.fm.MeasureStyled("Editor", 12, true).w,
                            ui.fm.MeasureStyled("Community", 12, false).w};
  drawPageSwitch(ed, ui, m);

  int64_t accountLeft =
      ed.State.AuthUser.empty() ? drawSignInButton(ed, ui, w) : drawProfileButton(ed, ui, w);
  if (!ed.saveError.empty()) accountLeft = drawSaveWarning(ui, accountLeft);
  drawOverlaySwitch(ed, ui, accountLeft);

  HeaderResult result;
  const CommandBar bar = commandBarFor(m.b(), accountLeft);
  drawCommandBar(ed, ui, bar, result.changed);
  result.barX = bar.X;
  result.barW = bar.Wc;
  return result;
}

}  // namespace pinmark
