// The settings dialog's Account page: while signed in, who is signed in with "Sync Presets Now"
// and "Sign Out"; while signed out, the guest card with "Sign In / Register", which turns this
// dialog into the account dialog.
#include <cstdint>
#include <string_view>

#include "editor/dialogs/settings_dialog_account_layout.h"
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

void drawSignedIn(Editor& ed, const Ui& ui, const AccountPageLayout& l) {
  fillRoundedRect(ui.dst, l.userCard, 10, ColorCardBg);
  strokeRoundedRect(ui.dst, l.userCard, 10, ColorBorderMed);
  drawUserIcon(ui.dst, l.userIcon.x, l.userIcon.y, ColorAccent);
  drawTextFittedMidY(ui, ed.state.authUser, {.size = 15, .bold = true, .maxWidth = l.userNameW},
                     l.userName.x, l.userName.y, ColorText);
  ui.fm.drawTextMidY(ui.dst, "Connected \u2022 Auto-sync active", 11, false, l.userStatus.x,
                     l.userStatus.y, ColorGreen);

  if (drawPillButton(ui, l.sync, "Sync Presets Now",
                     {.radius = 8, .active = true, .accent = ColorAccent})) {
    ui.in.justPressed = false;
    startCloudDownload(ed);
  }
  if (drawPillButton(ui, l.signOut, "Sign Out",
                     {.radius = 8, .active = false, .accent = ColorDanger})) {
    ui.in.justPressed = false;
    signOut(ed);
  }
}

// True when the account dialog took this one's place.
bool drawSignedOut(Editor& ed, const Ui& ui, const AccountPageLayout& l) {
  fillRoundedRect(ui.dst, l.guestCard, 10, ColorCardBg);
  strokeRoundedRect(ui.dst, l.guestCard, 10, ColorBorderSubtle);
  ui.fm.drawTextMidY(ui.dst, "Guest Account", 14, true, l.guestTitle.x, l.guestTitle.y,
                     ColorTextSoft);
  const auto guestLine = [&](size_t k, std::string_view text) {
    drawTextWithin(ui, text, 11, false, l.guestLines[k].x, l.guestLines[k].y, l.guestLineW,
                   ColorTextDim);
  };
  guestLine(0, "Sign in with Google to sync reticles across all devices.");
  guestLine(1, "You can also publish your reticles to the Community.");

  if (!drawPillButton(ui, l.signIn, "Sign In / Register",
                      {.radius = 8, .active = true, .accent = ColorAccent})) {
    return false;
  }
  ui.in.justPressed = false;
  ed.closeModal();
  ed.openModal(modal::kLogin);  // on whichever tab it showed last
  ed.input.focusedId = "login_ident";
  return true;
}

}  // namespace

bool drawSettingsAccountPage(Editor& ed, const Ui& ui, const Rect& page) {
  const AccountPageLayout l = accountPageLayout(page);
  if (ed.state.authToken.empty()) return drawSignedOut(ed, ui, l);
  drawSignedIn(ed, ui, l);
  return false;
}

}  // namespace pinmark
