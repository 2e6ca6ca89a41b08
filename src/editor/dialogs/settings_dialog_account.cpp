// The settings dialog's Account page: while signed in, who is signed in with "Sync Presets Now"
// and "Sign Out"; while signed out, the guest card with "Sign In / Register", which turns this
// dialog into the account dialog.
#include <cstdint>

#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/ops/cloud_sync.h"
#include "editor/ops/sign_in_ops.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

// The user name stays inside the card.
constexpr int64_t kUserNameWidth = 560 - 212 - 16;

void drawSignedIn(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  fillRoundedRect(ui.dst, mx + 164, my + 106, 396, 80, 10, ColorCardBg);
  strokeRoundedRect(ui.dst, mx + 164, my + 106, 396, 80, 10, ColorBorderMed);
  drawUserIcon(ui.dst, mx + 192, my + 146, ColorAccent);
  drawTextFittedMidY(ui, ed.State.AuthUser, {.size = 15, .bold = true, .maxWidth = kUserNameWidth},
                     mx + 212, my + 134, ColorText);
  ui.fm.DrawTextMidY(ui.dst, "Connected \u2022 Auto-sync active", 11, false, mx + 212, my + 156,
                     ColorGreen);

  if (drawPillButton(ui, Rect{mx + 164, my + 200, 140, 32}, "Sync Presets Now",
                     {.radius = 8, .active = true, .accent = ColorAccent})) {
    ui.in.JustPressed = false;
    startCloudDownload(ed);
  }
  if (drawPillButton(ui, Rect{mx + 314, my + 200, 100, 32}, "Sign Out",
                     {.radius = 8, .active = false, .accent = ColorDanger})) {
    ui.in.JustPressed = false;
    signOut(ed);
  }
}

// True when the account dialog took this one's place.
bool drawSignedOut(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  fillRoundedRect(ui.dst, mx + 164, my + 106, 396, 86, 10, ColorCardBg);
  strokeRoundedRect(ui.dst, mx + 164, my + 106, 396, 86, 10, ColorBorderSubtle);
  ui.fm.DrawTextMidY(ui.dst, "Guest Account", 14, true, mx + 180, my + 130, ColorTextSoft);
  constexpr int64_t kGuestTextWidth = 560 - 180 - 10;
  drawTextWithin(ui, "Sign in with Google to sync reticles across all devices.", 11, false,
                 mx + 180, my + 152, kGuestTextWidth, ColorTextDim);
  drawTextWithin(ui, "You can also publish your reticles to the Community.", 11, false, mx + 180,
                 my + 170, kGuestTextWidth, ColorTextDim);

  if (!drawPillButton(ui, Rect{mx + 164, my + 206, 150, 32}, "Sign In / Register",
                      {.radius = 8, .active = true, .accent = ColorAccent})) {
    return false;
  }
  ui.in.JustPressed = false;
  ed.closeModal();
  ed.openModal(modal::kLogin);  // on whichever tab it showed last
  ed.Input.FocusedID = "login_ident";
  return true;
}

}  // namespace

bool drawSettingsAccountPage(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  if (ed.State.AuthToken.empty()) return drawSignedOut(ed, ui, mx, my);
  drawSignedIn(ed, ui, mx, my);
  return false;
}

}  // namespace pinmark
