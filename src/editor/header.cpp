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
#include "editor/game_codes.h"
#include "editor/header_layout.h"
#include "editor/ops/community_ops.h"
#include "ui/color_math.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_field.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

constexpr Color kBarFocusOutline{56, 189, 248, 82};

// ---------------------------------------------------------------------------------------------
// Page switch

void placePageHighlight(Editor& ed, const HeaderLayout& l) {
  EditorAnim& a = ed.pageAnim;
  const Rect& target = ed.ActivePage == kPageCommunity ? l.communityTab : l.editorTab;
  a.HeaderTargetNavX = static_cast<double>(target.X);
  a.HeaderTargetNavW = static_cast<double>(target.W);
  // The highlight sits on its target from the very first frame rather than one frame later.
  if (!a.HeaderNavInited && a.HeaderTargetNavW > 0) {
    a.HeaderNavX = a.HeaderTargetNavX;
    a.HeaderNavW = a.HeaderTargetNavW;
    a.HeaderNavInited = true;
  }
}

void switchPage(Editor& ed, int page, const HeaderLayout& l) {
  ed.ActivePage = page;
  placePageHighlight(ed, l);
  ed.stillAnimating = true;
  ed.PresetMenuOpen = false;
  dropFocus(ed);
}

void drawPageSwitch(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& sw = l.pageSwitch;
  fillRoundedRect(ui.dst, sw.X, sw.Y, sw.W, sw.H, 9, ColorNavBg);
  strokeRoundedRect(ui.dst, sw.X, sw.Y, sw.W, sw.H, 9, ColorBorderMed);

  const Rect& editorTab = l.editorTab;
  const Rect& communityTab = l.communityTab;
  placePageHighlight(ed, l);
  const int64_t hx = RoundToInt64(ed.pageAnim.HeaderNavX);
  const int64_t hw = RoundToInt64(ed.pageAnim.HeaderNavW);
  // The highlight's colour follows its way from the Editor tab to the Community tab.
  double t =
      static_cast<double>(hx - editorTab.X) / static_cast<double>(communityTab.X - editorTab.X);
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  fillRoundedRect(ui.dst, hx, editorTab.Y, hw, editorTab.H, 7,
                  lerpColor(ColorActiveTabBg, ColorPurpleSoft, t));

  const bool onEditor = ed.ActivePage != kPageCommunity;
  const bool editorHover = isHover(ui.in, editorTab);
  const bool communityHover = isHover(ui.in, communityTab);
  if (editorHover && !onEditor) {
    fillRoundedRect(ui.dst, editorTab.X, editorTab.Y, editorTab.W, editorTab.H, 7, ColorHoverBg);
  }
  if (communityHover && onEditor) {
    fillRoundedRect(ui.dst, communityTab.X, communityTab.Y, communityTab.W, communityTab.H, 7,
                    ColorHoverBg);
  }

  const Color editorColor = onEditor ? ColorText : editorHover ? ColorTextSoft : ColorTextMuted;
  drawCrosshairIcon(ui.dst, l.editorIcon.X, l.editorIcon.Y, editorColor);
  ui.fm.DrawTextMidY(ui.dst, "Editor", 12, onEditor, l.editorLabel.X, l.editorLabel.Y, editorColor);

  const Color communityColor = !onEditor        ? ColorPurple
                               : communityHover ? ColorTextSoft
                                                : ColorTextMuted;
  drawGlobeIcon(ui.dst, l.communityIcon.X, l.communityIcon.Y, communityColor);
  ui.fm.DrawTextMidY(ui.dst, "Community", 12, !onEditor, l.communityLabel.X, l.communityLabel.Y,
                     communityColor);

  // Neither press is consumed; pressing the active tab repeats the same steps.
  if (isPressOn(ui.in, editorTab)) {
    switchPage(ed, kPageEditor, l);
  } else if (isPressOn(ui.in, communityTab)) {
    // The community list is fetched by the Community page itself when it is first shown.
    switchPage(ed, kPageCommunity, l);
  }
}

// ---------------------------------------------------------------------------------------------
// Account control

void drawProfileButton(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& box = l.account;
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
  drawUserIcon(ui.dst, l.accountIcon.X, l.accountIcon.Y, icon);
  const double bx = static_cast<double>(l.profileBadge.X),
               by = static_cast<double>(l.profileBadge.Y);
  fillCircleAA(ui.dst, bx, by, 4.2, ColorHeaderBg);
  fillCircleAA(ui.dst, bx, by, 2.7, ColorGreen);

  if (isPressOn(ui.in, box)) {
    ed.profileMenuOpen = !ed.profileMenuOpen;
    ed.PresetMenuOpen = false;
    ui.in.JustPressed = false;
  }
}

void drawSignInButton(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& box = l.account;
  const bool hover = isHover(ui.in, box);
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 9, hover ? ColorHoverBg : ColorCapsuleBg);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 9,
                    hover ? ColorAccentBorder : ColorBorderMed);
  const Color text = hover ? ColorText : ColorTextSoft;
  drawUserIcon(ui.dst, l.accountIcon.X, l.accountIcon.Y, text);
  ui.fm.DrawTextMidY(ui.dst, "Sign In", 12, false, l.signInLabel.X, l.signInLabel.Y, text);

  if (isPressOn(ui.in, box)) {
    ed.openModal(modal::kLogin);
    ed.Input.FocusedID = "login_ident";
    ui.in.JustPressed = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Save warning: while saves of the state fail, a pill left of the account control says so (the
// OVERLAY switch and the command bar move left to make room).

void drawSaveWarning(const Ui& ui, const Rect& pill) {
  fillRoundedRect(ui.dst, pill.X, pill.Y, pill.W, pill.H, 8, ColorDangerSoft);
  strokeRoundedRect(ui.dst, pill.X, pill.Y, pill.W, pill.H, 8, ColorDanger);
  ui.fm.DrawTextMidY(ui.dst, kSaveWarningText, 11, true, pill.X + 10, kHeaderMidY, ColorDanger);
}

// ---------------------------------------------------------------------------------------------
// OVERLAY switch

void drawOverlaySwitch(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& d = l.overlayDivider;
  FillRectBlend(ui.dst, d.X, d.Y, d.W, d.H, ColorBorderMed);
  const Rect& label = l.overlayLabel;
  ui.fm.DrawTextCentered(ui.dst, "OVERLAY", 10, true, label.X, label.Y, label.W, label.H,
                         ColorTextMuted);
  bool visible = ed.OverlayVisible;
  if (DrawAnimatedSwitch(ui, "header_overlay", Point{l.overlaySwitch.X, l.overlaySwitch.Y},
                         visible)) {
    ed.OverlayVisible = visible;
    ed.stillAnimating = true;
    if (ed.callbacks.OnToggleOverlay) ed.callbacks.OnToggleOverlay(visible);
  }
}

// ---------------------------------------------------------------------------------------------
// Command bar

void drawDivider(const Ui& ui, const Rect& d) {
  FillRectBlend(ui.dst, d.X, d.Y, d.W, d.H, ColorBorderMed);
}

// One of the bar's square buttons: its hover fill and icon; true on a press.
using IconFn = void (*)(const RgbaView&, int64_t, int64_t, Color);
bool drawBarButton(const Ui& ui, const Rect& box, Color hoverFill, IconFn icon, Color hoverIcon) {
  const bool hover = isHover(ui.in, box);
  if (hover) fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 7, hoverFill);
  const Point c = box.center();
  icon(ui.dst, c.X, c.Y, hover ? hoverIcon : ColorTextMuted);
  return hover && ui.in.JustPressed;
}

// The Editor page's bar: preset selector, new, share and rename.
void drawPresetCommands(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& selector = l.presetSelector;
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
  drawTextFittedMidY(ui, name, {.size = 13, .bold = true, .maxWidth = l.presetNameW},
                     l.presetName.X, l.presetName.Y, ColorTextSoft);
  drawChevronIcon(ui.dst, l.chevron.X, l.chevron.Y, ed.PresetMenuOpen,
                  ed.PresetMenuOpen ? ColorAccent : ColorTextDim);
  drawDivider(ui, l.presetDivider);

  if (drawBarButton(ui, l.newButton, ColorGreenSoft, drawPlusIcon, ColorGreen)) {
    createPreset(ed);  // the press is not consumed
  }
  if (drawBarButton(ui, l.shareButton, ColorAccentSoft, drawShareIcon, ColorAccent)) {
    openShareOrLogin(ed);
    ui.in.JustPressed = false;
  }
  if (drawBarButton(ui, l.renameButton, ColorWarnSoft, drawPencilIcon, ColorWarn)) {
    openRenameModal(ed, ed.State.ActivePreset);
    ui.in.JustPressed = false;
  }
}

// The Community page's bar: search field, Import (for a share code) and share.
void drawSearchCommands(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  drawSearchIcon(ui.dst, l.searchIcon.X, l.searchIcon.Y, ColorTextDim);

  drawDivider(ui, l.searchDivider);
  if (drawBarButton(ui, l.communityShareButton, ColorAccentSoft, drawShareIcon, ColorAccent)) {
    openShareOrLogin(ed);
    ui.in.JustPressed = false;
  }

  if (showsImportButton(ed.commSearch) &&
      drawPillButton(ui, l.importButton, "Import",
                     {.radius = 6, .active = true, .accent = ColorAccent})) {
    ui.in.JustPressed = false;
    searchOrImportCode(ed);  // Enter in the field takes the same way
  }
  // The field's text takes the press (not consumed: the bar reacts to it too).
  const FittedText fit{.size = 12, .bold = false, .maxWidth = l.searchTextW};
  const Point at = l.searchText;
  drawEditableLine(ui, "comm_search",
                   {.hit = l.searchField, .x = at.X, .width = fit.maxWidth, .centerY = at.Y},
                   ed.commSearch);
  const bool focused = ed.Input.FocusedID == "comm_search";
  if (ed.commSearch.empty()) {
    // The caret of the empty field stands where typing starts, before the placeholder.
    const std::string_view caret = "|";
    const std::string_view placeholder = "Search crosshairs or paste KV-code...";
    FittedText rest = fit;
    int64_t x = at.X;
    if (focused) {
      ui.fm.DrawTextMidY(ui.dst, caret, fit.size, fit.bold, x, at.Y, ColorText);
      const int64_t caretW = ui.fm.MeasureStyled(caret, fit.size, fit.bold).w;
      x += caretW;
      rest.maxWidth -= caretW;
    }
    drawTextFittedMidY(ui, placeholder, rest, x, at.Y, ColorTextDim);
  }
}

void drawCommandBar(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const bool lit =
      ed.PresetMenuOpen || ed.Input.FocusedID == "comm_search" || isHover(ui.in, l.commandHover);
  const Rect& bar = l.commandBar;
  fillRoundedRect(ui.dst, bar.X, bar.Y, bar.W, bar.H, 11, ColorCapsuleBg);
  strokeRoundedRect(ui.dst, bar.X, bar.Y, bar.W, bar.H, 11,
                    lit ? kBarFocusOutline : ColorBorderMed);
  if (ed.ActivePage == kPageCommunity) {
    drawSearchCommands(ed, ui, l);
  } else {
    drawPresetCommands(ed, ui, l);
  }
}

}  // namespace

bool isShareCode(std::string_view search) {
  const std::string_view q = TrimUnicodeSpace(search);
  if (q.size() < 3) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return upper(q[0]) == 'K' && upper(q[1]) == 'V' && q[2] == '-';
}

bool showsImportButton(std::string_view search) {
  return isShareCode(search) || isGameCodeSearch(search);
}

HeaderLayout editorHeaderLayout(const Editor& ed, int64_t w) {
  const int64_t warningW =
      ed.saveError.empty() ? 0 : ed.Fonts.MeasureStyled(kSaveWarningText, 11, true).w;
  return headerLayout(measureHeaderText(ed.Fonts), w, !ed.State.AuthUser.empty(),
                      showsImportButton(ed.commSearch), warningW);
}

void drawHeader(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& bar = l.bar;
  FillRectBlend(ui.dst, bar.X, bar.Y, bar.W, bar.H, ColorHeaderBg);
  FillRectBlend(ui.dst, bar.X, bar.bottom() - 1, bar.W, 1, ColorBorderSubtle);

  drawPageSwitch(ed, ui, l);
  if (ed.State.AuthUser.empty()) {
    drawSignInButton(ed, ui, l);
  } else {
    drawProfileButton(ed, ui, l);
  }
  drawOverlaySwitch(ed, ui, l);

  if (!ed.saveError.empty()) drawSaveWarning(ui, l.saveWarning);

  drawCommandBar(ed, ui, l);
}

}  // namespace pinmark
