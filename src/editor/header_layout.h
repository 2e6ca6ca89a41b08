// Where the header's parts sit: the page switch, the command bar with the Editor page's preset
// commands or the Community page's search field, the OVERLAY switch, the settings button and the
// account control.
// A pure function of the window width, the measured label widths and the few states that move
// a part; drawing, mouse routing and tests all read the same rectangles.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/pixels.h"

namespace pinmark {

class FontManager;

inline constexpr int64_t kHeaderHeight = 54;
inline constexpr int64_t kHeaderMidY = 27;  // the middle line of every header control
// The menus that drop from the header hang from this line; the profile menu ends this far
// from the window's right edge.
inline constexpr int64_t kMenuTop = 49;
inline constexpr int64_t kMenuRightMargin = 18;

// The widths of the header's measured labels.
struct HeaderText {
  int64_t editorW = 0;     // "Editor", bold 12
  int64_t communityW = 0;  // "Community", regular 12
  int64_t signInW = 0;     // "Sign In", regular 12
};
HeaderText measureHeaderText(FontManager& fm);

struct HeaderLayout {
  Rect bar;  // the whole header
  // Page switch: its capsule and the two tabs (the highlight slides between them).
  Rect pageSwitch, editorTab, communityTab;
  Point editorIcon, editorLabel, communityIcon, communityLabel;  // label: left edge, middle line
  // The account control: Sign In, or the profile button when signed in.
  Rect account;
  Point accountIcon, signInLabel;
  Point profileBadge;  // the centre of the profile button's green dot
  // The settings button left of the account control (signed in or not) and its gear's centre.
  Rect settingsButton;
  Point settingsIcon;
  // OVERLAY switch: its label box, the switch's track and the divider left of it.
  Rect overlayLabel, overlayDivider, overlaySwitch;
  // The "Not saved" pill left of the settings button while saves fail (empty otherwise); where
  // the whole pill would push the OVERLAY switch into the command bar, a round "!" instead.
  Rect saveWarning;
  bool saveWarningCompact = false;
  // The command bar's capsule, and the area whose hover lights its outline.
  Rect commandBar, commandHover;
  // Editor page: the preset selector (the preset menu's trigger), the name's start and room,
  // the chevron, the divider and the new, share and rename buttons.
  Rect presetSelector;
  Point presetName;
  int64_t presetNameW = 0;
  Point chevron;
  Rect presetDivider, newButton, shareButton, renameButton;
  // Community page: the search icon, the field (a press focuses it), its text's start and room,
  // the Import pill (shown for a share code), the divider and the share button.
  Point searchIcon;
  Rect searchField;
  Point searchText;
  int64_t searchTextW = 0;
  Rect importButton, searchDivider, communityShareButton;
};

// The text of the pill shown while saves of the state fail.
inline constexpr std::string_view kSaveWarningText = "Not saved";

// The header of a window w wide. shareCode: the search field holds a share code, so the Import
// pill shows and the field ends before it. saveWarningW: the width of kSaveWarningText (bold
// 11) while saves fail, 0 otherwise; the pill pushes the OVERLAY switch and the bar left.
HeaderLayout headerLayout(const HeaderText& text, int64_t w, bool signedIn, bool shareCode,
                          int64_t saveWarningW = 0);

}  // namespace pinmark
