// The profile menu under the header's profile button: who is signed in, then "Profile",
// "Settings" and "Log Out".
#include <cstdint>

#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/frame_parts.h"
#include "editor/ops/account_ops.h"
#include "editor/ops/sign_in_ops.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

constexpr int64_t kMenuWidth = 214, kMenuHeight = 176;

enum class ProfileAction { None, Profile, Settings, LogOut };

struct ProfileRow {
  int64_t top;  // the row spans top .. top + 34
  void (*icon)(const RgbaView&, int64_t, int64_t, Color);
  const char* label;
  ProfileAction action;
};

constexpr ProfileRow kRows[] = {
    {56, drawUserIcon, "Profile", ProfileAction::Profile},
    {92, drawGearIcon, "Settings", ProfileAction::Settings},
    {135, drawLogoutIcon, "Log Out", ProfileAction::LogOut},
};

}  // namespace

Rect profileMenuRect(int64_t right, int64_t y) {
  return Rect{right - kMenuWidth, y, kMenuWidth, kMenuHeight};
}

bool drawProfileDropdownMenu(Editor& ed, const Ui& ui, int64_t right, int64_t y) {
  const int64_t r = right;
  const Rect menu = profileMenuRect(r, y);
  fillRoundedRect(ui.dst, r - 211, y + 6, kMenuWidth, kMenuHeight, 12, Color{0, 0, 0, 170});
  fillRoundedRect(ui.dst, menu.X, menu.Y, menu.W, menu.H, 12, ColorHeaderBg);
  strokeRoundedRect(ui.dst, menu.X, menu.Y, menu.W, menu.H, 12, ColorBorderStrong);

  // Who is signed in.
  fillRoundedRect(ui.dst, r - 202, y + 13, 26, 26, 7, ColorAccentSoft);
  strokeRoundedRect(ui.dst, r - 202, y + 13, 26, 26, 7, ColorAccentBorder);
  drawUserIcon(ui.dst, r - 189, y + 26, ColorAccent);
  drawTextFittedMidY(ui, ed.State.AuthUser, {.size = 12, .bold = true, .maxWidth = 156}, r - 168,
                     y + 20, ColorText);
  ui.fm.DrawTextMidY(ui.dst, "Signed in", 10, false, r - 168, y + 34, ColorGreen);
  FillRectBlend(ui.dst, r - 204, y + 50, 194, 1, ColorBorderSubtle);

  ProfileAction pressed = ProfileAction::None;
  for (const ProfileRow& row : kRows) {
    const int64_t top = y + row.top, mid = top + 17;
    const Rect area{r - 208, top, 202, 34};
    const bool hover = isHover(ui.in, area);
    const bool danger = row.action == ProfileAction::LogOut;
    if (hover) {
      fillRoundedRect(ui.dst, area.X, area.Y, area.W, area.H, 7,
                      danger ? ColorDangerSoft : ColorHoverBg);
    }
    const Color c = danger ? ColorDanger : hover ? ColorText : ColorTextSoft;
    row.icon(ui.dst, r - 192, mid, c);
    ui.fm.DrawTextMidY(ui.dst, row.label, 12, danger, r - 174, mid, c);
    if (hover && ui.in.JustPressed) pressed = row.action;
  }
  FillRectBlend(ui.dst, r - 204, y + 130, 194, 1, ColorBorderSubtle);

  bool signedOut = false;
  if (pressed != ProfileAction::None) {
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

  if (ui.in.JustPressed && !isHover(ui.in, menu)) ed.profileMenuOpen = false;
  return signedOut;
}

}  // namespace pinmark
