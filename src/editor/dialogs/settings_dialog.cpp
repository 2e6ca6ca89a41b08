// The settings dialog's content: the navigation column with its gliding highlight, the chosen
// page's headline and sub-line, the page itself (settings_dialog_pages.h) and the footer's
// "Close".
#include <array>
#include <cstdint>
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

constexpr std::array<NavPage, kNavPageCount> kPages = {{
    {"Overlay", "OVERLAY POSITION", "Fine-tune center crosshair alignment on your monitor.", ""},
    {"Hotkeys", "GLOBAL HOTKEYS",
     "Shortcuts remain active system-wide even while games are focused.", ""},
    {"Account", "PINMARK CLOUD & ACCOUNT", "You are currently running in local offline mode.",
     "Your presets are backed up and synced automatically."},
    {"About", "ABOUT PINMARK", "Ultra-fast native custom reticle HUD for PC gaming.", ""},
}};

int64_t shownPage(const Editor& ed) {
  return ClampInt(ed.settingsNavTab, 0, static_cast<int64_t>(kPages.size()) - 1);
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

  const int64_t current = shownPage(ed);
  const Rect& first = l.navItems[0];
  EditorAnim& a = ed.pageAnim;
  a.SettingsTargetNavY = static_cast<double>(l.navItems[static_cast<size_t>(current)].Y);
  // The first time the dialog is drawn the highlight starts where it belongs.
  if (!a.SettingsNavInited) {
    a.SettingsNavY = a.SettingsTargetNavY;
    a.SettingsNavInited = true;
  }
  const Rect highlight = SettingsDialogLayout::navHighlight(first, RoundToInt64(a.SettingsNavY));
  fillRoundedRect(ui.dst, highlight, 8, ColorAccentSoft);
  fillRoundedRect(ui.dst, SettingsDialogLayout::navAccent(highlight), 1, ColorAccent);

  for (int64_t k = 0; k < static_cast<int64_t>(kPages.size()); ++k) {
    const Rect& item = l.navItems[static_cast<size_t>(k)];
    const bool hover = isHover(ui.in, item);
    const bool isCurrent = k == current;
    if (hover && !isCurrent) fillRoundedRect(ui.dst, item, 8, ColorHoverBg);
    const Color c = isCurrent ? ColorAccent : hover ? ColorText : ColorTextMuted;
    const Point label = SettingsDialogLayout::navLabel(item);
    ui.fm.DrawTextMidY(ui.dst, kPages[static_cast<size_t>(k)].label, 12, isCurrent, label.X,
                       label.Y, c);
    if (hover && ui.in.JustPressed) {
      ui.in.JustPressed = false;
      ed.settingsNavTab = static_cast<int>(k);
      a.SettingsTargetNavY = static_cast<double>(item.Y);
      ed.stillAnimating = true;
    }
  }
}

}  // namespace

void drawTextWithin(const Ui& ui, std::string_view text, double size, bool bold, int64_t x,
                    int64_t centerY, int64_t maxWidth, Color c) {
  constexpr double kSmallest = 8, kStep = 0.5;
  double s = size;
  while (s > kSmallest && ui.fm.MeasureStyled(text, s, bold).w > maxWidth)
    s -= kStep;
  drawTextFittedMidY(ui, text, {.size = s, .bold = bold, .maxWidth = maxWidth}, x, centerY, c);
}

void drawSettingsDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH) {
  const SettingsDialogLayout l = settingsDialogLayout(winW, winH, kNavPageCount);
  drawNavigation(ed, ui, l);

  const int64_t page = shownPage(ed);
  if (page != kNavHotkeys) ed.hotkeyCapture = -1;  // a row waits only while it is shown
  const NavPage& p = kPages[static_cast<size_t>(page)];
  const bool signedIn = !ed.State.AuthToken.empty();
  ui.fm.DrawTextMidY(ui.dst, p.headline, 11, true, l.headline.X, l.headline.Y, ColorTextDim);
  drawTextWithin(ui, signedIn && !p.subLineSignedIn.empty() ? p.subLineSignedIn : p.subLine, 11,
                 false, l.subLine.X, l.subLine.Y, l.page.W, ColorTextMuted);

  switch (page) {
    case kNavOverlay:
      drawSettingsOverlayPage(ed, ui, l.page);
      break;
    case kNavHotkeys:
      drawSettingsHotkeysPage(ed, ui, l.page);
      break;
    case kNavAccount:
      if (drawSettingsAccountPage(ed, ui, l.page)) return;
      break;
    default:
      drawSettingsAboutPage(ed, ui, l.page);
      break;
  }

  if (drawPillButton(ui, l.close, "Close", {.radius = 8, .active = true, .accent = ColorAccent})) {
    ui.in.JustPressed = false;
    ed.closeModal();
  }
}

}  // namespace pinmark
