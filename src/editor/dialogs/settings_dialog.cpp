// The settings dialog's content: the navigation column with its gliding highlight, the chosen
// page's headline and sub-line, the page itself (settings_dialog_pages.h) and the footer's
// "Close".
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/checked_math.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/settings_dialog_layout.h"
#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

struct NavPage {
  std::string_view label;
  std::string_view headline;
  std::string_view subLine;
  std::string_view subLineSignedIn;  // the account page's sub-line while signed in
};

constexpr std::array<NavPage, kNavPageCount + 1> kPages = {{
    {"Overlay", "OVERLAY POSITION", "Fine-tune center crosshair alignment on your monitor.", ""},
    {"Hotkeys", "GLOBAL HOTKEYS",
     "Shortcuts remain active system-wide even while games are focused.", ""},
    {"Account", "PINMARK CLOUD & ACCOUNT", "You are currently running in local offline mode.",
     "Your presets are backed up and synced automatically."},
    {"About", "ABOUT PINMARK", "Ultra-fast native custom reticle HUD for PC gaming.", ""},
    {"Games", "GAME PRESETS", "A preset of its own shows while its program is in front.", ""},
}};

// The pages in the column's order: Games after Hotkeys where the host can name the open
// programs, else not at all.
constexpr std::array<int, 5> kOrderWithGames = {kNavOverlay, kNavHotkeys, kNavGames, kNavAccount,
                                                kNavAbout};
constexpr std::array<int, 4> kOrderWithoutGames = {kNavOverlay, kNavHotkeys, kNavAccount,
                                                   kNavAbout};

std::span<const int> navOrder(const Editor& ed) {
  if (ed.callbacks.openPrograms) return kOrderWithGames;
  return kOrderWithoutGames;
}

// The page shown and its place in the column; a page the column does not list shows the first.
struct ShownPage {
  int64_t page = kNavOverlay;
  size_t slot = 0;
};
ShownPage shownPage(const Editor& ed) {
  const std::span<const int> order = navOrder(ed);
  for (size_t k = 0; k < order.size(); ++k) {
    if (order[k] == ed.settingsNavTab) return {order[k], k};
  }
  return {};
}

// The column, its items and the highlight gliding to the current one.
void drawNavigation(Editor& ed, const Ui& ui, const SettingsDialogLayout& l) {
  // The column fills the panel's left edge below the title row; at the bottom it follows the
  // panel's rounded corner, so the panel's outline stays whole there.
  constexpr Color kColumnBg{10, 13, 20, 255};
  fillRectBlend(ui.dst, l.column, kColumnBg);
  fillRectBlend(ui.dst, l.columnFoot, kColumnBg);
  fillRoundedRect(ui.dst, l.columnCorner, 15, kColumnBg);
  fillRectBlend(ui.dst, l.columnEdge, ColorBorderSubtle);

  const ShownPage current = shownPage(ed);
  const Rect& first = l.navItems[0];
  EditorAnim& a = ed.pageAnim;
  a.settingsTargetNavY = static_cast<double>(l.navItems[current.slot].y);
  // The first time the dialog is drawn the highlight starts where it belongs.
  if (!a.settingsNavInited) {
    a.settingsNavY = a.settingsTargetNavY;
    a.settingsNavInited = true;
  }
  const Rect highlight = SettingsDialogLayout::navHighlight(first, roundToInt64(a.settingsNavY));
  fillRoundedRect(ui.dst, highlight, 8, ColorAccentSoft);
  fillRoundedRect(ui.dst, SettingsDialogLayout::navAccent(highlight), 1, ColorAccent);

  const std::span<const int> order = navOrder(ed);
  for (size_t k = 0; k < order.size() && k < l.navItems.size(); ++k) {
    const int page = order[k];
    const Rect& item = l.navItems[k];
    const bool hover = isHover(ui.in, item);
    const bool isCurrent = k == current.slot;
    if (hover && !isCurrent) fillRoundedRect(ui.dst, item, 8, ColorHoverBg);
    const Color c = isCurrent ? ColorAccent : hover ? ColorText : ColorTextMuted;
    const Point label = SettingsDialogLayout::navLabel(item);
    ui.fm.drawTextMidY(ui.dst, kPages[static_cast<size_t>(page)].label, 12, isCurrent, label.x,
                       label.y, c);
    if (hover && ui.in.justPressed) {
      ui.in.justPressed = false;
      ed.settingsNavTab = page;
      a.settingsTargetNavY = static_cast<double>(item.y);
      ed.stillAnimating = true;
    }
  }
}

}  // namespace

void drawTextWithin(const Ui& ui, std::string_view text, double size, bool bold, int64_t x,
                    int64_t centerY, int64_t maxWidth, Color c) {
  constexpr double kSmallest = 8, kStep = 0.5;
  double s = size;
  while (s > kSmallest && ui.fm.measureStyled(text, s, bold).w > maxWidth)
    s -= kStep;
  drawTextFittedMidY(ui, text, {.size = s, .bold = bold, .maxWidth = maxWidth}, x, centerY, c);
}

void drawSettingsDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH) {
  const SettingsDialogLayout l =
      settingsDialogLayout(winW, winH, static_cast<int64_t>(navOrder(ed).size()));
  drawNavigation(ed, ui, l);

  const int64_t page = shownPage(ed).page;
  if (page != kNavHotkeys) ed.hotkeyCapture = -1;  // a row waits only while it is shown
  const NavPage& p = kPages[static_cast<size_t>(page)];
  const bool signedIn = !ed.state.authToken.empty();
  ui.fm.drawTextMidY(ui.dst, p.headline, 11, true, l.headline.x, l.headline.y, ColorTextDim);
  drawTextWithin(ui, signedIn && !p.subLineSignedIn.empty() ? p.subLineSignedIn : p.subLine, 11,
                 false, l.subLine.x, l.subLine.y, l.page.w, ColorTextMuted);

  switch (page) {
    case kNavOverlay:
      drawSettingsOverlayPage(ed, ui, l.page);
      break;
    case kNavHotkeys:
      drawSettingsHotkeysPage(ed, ui, l.page);
      break;
    case kNavGames:
      drawSettingsGamesPage(ed, ui, l.page);
      break;
    case kNavAccount:
      if (drawSettingsAccountPage(ed, ui, l.page)) return;
      break;
    default:
      drawSettingsAboutPage(ed, ui, l.page);
      break;
  }

  if (drawPillButton(ui, l.close, "Close", {.radius = 8, .active = true, .accent = ColorAccent})) {
    ui.in.justPressed = false;
    ed.closeModal();
  }
}

}  // namespace pinmark
