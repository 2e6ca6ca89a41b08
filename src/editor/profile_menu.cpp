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

// None stands for no row pressed in this frame; no entry of kRows carries it.
enum class ProfileAction { None, Profile, Settings, LogOut };

// One row's icon painter, text and the action a press on it asks for; the colour is passed to the
// painter when the row is drawn.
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

// Draws the menu and handles its input in the same pass. Returns true only in the frame where "Log
// Out" was pressed, after signOut has run.
bool drawProfileDropdownMenu(Editor& ed, const Ui& ui, const ProfileMenuLayout& l) {
  const Rect& menu = l.menu;
  const Rect& sh = l.shadow;
  fillShadowUnder(ui.dst, sh, 12, Color{0, 0, 0, 170}, menu, 12);
  fillRoundedRect(ui.dst, menu.X, menu.Y, menu.W, menu.H, 12, ColorHeaderBg);
  strokeRoundedRect(ui.dst, menu.X, menu.Y, menu.W, menu.H, 12, ColorBorderStrong);

  // Who is signed in.
  const Rect& av = l.avatar;
  fillRoundedRect(ui.dst, av.X, av.Y, av.W, av.H, 7, ColorAccentSoft);
  strokeRoundedRect(ui.dst, av.X, av.Y, av.W, av.H, 7, ColorAccentBorder);
  drawUserIcon(ui.dst, av.center().X, av.center().Y, ColorAccent);
  drawTextFittedMidY(ui, ed.State.AuthUser, {.size = 12, .bold = true, .maxWidth = l.userNameW},
                     l.userName.X, l.userName.Y, ColorText);
  ui.fm.DrawTextMidY(ui.dst, "Signed in", 10, false, l.userState.X, l.userState.Y, ColorGreen);
  const Rect& d1 = l.topDivider;
  FillRectBlend(ui.dst, d1.X, d1.Y, d1.W, d1.H, ColorBorderSubtle);

  // The loop only notes the pressed row. The action runs after the last divider is drawn, so the
  // whole menu is painted before the editor's state changes.
  ProfileAction pressed = ProfileAction::None;
  // kRows is indexed by the layout's row number, so both need the same length and order; a fourth
  // layout row without an entry here would read past the array.
  for (size_t i = 0; i < l.rows.size(); ++i) {
    const ProfileRow& row = kRows[i];
    const Rect& area = l.rows[i];
    const bool hover = isHover(ui.in, area);
    const bool danger = row.action == ProfileAction::LogOut;
    if (hover) {
      fillRoundedRect(ui.dst, area.X, area.Y, area.W, area.H, 7,
                      danger ? ColorDangerSoft : ColorHoverBg);
    }
    // "Log Out" keeps the danger colour with or without hover; the other rows brighten under the
    // pointer.
    const Color c = danger ? ColorDanger : hover ? ColorText : ColorTextSoft;
    const Point icon = ProfileMenuLayout::iconAt(area), label = ProfileMenuLayout::labelAt(area);
    row.icon(ui.dst, icon.X, icon.Y, c);
    ui.fm.DrawTextMidY(ui.dst, row.label, 12, danger, label.X, label.Y, c);
    if (hover && ui.in.JustPressed) pressed = row.action;
  }
  // Drawn last but placed between rows: it sits at 130 below the menu's top, after "Settings" ends
  // at 126 and before "Log Out" starts at 135.
  const Rect& d2 = l.bottomDivider;
  FillRectBlend(ui.dst, d2.X, d2.Y, d2.W, d2.H, ColorBorderSubtle);

  bool signedOut = false;
  if (pressed != ProfileAction::None) {
    // The press is used up here, so the check at the end and whatever reads the input later in the
    // frame don't act on it again.
    ui.in.JustPressed = false;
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

  // A press outside closes the menu but stays set for later readers. A press inside that misses
  // the rows, on the user's name for example, leaves the menu open.
  if (ui.in.JustPressed && !isHover(ui.in, menu)) ed.profileMenuOpen = false;
  return signedOut;
}

}  // namespace pinmark
