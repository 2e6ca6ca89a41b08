// The account dialog's content: the "Sign In" and "Create Account" tabs, their labelled fields,
// the error line, the main button, the OR separator and the "Continue with Google" button,
// which shows the waiting label while a Google sign-in runs and cancels it when pressed then.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/login_dialog_layout.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/ops/sign_in_ops.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_fit.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

constexpr Color kGoogleFill{22, 27, 38, 255};
constexpr Color kGoogleFillLit{30, 37, 52, 255};

// One tab of the dialog; a press on it switches to it.
void drawTab(Editor& ed, const Ui& ui, const Rect& box, std::string_view label, int tab) {
  const bool active = ed.authTab == tab;
  const bool hover = isHover(ui.in, box);
  if (active) {
    fillRectBlend(ui.dst, LoginDialogLayout::tabUnderline(box), ColorAccent);
    ui.fm.drawTextCentered(ui.dst, label, 13, true, box.x, box.y, box.w, box.h, ColorAccent);
  } else {
    ui.fm.drawTextCentered(ui.dst, label, 13, false, box.x, box.y, box.w, box.h,
                           hover ? ColorTextSoft : ColorTextDim);
  }
  if (!(hover && ui.in.justPressed)) return;
  ui.in.justPressed = false;
  ed.authTab = tab;
  ed.modalError.clear();
  ed.input.focusedId = "login_ident";
  if (!active) ed.stillAnimating = true;  // the panel changes height: draw it again
}

// A label and its text field below it; a masked value shows one star per character.
void drawField(const Ui& ui, const LoginDialogLayout::Field& f, std::string_view label,
               std::string_view id, std::string_view value, std::string_view placeholder,
               bool masked) {
  ui.fm.drawTextMidY(ui.dst, label, 12, false, f.label.x, f.label.y, ColorTextMuted);
  drawTextInput(ui, id, f.box, value, {.placeholder = placeholder, .masked = masked});
}

// The error line: centred in the panel under the fields; a longer text wraps onto at most two
// more lines below it, which still end above the main button.
void drawErrorLine(const Ui& ui, std::string_view text, const LoginDialogLayout& l) {
  const std::vector<std::string> lines =
      wrapTextLines(ui.fm, text, 11, l.errorW, LoginDialogLayout::kErrorLines);
  const Rect& p = l.frame.panel;
  int64_t y = l.errorY;
  for (const std::string& line : lines) {
    const int64_t w = ui.fm.measureStyled(line, 11, false).w;
    ui.fm.drawTextMidY(ui.dst, line, 11, false, p.x + (p.w - w) / 2, y, ColorDanger);
    y += LoginDialogLayout::kErrorPitch;
  }
}

void drawSeparator(const Ui& ui, const LoginDialogLayout& l) {
  fillRectBlend(ui.dst, l.separatorLeft, ColorBorderSubtle);
  fillRectBlend(ui.dst, l.separatorRight, ColorBorderSubtle);
  const Rect& o = l.orLabel;
  ui.fm.drawTextCentered(ui.dst, "OR", 10, true, o.x, o.y, o.w, o.h, ColorTextDim);
}

// The Google button; true when pressed. Its logo and label are centred together.
bool drawGoogleButton(Editor& ed, const Ui& ui, const Rect& box) {
  const bool hover = isHover(ui.in, box);
  const bool lit = hover || ed.googleWait;
  fillRoundedRect(ui.dst, box, 9, lit ? kGoogleFillLit : kGoogleFill);
  strokeRoundedRect(ui.dst, box, 9, lit ? ColorAccentBorder : ColorBorderStrong);
  if (ed.googleWait) {
    ui.fm.drawTextCentered(ui.dst, "Waiting for Google in browser... (Click to cancel)", 11, true,
                           box.x, box.y, box.w, box.h, ColorAccent);
  } else {
    constexpr std::string_view kLabel = "Continue with Google";
    constexpr int64_t kLogoRoom = 18;  // from the logo's centre to the label
    const int64_t t = ui.fm.measureStyled(kLabel, 13, true).w;
    const int64_t logoX = box.x + 10 + (box.w - 12 - kLogoRoom - t) / 2;
    const int64_t midY = box.center().y;
    drawGoogleLogo(ui.dst, logoX, midY);
    ui.fm.drawTextMidY(ui.dst, kLabel, 13, true, logoX + kLogoRoom, midY, ColorText);
  }
  return hover && ui.in.justPressed;
}

}  // namespace

void drawLoginDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH) {
  // The frame sized the panel for this tab; a tab switched by this frame's press shows next.
  const bool reg = ed.authTab == 1;
  const LoginDialogLayout l =
      loginDialogLayout(winW, winH, reg, ui.fm.measureStyled("OR", 10, true).w);

  fillRectBlend(ui.dst, l.tabLine, ColorBorderSubtle);
  drawTab(ed, ui, l.tabs[0], "Sign In", 0);
  drawTab(ed, ui, l.tabs[1], "Create Account", 1);

  if (reg) {
    drawField(ui, l.ident, "Username", "login_ident", ed.loginIdent, "gamer1", false);
    drawField(ui, l.email, "Email", "login_email", ed.loginEmail, "gamer1@example.com", false);
    drawField(ui, l.password, "Password", "login_pass", ed.loginPass, "min. 6 characters", true);
  } else {
    drawField(ui, l.ident, "Username or Email", "login_ident", ed.loginIdent,
              "gamer1 or gamer1@example.com", false);
    drawField(ui, l.password, "Password", "login_pass", ed.loginPass, "........", true);
  }

  if (!ed.modalError.empty()) drawErrorLine(ui, ed.modalError, l);

  const std::string_view mainLabel = ed.modalBusy ? "Please wait..."
                                     : reg        ? "Create Account"
                                                  : "Sign In";
  if (drawGradientButton(ui, l.mainButton, 9, mainLabel, 13)) {
    ui.in.justPressed = false;
    if (reg) {
      submitRegister(ed);
    } else {
      submitLogin(ed);
    }
  }

  drawSeparator(ui, l);

  if (drawGoogleButton(ed, ui, l.google)) {
    ui.in.justPressed = false;
    if (ed.googleWait) {
      cancelGoogleAuth(ed);
    } else {
      startGoogleAuth(ed);
    }
  }
}

}  // namespace pinmark
