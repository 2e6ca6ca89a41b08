// The header's rectangles, placed from the window width and the measured labels.
#include "editor/header_layout.h"

#include "base/checked_math.h"
#include "ui/font_manager.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

constexpr int64_t kMidY = kHeaderMidY;
// The least room between the command bar and the OVERLAY label the whole "Not saved" pill leaves.
constexpr int64_t kLeastBarGap = 8;

// One of the command bar's square 28 x 28 buttons at x.
Rect barButton(int64_t x) {
  return Rect{x, 13, 28, 28};
}

// A vertical divider 18 pixels high at x.
Rect divider(int64_t x) {
  return Rect{x, 18, 1, 18};
}

}  // namespace

HeaderText measureHeaderText(FontManager& fm) {
  return HeaderText{fm.measureStyled("Editor", 12, true).w,
                    fm.measureStyled("Community", 12, false).w,
                    fm.measureStyled("Sign In", 12, false).w};
}

HeaderLayout headerLayout(const HeaderText& text, int64_t w, bool signedIn, bool shareCode,
                          int64_t saveWarningW) {
  HeaderLayout l;
  const int64_t eW = text.editorW, cW = text.communityW, b = eW + cW;
  l.bar = Rect{0, 0, w, kHeaderHeight};

  l.pageSwitch = Rect{18, 9, b + 102, 36};
  l.editorTab = Rect{21, 12, eW + 47, 30};
  l.communityTab = Rect{eW + 70, 12, cW + 47, 30};
  l.editorIcon = Point{40, kMidY};
  l.editorLabel = Point{54, kMidY};
  l.communityIcon = Point{eW + 89, kMidY};
  l.communityLabel = Point{eW + 103, kMidY};

  if (signedIn) {
    l.account = Rect{w - 52, 10, 34, 34};
    l.accountIcon = Point{w - 35, kMidY};
    l.profileBadge = Point{w - 24, 38};
  } else {
    const int64_t tw = text.signInW;
    l.account = Rect{w - tw - 65, 10, tw + 47, 34};
    l.accountIcon = Point{w - tw - 47, kMidY};
    l.signInLabel = Point{w - tw - 33, kMidY};
  }
  // The settings button, as square as the profile button, a small gap left of the account.
  l.settingsButton = Rect{l.account.x - 42, 10, 34, 34};
  l.settingsIcon = l.settingsButton.center();
  int64_t a = l.settingsButton.x;
  if (saveWarningW > 0) {
    l.saveWarning = Rect{a - saveWarningW - 30, kMidY - 12, saveWarningW + 20, 24};
    // The OVERLAY label ends up a - b - 436 past the bar's end at its least width; in a narrow
    // window the whole pill would leave less than a few pixels there.
    if (saturatingSub(l.saveWarning.x, b) - 436 < kLeastBarGap) {
      l.saveWarning = Rect{a - 34, kMidY - 12, 24, 24};
      l.saveWarningCompact = true;
    }
    a = l.saveWarning.x;
  }
  l.overlayDivider = divider(a - 14);
  l.overlayLabel = Rect{a - 84, 4, 56, 16};
  l.overlaySwitch = switchRect(Point{a - 76, 23});

  // The bar fills what the page switch and the account control leave, within limits; its parts
  // are placed from E, the end of its flexible part.
  const int64_t wc = clampInt(a - b - 232, 220, 420);
  const int64_t x = b + 132, e = b + wc;
  l.commandBar = Rect{x, 9, wc, 36};
  l.commandHover = Rect{x, 9, e + 132 - x, 36};

  l.presetSelector = Rect{b + 133, 10, wc - 102, 34};
  l.presetName = Point{b + 145, kMidY};
  l.presetNameW = e + 8 - (b + 145);  // the name stops short of the chevron
  l.chevron = Point{e + 16, kMidY};
  l.presetDivider = divider(e + 33);
  l.newButton = barButton(e + 38);
  l.shareButton = barButton(e + 68);
  l.renameButton = barButton(e + 98);

  l.searchIcon = Point{b + 148, kMidY};
  l.importButton = Rect{e + 36, 15, 54, 24};
  const int64_t fieldEnd = shareCode ? e + 30 : e + 90;
  l.searchField = Rect{b + 136, 11, fieldEnd - (b + 136), 32};
  // The text keeps clear of the Import pill or the divider.
  l.searchText = Point{b + 162, kMidY};
  l.searchTextW = fieldEnd - 4 - (b + 162);
  l.searchDivider = divider(e + 95);
  l.communityShareButton = barButton(e + 100);
  return l;
}

}  // namespace pinmark
