// The frame every dialog sits in: the darkened backdrop fading in, the panel centred in the
// window with its shadow, the title row with its icon, the close button, and closing by a
// press outside the panel. The dialog's own content is drawn by its file (dialog_parts.h).
#include <cstdint>
#include <string_view>

#include "base/checked_math.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/service_text.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/frame_parts.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

using IconFn = void (*)(const RgbaView&, int64_t, int64_t, Color);
using ContentFn = void (*)(Editor&, const Ui&, int64_t, int64_t);

// One dialog's frame. A dialog without content (not built yet) shows the frame alone.
struct DialogFrame {
  std::string_view name;
  int64_t w, h;
  uint8_t shadowAlpha;
  Color outline;
  IconFn icon;
  int64_t iconX;
  std::string_view title;  // empty: the dialog's title is drawn from its state (detail)
  int64_t titleX;
  int64_t dividerY;
  bool brightClose;  // the close "x" is ColorText when hovered, else ColorTextDim
  ContentFn content;
};

constexpr int64_t kLoginRegisterHeight = 492;  // the account dialog on its create-account tab
constexpr int64_t kDetailTitleWidth = 370;

const DialogFrame kDialogs[] = {
    {modal::kLogin, 410, 430, 140, ColorBorderMed, drawUserIcon, 28, "Pinmark Account", 44, 52,
     true, drawLoginDialog},
    {modal::kShare, 464, 442, 150, ColorBorderStrong, drawShareIcon, 28, "Share Crosshair", 44, 52,
     true, drawShareDialog},
    {modal::kSettings, 580, 360, 160, ColorBorderStrong, drawGearIcon, 26, "Settings", 42, 50,
     false, drawSettingsDialog},
    {modal::kRename, 396, 222, 150, ColorBorderStrong, drawPencilIcon, 28, "Rename Crosshair", 44,
     52, false, drawRenameDialog},
    {modal::kDetail, 460, 390, 155, ColorBorderStrong, drawCrosshairIcon, 26, "", 42, 52, false,
     drawDetailDialog},
    {modal::kProfile, 400, 290, 140, ColorBorderStrong, drawUserIcon, 26, "Profile", 42, 52, false,
     drawProfileDialog},
    {modal::kGameCode, 600, 460, 150, ColorBorderStrong, drawCrosshairIcon, 26, "Copy as Game Code",
     42, 52, false, drawGameCodeDialog},
};

const DialogFrame* findDialog(std::string_view name) {
  for (const DialogFrame& d : kDialogs) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

int64_t dialogHeight(const Editor& ed, const DialogFrame& d) {
  if (d.name == modal::kLogin && ed.authTab == 1) return kLoginRegisterHeight;
  return d.h;
}

void drawTitle(Editor& ed, const Ui& ui, const DialogFrame& d, int64_t mx, int64_t my) {
  const int64_t x = mx + d.titleX, midY = my + 26;
  if (!d.title.empty()) {
    ui.fm.DrawTextMidY(ui.dst, d.title, 15, true, x, midY, ColorText);
  } else if (ed.detailItem) {
    drawTextFittedMidY(ui, boundedServiceText(ed.detailItem->Name, kServiceLineBytes),
                       {.size = 15, .bold = true, .maxWidth = kDetailTitleWidth}, x, midY,
                       ColorText);
  }
}

// The close button; true when it was pressed (the dialog is then closed).
bool drawCloseButton(Editor& ed, const Ui& ui, const DialogFrame& d, int64_t mx, int64_t my,
                     int64_t dw) {
  const Rect box{mx + dw - 38, my + 12, 28, 28};
  const bool hover = isHover(ui.in, box);
  if (hover) fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 7, ColorHoverBg);
  const Color x = d.brightClose ? (hover ? ColorText : ColorTextDim) : ColorTextMuted;
  ui.fm.DrawTextCentered(ui.dst, "x", 13, false, box.X, box.Y, box.W, box.H, x);
  if (!(hover && ui.in.JustPressed)) return false;
  ui.in.JustPressed = false;
  ed.closeModal();
  return true;
}

}  // namespace

void drawModal(Editor& ed, const Ui& ui, int64_t w, int64_t h) {
  const int64_t a = TruncToInt64(175 * ed.pageAnim.ModalAlpha);
  if (a > 0)
    FillRectBlend(ui.dst, 0, 0, w, h, Color{0, 0, 0, static_cast<uint8_t>(ClampInt(a, 0, 255))});

  const DialogFrame* d = findDialog(ed.activeModal);
  if (!d) {
    // A name without a dialog shows the backdrop alone; a press on it closes it like any press
    // outside a dialog.
    if (ui.in.JustPressed) ed.closeModal();
    return;
  }

  const int64_t dw = d->w, dh = dialogHeight(ed, *d);
  const int64_t mx = (w - dw) / 2, my = (h - dh) / 2;
  fillRoundedRect(ui.dst, mx + 2, my + 8, dw, dh, 16, Color{0, 0, 0, d->shadowAlpha});
  fillRoundedRect(ui.dst, mx, my, dw, dh, 16, ColorCapsuleBg);
  strokeRoundedRect(ui.dst, mx, my, dw, dh, 16, d->outline);

  d->icon(ui.dst, mx + d->iconX, my + 26, ColorAccent);
  drawTitle(ed, ui, *d, mx, my);
  FillRectBlend(ui.dst, mx + 1, my + d->dividerY, dw - 2, 1, ColorBorderSubtle);

  if (drawCloseButton(ed, ui, *d, mx, my, dw)) return;
  if (d->content) d->content(ed, ui, mx, my);
  if (ed.activeModal.empty()) return;

  if (ui.in.JustPressed && !isHover(ui.in, mx, my, dw, dh)) ed.closeModal();
}

}  // namespace pinmark
