// The account dialog's content: the "Sign In" and "Create Account" tabs, their labelled fields,
// the error line, the main button, the OR separator and the "Continue with Google" button,
// which shows the waiting label while a Google sign-in runs and cancels it when pressed then.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "editor/dialogs/dialog_parts.h"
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

constexpr int64_t kLoginDialogW = 410;
constexpr int64_t kFieldX = 24, kFieldW = 362, kFieldH = 36;
constexpr int64_t kErrorLines = 3;
// The error line may reach a little past the fields.
constexpr int64_t kErrorW = kLoginDialogW - 32;

constexpr Color kGoogleFill{22, 27, 38, 255};
constexpr Color kGoogleFillLit{30, 37, 52, 255};

// One tab of the dialog; a press on it switches to it.
void drawTab(Editor& ed, const Ui& ui, const Rect& box, std::string_view label, int tab) {
  const bool active = ed.authTab == tab;
  const bool hover = isHover(ui.in, box);
  if (active) {
    FillRectBlend(ui.dst, box.X, box.Y + 32, box.W, 2, ColorAccent);
    ui.fm.DrawTextCentered(ui.dst, label, 13, true, box.X, box.Y, box.W, box.H, ColorAccent);
  } else {
    ui.fm.DrawTextCentered(ui.dst, label, 13, false, box.X, box.Y, box.W, box.H,
                           hover ? ColorTextSoft : ColorTextDim);
  }
  if (!(hover && ui.in.JustPressed)) return;
  ui.in.JustPressed = false;
  ed.authTab = tab;
  ed.modalErr.clear();
  ed.Input.FocusedID = "login_ident";
  if (!active) ed.stillAnimating = true;  // the panel changes height: draw it again
}

// A label and its text field below it; a masked value shows one star per character.
void drawField(const Ui& ui, int64_t mx, int64_t my, int64_t labelY, std::string_view label,
               std::string_view id, int64_t fieldY, std::string_view value,
               std::string_view placeholder, bool masked) {
  ui.fm.DrawTextMidY(ui.dst, label, 12, false, mx + kFieldX, my + labelY, ColorTextMuted);
  drawTextInput(ui, id, Rect{mx + kFieldX, my + fieldY, kFieldW, kFieldH}, value,
                {.placeholder = placeholder, .masked = masked});
}

// The error line: centred under the fields, its first line centred on centerY; a longer text
// wraps onto at most two more lines below it, which still end above the main button.
void drawErrorLine(const Ui& ui, std::string_view text, int64_t mx, int64_t centerY) {
  const std::vector<std::string> lines = wrapTextLines(ui.fm, text, 11, kErrorW, kErrorLines);
  constexpr int64_t kLineH = 14;
  int64_t y = centerY;
  for (const std::string& line : lines) {
    const int64_t w = ui.fm.MeasureStyled(line, 11, false).w;
    ui.fm.DrawTextMidY(ui.dst, line, 11, false, mx + (kLoginDialogW - w) / 2, y, ColorDanger);
    y += kLineH;
  }
}

void drawSeparator(const Ui& ui, int64_t mx, int64_t my, int64_t mh) {
  const int64_t d = ui.fm.MeasureStyled("OR", 10, true).w;
  FillRectBlend(ui.dst, mx + 24, my + mh - 76, 169 - d / 2, 1, ColorBorderSubtle);
  FillRectBlend(ui.dst, mx + 217 + d / 2, my + mh - 76, 169 - d / 2, 1, ColorBorderSubtle);
  ui.fm.DrawTextCentered(ui.dst, "OR", 10, true, mx, my + mh - 84, kLoginDialogW, 16, ColorTextDim);
}

// The Google button; true when pressed.
bool drawGoogleButton(Editor& ed, const Ui& ui, int64_t mx, int64_t my, int64_t mh) {
  const Rect box{mx + 24, my + mh - 62, kFieldW, 42};
  const bool hover = isHover(ui.in, box);
  const bool lit = hover || ed.googleWait;
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 9, lit ? kGoogleFillLit : kGoogleFill);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 9,
                    lit ? ColorAccentBorder : ColorBorderStrong);
  if (ed.googleWait) {
    ui.fm.DrawTextCentered(ui.dst, "Waiting for Google in browser... (Click to cancel)", 11, true,
                           box.X, box.Y, box.W, box.H, ColorAccent);
  } else {
    constexpr std::string_view kLabel = "Continue with Google";
    const int64_t t = ui.fm.MeasureStyled(kLabel, 13, true).w;
    const int64_t g = (332 - t) / 2;
    drawGoogleLogo(ui.dst, mx + g + 34, my + mh - 41);
    ui.fm.DrawTextMidY(ui.dst, kLabel, 13, true, mx + g + 52, my + mh - 41, ColorText);
  }
  return hover && ui.in.JustPressed;
}

}  // namespace

void drawLoginDialog(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  // The frame sized the panel for this tab; a tab switched by this frame's press shows next.
  const bool reg = ed.authTab == 1;
  const int64_t mh = reg ? 492 : 430;

  FillRectBlend(ui.dst, mx + 24, my + 95, kFieldW, 1, ColorBorderSubtle);
  drawTab(ed, ui, Rect{mx + 24, my + 62, 181, 34}, "Sign In", 0);
  drawTab(ed, ui, Rect{mx + 205, my + 62, 181, 34}, "Create Account", 1);

  if (reg) {
    drawField(ui, mx, my, 120, "Username", "login_ident", 132, ed.loginIdent, "gamer1", false);
    drawField(ui, mx, my, 184, "Email", "login_email", 196, ed.loginEmail, "gamer1@example.com",
              false);
    drawField(ui, mx, my, 248, "Password", "login_pass", 260, ed.loginPass, "min. 6 characters",
              true);
  } else {
    drawField(ui, mx, my, 120, "Username or Email", "login_ident", 132, ed.loginIdent,
              "gamer1 or gamer1@example.com", false);
    drawField(ui, mx, my, 188, "Password", "login_pass", 200, ed.loginPass, "........", true);
  }

  if (!ed.modalErr.empty()) drawErrorLine(ui, ed.modalErr, mx, my + (reg ? 302 : 244) + 4);

  const std::string_view mainLabel = ed.modalBusy ? "Please wait..."
                                     : reg        ? "Create Account"
                                                  : "Sign In";
  if (drawGradientButton(ui, Rect{mx + 24, my + mh - 134, kFieldW, 42}, 9, mainLabel, 13)) {
    ui.in.JustPressed = false;
    if (reg) {
      submitRegister(ed);
    } else {
      submitLogin(ed);
    }
  }

  drawSeparator(ui, mx, my, mh);

  if (drawGoogleButton(ed, ui, mx, my, mh)) {
    ui.in.JustPressed = false;
    if (ed.googleWait) {
      cancelGoogleAuth(ed);
    } else {
      startGoogleAuth(ed);
    }
  }
}

}  // namespace pinmark
