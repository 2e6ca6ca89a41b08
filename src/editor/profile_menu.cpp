// The profile menu under the header's profile button: who is signed in, then "Profile",
// "Settings" and "Log Out".
#include <cstdint>

#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/frame_parts.h"
#include "editor/ops/account_ops.h"
#include "editor/ops/sign_in_ops.h"
#include "editor/profile_menu_layout.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

// Draws the profile menu and handles the press that falls on it in one pass. The rows are painted
// from kRows and the layout's rectangles, paired by index, while the loop only records which row
// was pressed. The recorded action runs once the drawing is finished: it closes the menu and opens
// a dialog or signs out. The caller gets true only when Log Out was pressed.
enum class ProfileAction { None, Profile, Settings, LogOut };

// One entry per layout rectangle, in the same order, since the drawing loop uses one index for
// both.
struct ProfileRow {
  void (*icon)(const RgbaView&, int64_t, int64_t, Color);
  const char* label;
  ProfileAction action;
};

// In the order of the layout's rows.
constexpr ProfileRow kRows[] = {
    {drawUserIcon, "Profile", ProfileAction::Profile},
    {drawGearIcon, "Settings", ProfileAction::Settings},
    {drawLogoutIcon, "Log Out", ProfileAction::LogOut},
};

}  // namespace

bool drawProfileDropdownMenu(Editor& ed, const Ui& ui, const ProfileMenuLayout& l) {
  const Rect& menu = l.menu;
  const Rect& sh = l.shadow;
  // Painted back to front: the shadow first, then the panel's fill and its border over it.
  fillShadowUnder(ui.dst, sh, 12, Color{0, 0, 0, 170}, menu, 12);
  fillRoundedRect(ui.dst, menu.x, menu.y, menu.w, menu.h, 12, ColorHeaderBg);
  strokeRoundedRect(ui.dst, menu.x, menu.y, menu.w, menu.h, 12, ColorBorderStrong);

  // Who is signed in.
  const Rect& av = l.avatar;
  fillRoundedRect(ui.dst, av.x, av.y, av.w, av.h, 7, ColorAccentSoft);
  strokeRoundedRect(ui.dst, av.x, av.y, av.w, av.h, 7, ColorAccentBorder);
  drawUserIcon(ui.dst, av.center().x, av.center().y, ColorAccent);
  drawTextFittedMidY(ui, ed.state.authUser, {.size = 12, .bold = true, .maxWidth = l.userNameW},
                     l.userName.x, l.userName.y, ColorText);
  ui.fm.drawTextMidY(ui.dst, "Signed in", 10, false, l.userState.x, l.userState.y, ColorGreen);
  const Rect& d1 = l.topDivider;
  fillRectBlend(ui.dst, d1.x, d1.y, d1.w, d1.h, ColorBorderSubtle);

  ProfileAction pressed = ProfileAction::None;
  for (size_t i = 0; i < l.rows.size(); ++i) {
    const ProfileRow& row = kRows[i];
    const Rect& area = l.rows[i];
    const bool hover = isHover(ui.in, area);
    const bool danger = row.action == ProfileAction::LogOut;
    if (hover) {
      fillRoundedRect(ui.dst, area.x, area.y, area.w, area.h, 7,
                      danger ? ColorDangerSoft : ColorHoverBg);
    }
    // Danger is tested before hover, so Log Out keeps its colour under the mouse and only its
    // background changes.
    const Color c = danger ? ColorDanger : hover ? ColorText : ColorTextSoft;
    const Point icon = ProfileMenuLayout::iconAt(area), label = ProfileMenuLayout::labelAt(area);
    row.icon(ui.dst, icon.x, icon.y, c);
    ui.fm.drawTextMidY(ui.dst, row.label, 12, danger, label.x, label.y, c);
    if (hover && ui.in.justPressed) pressed = row.action;
  }
  const Rect& d2 = l.bottomDivider;
  fillRectBlend(ui.dst, d2.x, d2.y, d2.w, d2.h, ColorBorderSubtle);

  bool signedOut = false;
  if (pressed != ProfileAction::None) {
    // Consumes the press, so neither the outside-press test below nor anything that reads this
    // input later acts on it again.
    ui.in.justPressed = false;
    ed.profileMenuOpen = false;
    switch (pressed) {
      case ProfileAction::Profile:
        ed.openModal(modal::kProfile);
        fetchProfile(ed);
        break;
      case ProfileAction::Settings:
        ed.openModal(modal::kSettings);
        break;
      case ProfileAction::LogOut:
        signOut(ed);  // saves the state without the token itself
        signedOut = true;
        break;
      case ProfileAction::None:
        break;
    }
  }

  // A press outside closes the menu but stays set for whatever handles input next. A press on the
  // panel between rows does neither: the menu stays open.
  if (ui.in.justPressed && !isHover(ui.in, menu)) ed.profileMenuOpen = false;
  return signedOut;
}

}  // namespace pinmark
