// The frame every dialog sits in: the darkened backdrop fading in, the panel centred in the
// window with its shadow, the title row with its icon, the close button, and closing by a
// press outside the panel. The dialog's own content is drawn by its file (dialog_parts.h).
#include <cstdint>
#include <string_view>

#include "base/checked_math.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/modal_frame_layout.h"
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

// One dialog's frame: its place (modal_frame_layout.h) and its look.
struct DialogFrame {
  std::string_view name;
  const DialogFrameShape* shape;
  uint8_t shadowAlpha;
  Color outline;
  IconFn icon;
  std::string_view title;  // empty: the dialog's title is drawn from its state (detail)
  bool brightClose;        // the close "x" is ColorText when hovered, else ColorTextDim
  ContentFn content;
};

const DialogFrame kDialogs[] = {
    {modal::kLogin, &kLoginFrame, 140, ColorBorderMed, drawUserIcon, "Pinmark Account", true,
     drawLoginDialog},
    {modal::kShare, &kShareFrame, 150, ColorBorderStrong, drawShareIcon, "Share Crosshair", true,
     drawShareDialog},
    {modal::kSettings, &kSettingsFrame, 160, ColorBorderStrong, drawGearIcon, "Settings", false,
     drawSettingsDialog},
    {modal::kRename, &kRenameFrame, 150, ColorBorderStrong, drawPencilIcon, "Rename Crosshair",
     false, drawRenameDialog},
    {modal::kDetail, &kDetailFrame, 155, ColorBorderStrong, drawCrosshairIcon, "", false,
     drawDetailDialog},
    {modal::kProfile, &kProfileFrame, 140, ColorBorderStrong, drawUserIcon, "Profile", false,
     drawProfileDialog},
    {modal::kGameCode, &kGameCodeFrame, 150, ColorBorderStrong, drawCrosshairIcon,
     "Copy as Game Code", false, drawGameCodeDialog},
};

const DialogFrame* findDialog(std::string_view name) {
  for (const DialogFrame& d : kDialogs) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

const DialogFrameShape& frameShape(const Editor& ed, const DialogFrame& d) {
  if (d.name == modal::kLogin && ed.authTab == 1) return kLoginCreateFrame;
  return *d.shape;
}

void drawTitle(Editor& ed, const Ui& ui, const DialogFrame& d, const ModalFrameLayout& l) {
  if (!d.title.empty()) {
    ui.fm.drawTextMidY(ui.dst, d.title, 15, true, l.title.x, l.title.y, ColorText);
  } else if (ed.detailItem) {
    drawTextFittedMidY(ui, boundedServiceText(ed.detailItem->name, kServiceLineBytes),
                       {.size = 15, .bold = true, .maxWidth = l.titleW}, l.title.x, l.title.y,
                       ColorText);
  }
}

// The close button; true when it was pressed (the dialog is then closed).
bool drawCloseButton(Editor& ed, const Ui& ui, const DialogFrame& d, const Rect& box) {
  const bool hover = isHover(ui.in, box);
  if (hover) fillRoundedRect(ui.dst, box, 7, ColorHoverBg);
  const Color x = d.brightClose ? (hover ? ColorText : ColorTextDim) : ColorTextMuted;
  ui.fm.drawTextCentered(ui.dst, "x", 13, false, box.x, box.y, box.w, box.h, x);
  if (!(hover && ui.in.justPressed)) return false;
  ui.in.justPressed = false;
  ed.closeModal();
  return true;
}

}  // namespace

void drawModal(Editor& ed, const Ui& ui, int64_t w, int64_t h) {
  const int64_t a = truncToInt64(175 * ed.pageAnim.modalAlpha);
  if (a > 0)
    fillRectBlend(ui.dst, 0, 0, w, h, Color{0, 0, 0, static_cast<uint8_t>(clampInt(a, 0, 255))});

  const DialogFrame* d = findDialog(ed.activeModal);
  if (!d) {
    // A name without a dialog shows the backdrop alone; a press on it closes it like any press
    // outside a dialog.
    if (ui.in.justPressed) ed.closeModal();
    return;
  }

  const ModalFrameLayout l = modalFrameLayout(frameShape(ed, *d), w, h);
  const Rect& p = l.panel;
  fillRoundedRect(ui.dst, l.shadow, 16, Color{0, 0, 0, d->shadowAlpha});
  fillRoundedRect(ui.dst, p, 16, ColorCapsuleBg);
  strokeRoundedRect(ui.dst, p, 16, d->outline);

  d->icon(ui.dst, l.icon.x, l.icon.y, ColorAccent);
  drawTitle(ed, ui, *d, l);
  fillRectBlend(ui.dst, l.titleDivider, ColorBorderSubtle);

  if (drawCloseButton(ed, ui, *d, l.close)) return;
  d->content(ed, ui, w, h);
  if (ed.activeModal.empty()) return;

  if (ui.in.justPressed && !isHover(ui.in, p)) ed.closeModal();
}

}  // namespace pinmark
