// The share dialog's content: a card previewing the live crosshair with its future title,
// author and game tag, the name field and the description box with their character counters, the
// four game buttons, the error line, and the Cancel and "Publish to Community" buttons.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/catalog.h"
#include "base/grapheme.h"
#include "base/text.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/service_text.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/ops/share_ops.h"
#include "render/crosshair_renderer.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_field.h"
#include "ui/text_fit.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

constexpr int kGameCount = static_cast<int>(kGameCatalog.size());
constexpr int64_t kRight = 440;  // the right edge of the dialog's content

int gameIndex(int idx) {
  return ((idx % kGameCount) + kGameCount) % kGameCount;
}

const GameEntry& gameAt(int idx) {
  return kGameCatalog[static_cast<size_t>(gameIndex(idx))];
}

// A label at x 24 and its character counter ending at the content's right edge, both centred on y.
void drawLabelWithCounter(const Ui& ui, int64_t mx, int64_t my, int64_t y, std::string_view label,
                          std::string_view text, std::string_view limit) {
  ui.fm.DrawTextMidY(ui.dst, label, 12, false, mx + 24, my + y, ColorTextMuted);
  const std::string counter = std::to_string(CountGraphemes(text)) + "/" + std::string(limit);
  const int64_t cw = ui.fm.MeasureStyled(counter, 10, false).w;
  ui.fm.DrawTextMidY(ui.dst, counter, 10, false, mx + kRight - cw, my + y, ColorTextDim);
}

// The card at the top: the live crosshair beside the title, the author and the tag badge.
void drawPreviewCard(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  fillRoundedRect(ui.dst, mx + 24, my + 66, 416, 76, 12, ColorCardBg);
  strokeRoundedRect(ui.dst, mx + 24, my + 66, 416, 76, 12, ColorBorderMed);

  const Rect preview{mx + 32, my + 74, 60, 60};
  drawCrosshairPreviewBg(ui, preview, 9);
  // A large crosshair stays inside its thumbnail.
  ed.Renderer.DrawCrosshair(ui.clipped(preview).dst, ed.State.Config, mx + 62, my + 104, 1);

  const std::string_view badge = gameAt(ed.shareGameIdx).badge;
  const int64_t t = ui.fm.MeasureStyled(badge, 9, true).w;
  const Rect box{mx + 414 - t, my + 78, t + 14, 18};
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 5, ColorPurpleSoft);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 5, ColorPurpleOutline);
  ui.fm.DrawTextCentered(ui.dst, badge, 9, true, box.X, box.Y, box.W, box.H, ColorPurple);

  // The title keeps clear of the badge, the author line of the card's edge.
  // The name starts as the active preset's, which may have come from the service.
  const std::string_view trimmed = TrimUnicodeSpace(ed.shareName);
  const std::string title = trimmed.empty() ? std::string("Untitled Crosshair")
                                            : boundedServiceText(trimmed, kServiceLineBytes);
  drawTextFittedMidY(ui, title, {.size = 14, .bold = true, .maxWidth = box.X - 8 - (mx + 106)},
                     mx + 106, my + 92, ColorText);
  const std::string author = ed.State.AuthUser.empty()
                                 ? std::string("by you")
                                 : "by " + boundedServiceText(ed.State.AuthUser, kServiceLineBytes);
  drawTextFittedMidY(ui, author, {.size = 11, .bold = false, .maxWidth = kRight - 12 - 106},
                     mx + 106, my + 114, ColorTextDim);
}

// The description box: a click focuses it; its text wraps, and the three lines shown follow the
// caret.
void drawDescriptionBox(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  const Rect box{mx + 24, my + 242, 416, 66};
  const bool hover = isHover(ui.in, box);
  const bool focused =
      takeFocusOnPress(ui.in, "share_desc", box) || ui.in.FocusedID == "share_desc";
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 8, ColorInputBg);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 8,
                    focused ? ColorAccent
                    : hover ? ColorBorderStrong
                            : ColorBorderMed);
  // Lines of 17 pixels from 251: the third ends at 302, clear of the box's border at 308 (the
  // caret "|" included, which stands inside the line rather than after it).
  drawEditableWrapped(
      ui, "share_desc",
      {.hit = box, .x = mx + 34, .top = my + 251, .width = 396, .lineHeight = 17, .shownLines = 3},
      ed.shareDesc);
  if (hover) ui.in.JustPressed = false;
  if (!ed.shareDesc.empty()) return;
  if (focused) {
    ui.fm.drawStyled(ui.dst, "|", 12, false, mx + 34, my + 252, ColorText);
  } else {
    ui.fm.drawStyled(ui.dst, "Short note about your crosshair (e.g. great for 1-taps)...", 12,
                     false, mx + 34, my + 252, ColorTextDim);
  }
}

}  // namespace

void drawShareDialog(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  drawPreviewCard(ed, ui, mx, my);

  drawLabelWithCounter(ui, mx, my, 164, "Crosshair Name", ed.shareName, "50");
  drawTextInput(ui, "share_name", Rect{mx + 24, my + 176, 416, 36}, ed.shareName,
                {.placeholder = "e.g. Vexlo Cyan Precision"});

  drawLabelWithCounter(ui, mx, my, 230, "Description (optional)", ed.shareDesc, "160");
  drawDescriptionBox(ed, ui, mx, my);

  ui.fm.DrawTextMidY(ui.dst, "Game Tag", 12, false, mx + 24, my + 330, ColorTextMuted);
  const int active = gameIndex(ed.shareGameIdx);
  for (int k = 0; k < kGameCount; ++k) {
    if (drawPillButton(ui, Rect{mx + 24 + 106 * k, my + 342, 98, 32}, gameAt(k).label,
                       {.radius = 8, .active = k == active, .accent = ColorPurple})) {
      ui.in.JustPressed = false;
      ed.shareGameIdx = k;
    }
  }

  if (!ed.modalErr.empty()) {
    drawTextFittedMidY(ui, boundedServiceText(ed.modalErr, kServiceLineBytes),
                       {.size = 11, .bold = false, .maxWidth = 416}, mx + 24, my + 382,
                       ColorDanger);
  }
  FillRectBlend(ui.dst, mx + 1, my + 378, 462, 1, ColorBorderSubtle);

  if (drawPillButton(ui, Rect{mx + 24, my + 393, 104, 36}, "Cancel",
                     {.radius = 9, .active = false, .accent = ColorTextMuted})) {
    ui.in.JustPressed = false;
    ed.closeModal();
    return;
  }
  if (drawGradientButton(ui, Rect{mx + 256, my + 393, 184, 36}, 9,
                         ed.modalBusy ? "Publishing..." : "Publish to Community", 12)) {
    ui.in.JustPressed = false;
    submitShare(ed);
  }
}

}  // namespace pinmark
