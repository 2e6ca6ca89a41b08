// The header bar across the top of the editor: the page switch with its sliding highlight, the
// command bar (the preset selector with its new, share and rename buttons on the Editor page;
// the search field with its Import and share buttons on the Community page), the OVERLAY
// switch, the settings button and the account control (Sign In, or the profile button when
// signed in).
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
  const Rect& target = ed.activePage == kPageCommunity ? l.communityTab : l.editorTab;
  a.headerTargetNavX = static_cast<double>(target.x);
  a.headerTargetNavW = static_cast<double>(target.w);
  // The highlight sits on its target from the very first frame rather than one frame later.
  if (!a.headerNavInited && a.headerTargetNavW > 0) {
    a.headerNavX = a.headerTargetNavX;
    a.headerNavW = a.headerTargetNavW;
    a.headerNavInited = true;
  }
}

void switchPage(Editor& ed, int page, const HeaderLayout& l) {
  ed.activePage = page;
  placePageHighlight(ed, l);
  ed.stillAnimating = true;
  ed.presetMenuOpen = false;
  dropFocus(ed);
}

void drawPageSwitch(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& sw = l.pageSwitch;
  fillRoundedRect(ui.dst, sw.x, sw.y, sw.w, sw.h, 9, ColorNavBg);
  strokeRoundedRect(ui.dst, sw.x, sw.y, sw.w, sw.h, 9, ColorBorderMed);

  const Rect& editorTab = l.editorTab;
  const Rect& communityTab = l.communityTab;
  placePageHighlight(ed, l);
  const int64_t hx = roundToInt64(ed.pageAnim.headerNavX);
  const int64_t hw = roundToInt64(ed.pageAnim.headerNavW);
  // The highlight's colour follows its way from the Editor tab to the Community tab.
  double t =
      static_cast<double>(hx - editorTab.x) / static_cast<double>(communityTab.x - editorTab.x);
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  fillRoundedRect(ui.dst, hx, editorTab.y, hw, editorTab.h, 7,
                  lerpColor(ColorActiveTabBg, ColorPurpleSoft, t));

  const bool onEditor = ed.activePage != kPageCommunity;
  const bool editorHover = isHover(ui.in, editorTab);
  const bool communityHover = isHover(ui.in, communityTab);
  if (editorHover && !onEditor) {
    fillRoundedRect(ui.dst, editorTab.x, editorTab.y, editorTab.w, editorTab.h, 7, ColorHoverBg);
  }
  if (communityHover && onEditor) {
    fillRoundedRect(ui.dst, communityTab.x, communityTab.y, communityTab.w, communityTab.h, 7,
                    ColorHoverBg);
  }

  const Color editorColor = onEditor ? ColorText : editorHover ? ColorTextSoft : ColorTextMuted;
  drawCrosshairIcon(ui.dst, l.editorIcon.x, l.editorIcon.y, editorColor);
  ui.fm.drawTextMidY(ui.dst, "Editor", 12, onEditor, l.editorLabel.x, l.editorLabel.y, editorColor);

  const Color communityColor = !onEditor        ? ColorPurple
                               : communityHover ? ColorTextSoft
                                                : ColorTextMuted;
  drawGlobeIcon(ui.dst, l.communityIcon.x, l.communityIcon.y, communityColor);
  ui.fm.drawTextMidY(ui.dst, "Community", 12, !onEditor, l.communityLabel.x, l.communityLabel.y,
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

// A header capsule that opens something (the profile menu, the Settings dialog): accent-tinted
// while what it opens is open, lighter under the mouse. Returns the icon's colour.
Color drawOpenerCapsule(const Ui& ui, const Rect& box, bool open) {
  Color fill = ColorCapsuleBg, outline = ColorBorderMed, icon = ColorTextSoft;
  if (open) {
    fill = ColorAccentSoft;
    outline = ColorAccentBorder;
    icon = ColorAccent;
  } else if (isHover(ui.in, box)) {
    fill = ColorHoverBg;
    outline = ColorBorderStrong;
    icon = ColorText;
  }
  fillRoundedRect(ui.dst, box, 9, fill);
  strokeRoundedRect(ui.dst, box, 9, outline);
  return icon;
}

void drawProfileButton(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& box = l.account;
  const Color icon = drawOpenerCapsule(ui, box, ed.profileMenuOpen);
  drawUserIcon(ui.dst, l.accountIcon.x, l.accountIcon.y, icon);
  const double bx = static_cast<double>(l.profileBadge.x),
               by = static_cast<double>(l.profileBadge.y);
  fillCircleAA(ui.dst, bx, by, 4.2, ColorHeaderBg);
  fillCircleAA(ui.dst, bx, by, 2.7, ColorGreen);

  if (isPressOn(ui.in, box)) {
    ed.profileMenuOpen = !ed.profileMenuOpen;
    ed.presetMenuOpen = false;
    ui.in.justPressed = false;
  }
}

void drawSignInButton(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& box = l.account;
  const bool hover = isHover(ui.in, box);
  fillRoundedRect(ui.dst, box.x, box.y, box.w, box.h, 9, hover ? ColorHoverBg : ColorCapsuleBg);
  strokeRoundedRect(ui.dst, box.x, box.y, box.w, box.h, 9,
                    hover ? ColorAccentBorder : ColorBorderMed);
  const Color text = hover ? ColorText : ColorTextSoft;
  drawUserIcon(ui.dst, l.accountIcon.x, l.accountIcon.y, text);
  ui.fm.drawTextMidY(ui.dst, "Sign In", 12, false, l.signInLabel.x, l.signInLabel.y, text);

  if (isPressOn(ui.in, box)) {
    ed.openModal(modal::kLogin);
    ed.input.focusedId = "login_ident";
    ui.in.justPressed = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Settings button: the Settings dialog, signed in or not (the profile menu offers it too).

void drawSettingsButton(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& box = l.settingsButton;
  const Color icon = drawOpenerCapsule(ui, box, ed.activeModal == modal::kSettings);
  drawGearIcon(ui.dst, l.settingsIcon.x, l.settingsIcon.y, icon);

  if (isPressOn(ui.in, box)) {
    ui.in.justPressed = false;
    ed.presetMenuOpen = false;
    ed.profileMenuOpen = false;
    dropFocus(ed);  // typing goes to the dialog, not to a field beneath it
    ed.openModal(modal::kSettings);
  }
}

// ---------------------------------------------------------------------------------------------
// Save warning: while saves of the state fail, a pill left of the settings button says so (the
// OVERLAY switch and the command bar move left to make room).

void drawSaveWarning(const Ui& ui, const HeaderLayout& l) {
  const Rect& pill = l.saveWarning;
  const int64_t radius = l.saveWarningCompact ? pill.h / 2 : 8;
  fillRoundedRect(ui.dst, pill, radius, ColorDangerSoft);
  strokeRoundedRect(ui.dst, pill, radius, ColorDanger);
  if (l.saveWarningCompact) {
    ui.fm.drawTextCentered(ui.dst, "!", 12, true, pill.x, pill.y, pill.w, pill.h, ColorDanger);
    return;
  }
  ui.fm.drawTextMidY(ui.dst, kSaveWarningText, 11, true, pill.x + 10, kHeaderMidY, ColorDanger);
}

// ---------------------------------------------------------------------------------------------
// OVERLAY switch

void drawOverlaySwitch(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& d = l.overlayDivider;
  fillRectBlend(ui.dst, d.x, d.y, d.w, d.h, ColorBorderMed);
  const Rect& label = l.overlayLabel;
  ui.fm.drawTextCentered(ui.dst, "OVERLAY", 10, true, label.x, label.y, label.w, label.h,
                         ColorTextMuted);
  bool visible = ed.overlayVisible;
  if (drawAnimatedSwitch(ui, "header_overlay", Point{l.overlaySwitch.x, l.overlaySwitch.y},
                         visible)) {
    ed.overlayVisible = visible;
    ed.stillAnimating = true;
    if (ed.callbacks.onToggleOverlay) ed.callbacks.onToggleOverlay(visible);
  }
}

// ---------------------------------------------------------------------------------------------
// Command bar

void drawDivider(const Ui& ui, const Rect& d) {
  fillRectBlend(ui.dst, d.x, d.y, d.w, d.h, ColorBorderMed);
}

// One of the bar's square buttons: its hover fill and icon; true on a press.
using IconFn = void (*)(const RgbaView&, int64_t, int64_t, Color);
bool drawBarButton(const Ui& ui, const Rect& box, Color hoverFill, IconFn icon, Color hoverIcon) {
  const bool hover = isHover(ui.in, box);
  if (hover) fillRoundedRect(ui.dst, box.x, box.y, box.w, box.h, 7, hoverFill);
  const Point c = box.center();
  icon(ui.dst, c.x, c.y, hover ? hoverIcon : ColorTextMuted);
  return hover && ui.in.justPressed;
}

// The Editor page's bar: preset selector, new, share and rename.
void drawPresetCommands(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& selector = l.presetSelector;
  if (isHover(ui.in, selector)) {
    fillRoundedRect(ui.dst, selector.x, selector.y, selector.w, selector.h, 10, ColorHoverBg);
    if (ui.in.justPressed) {
      ed.presetMenuOpen = !ed.presetMenuOpen;
      if (ed.presetMenuOpen) ed.presetMenuScroll = 0;
      ui.in.justPressed = false;
    }
  }

  const std::string_view name =
      ed.state.activePreset.empty() ? kDefaultPresetName : std::string_view(ed.state.activePreset);
  drawTextFittedMidY(ui, name, {.size = 13, .bold = true, .maxWidth = l.presetNameW},
                     l.presetName.x, l.presetName.y, ColorTextSoft);
  drawChevronIcon(ui.dst, l.chevron.x, l.chevron.y, ed.presetMenuOpen,
                  ed.presetMenuOpen ? ColorAccent : ColorTextDim);
  drawDivider(ui, l.presetDivider);

  if (drawBarButton(ui, l.newButton, ColorGreenSoft, drawPlusIcon, ColorGreen)) {
    createPreset(ed);  // the press is not consumed
  }
  if (drawBarButton(ui, l.shareButton, ColorAccentSoft, drawShareIcon, ColorAccent)) {
    openShareOrLogin(ed);
    ui.in.justPressed = false;
  }
  if (drawBarButton(ui, l.renameButton, ColorWarnSoft, drawPencilIcon, ColorWarn)) {
    openRenameModal(ed, ed.state.activePreset);
    ui.in.justPressed = false;
  }
}

// The Community page's bar: search field, Import (for a share code) and share.
void drawSearchCommands(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  drawSearchIcon(ui.dst, l.searchIcon.x, l.searchIcon.y, ColorTextDim);

  drawDivider(ui, l.searchDivider);
  if (drawBarButton(ui, l.communityShareButton, ColorAccentSoft, drawShareIcon, ColorAccent)) {
    openShareOrLogin(ed);
    ui.in.justPressed = false;
  }

  if (showsImportButton(ed.commSearch) &&
      drawPillButton(ui, l.importButton, "Import",
                     {.radius = 6, .active = true, .accent = ColorAccent})) {
    ui.in.justPressed = false;
    searchOrImportCode(ed);  // Enter in the field takes the same way
  }
  // The field's text takes the press (not consumed: the bar reacts to it too).
  const FittedText fit{.size = 12, .bold = false, .maxWidth = l.searchTextW};
  const Point at = l.searchText;
  drawEditableLine(ui, "comm_search",
                   {.hit = l.searchField, .x = at.x, .width = fit.maxWidth, .centerY = at.y},
                   ed.commSearch);
  const bool focused = ed.input.focusedId == "comm_search";
  if (ed.commSearch.empty()) {
    // The caret of the empty field stands where typing starts, before the placeholder.
    const std::string_view caret = "|";
    const std::string_view placeholder = "Search crosshairs or paste KV-code...";
    FittedText rest = fit;
    int64_t x = at.x;
    if (focused) {
      ui.fm.drawTextMidY(ui.dst, caret, fit.size, fit.bold, x, at.y, ColorText);
      const int64_t caretW = ui.fm.measureStyled(caret, fit.size, fit.bold).w;
      x += caretW;
      rest.maxWidth -= caretW;
    }
    drawTextFittedMidY(ui, placeholder, rest, x, at.y, ColorTextDim);
  }
}

void drawCommandBar(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const bool lit =
      ed.presetMenuOpen || ed.input.focusedId == "comm_search" || isHover(ui.in, l.commandHover);
  const Rect& bar = l.commandBar;
  fillRoundedRect(ui.dst, bar.x, bar.y, bar.w, bar.h, 11, ColorCapsuleBg);
  strokeRoundedRect(ui.dst, bar.x, bar.y, bar.w, bar.h, 11,
                    lit ? kBarFocusOutline : ColorBorderMed);
  if (ed.activePage == kPageCommunity) {
    drawSearchCommands(ed, ui, l);
  } else {
    drawPresetCommands(ed, ui, l);
  }
}

}  // namespace

bool isShareCode(std::string_view search) {
  const std::string_view q = trimUnicodeSpace(search);
  if (q.size() < 3) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return upper(q[0]) == 'K' && upper(q[1]) == 'V' && q[2] == '-';
}

bool showsImportButton(std::string_view search) {
  return isShareCode(search) || isGameCodeSearch(search);
}

HeaderLayout editorHeaderLayout(const Editor& ed, int64_t w) {
  const int64_t warningW =
      ed.saveError.empty() ? 0 : ed.fonts.measureStyled(kSaveWarningText, 11, true).w;
  return headerLayout(measureHeaderText(ed.fonts), w, !ed.state.authUser.empty(),
                      showsImportButton(ed.commSearch), warningW);
}

void drawHeader(Editor& ed, const Ui& ui, const HeaderLayout& l) {
  const Rect& bar = l.bar;
  fillRectBlend(ui.dst, bar.x, bar.y, bar.w, bar.h, ColorHeaderBg);
  fillRectBlend(ui.dst, bar.x, bar.bottom() - 1, bar.w, 1, ColorBorderSubtle);

  drawPageSwitch(ed, ui, l);
  if (ed.state.authUser.empty()) {
    drawSignInButton(ed, ui, l);
  } else {
    drawProfileButton(ed, ui, l);
  }
  drawSettingsButton(ed, ui, l);
  drawOverlaySwitch(ed, ui, l);

  if (!ed.saveError.empty()) drawSaveWarning(ui, l);

  drawCommandBar(ed, ui, l);
}

}  // namespace pinmark
