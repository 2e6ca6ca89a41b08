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
#include "editor/dialogs/share_dialog_layout.h"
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

int gameIndex(int idx) {
  return ((idx % kGameCount) + kGameCount) % kGameCount;
}

const GameEntry& gameAt(int idx) {
  return kGameCatalog[static_cast<size_t>(gameIndex(idx))];
}

// A label and its character counter ending at counterRight, both on the label's middle line.
void drawLabelWithCounter(const Ui& ui, Point label, Point counterRight, std::string_view text,
                          std::string_view what, std::string_view limit) {
  ui.fm.drawTextMidY(ui.dst, what, 12, false, label.x, label.y, ColorTextMuted);
  const std::string counter = std::to_string(countGraphemes(text)) + "/" + std::string(limit);
  const int64_t cw = ui.fm.measureStyled(counter, 10, false).w;
  ui.fm.drawTextMidY(ui.dst, counter, 10, false, counterRight.x - cw, counterRight.y, ColorTextDim);
}

// The card at the top: the live crosshair beside the title, the author and the tag badge.
void drawPreviewCard(Editor& ed, const Ui& ui, const ShareDialogLayout& l) {
  fillRoundedRect(ui.dst, l.card, 12, ColorCardBg);
  strokeRoundedRect(ui.dst, l.card, 12, ColorBorderMed);

  drawCrosshairPreviewBg(ui, l.thumbnail, 9);
  // A large crosshair stays inside its thumbnail.
  const Point centre = l.thumbnail.center();
  ed.renderer.drawCrosshair(ui.clipped(l.thumbnail).dst, ed.state.config, centre.x, centre.y, 1);

  const std::string_view badge = gameAt(ed.shareGameIdx).badge;
  const int64_t t = ui.fm.measureStyled(badge, 9, true).w;
  const Rect box{l.badgeTopRight.x - t - 14, l.badgeTopRight.y, t + 14, l.badgeH};
  fillRoundedRect(ui.dst, box, 5, ColorPurpleSoft);
  strokeRoundedRect(ui.dst, box, 5, ColorPurpleOutline);
  ui.fm.drawTextCentered(ui.dst, badge, 9, true, box.x, box.y, box.w, box.h, ColorPurple);

  // The title keeps clear of the badge, the author line of the card's edge.
  // The name starts as the active preset's, which may have come from the service.
  const std::string_view trimmed = trimUnicodeSpace(ed.shareName);
  const std::string title = trimmed.empty() ? std::string("Untitled Crosshair")
                                            : boundedServiceText(trimmed, kServiceLineBytes);
  drawTextFittedMidY(ui, title,
                     {.size = 14, .bold = true, .maxWidth = box.x - l.titleGap - l.title.x},
                     l.title.x, l.title.y, ColorText);
  const std::string author = ed.state.authUser.empty()
                                 ? std::string("by you")
                                 : "by " + boundedServiceText(ed.state.authUser, kServiceLineBytes);
  drawTextFittedMidY(ui, author, {.size = 11, .bold = false, .maxWidth = l.authorW}, l.author.x,
                     l.author.y, ColorTextDim);
}

// The description box: a click focuses it; its text wraps, and the lines shown follow the caret.
void drawDescriptionBox(Editor& ed, const Ui& ui, const ShareDialogLayout& l) {
  const Rect& box = l.descBox;
  const bool hover = isHover(ui.in, box);
  const bool focused =
      takeFocusOnPress(ui.in, "share_desc", box) || ui.in.focusedId == "share_desc";
  fillRoundedRect(ui.dst, box, 8, ColorInputBg);
  strokeRoundedRect(ui.dst, box, 8,
                    focused ? ColorAccent
                    : hover ? ColorBorderStrong
                            : ColorBorderMed);
  // The caret "|" stands inside the line rather than after it, so the last line shown stays
  // clear of the box's border with it.
  drawEditableWrapped(ui, "share_desc",
                      {.hit = box,
                       .x = l.descText.x,
                       .top = l.descText.y,
                       .width = l.descW,
                       .lineHeight = l.descLineH,
                       .shownLines = l.descLines},
                      ed.shareDesc);
  if (hover) ui.in.justPressed = false;
  if (!ed.shareDesc.empty()) return;
  const Point at = l.descPlaceholder;
  if (focused) {
    ui.fm.drawStyled(ui.dst, "|", 12, false, at.x, at.y, ColorText);
  } else {
    ui.fm.drawStyled(ui.dst, "Short note about your crosshair (e.g. great for 1-taps)...", 12,
                     false, at.x, at.y, ColorTextDim);
  }
}

}  // namespace

void drawShareDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH) {
  const ShareDialogLayout l = shareDialogLayout(winW, winH);
  drawPreviewCard(ed, ui, l);

  drawLabelWithCounter(ui, l.nameLabel, l.nameCounterRight, ed.shareName, "Crosshair Name", "50");
  drawTextInput(ui, "share_name", l.nameField, ed.shareName,
                {.placeholder = "e.g. Vexlo Cyan Precision"});

  drawLabelWithCounter(ui, l.descLabel, l.descCounterRight, ed.shareDesc, "Description (optional)",
                       "160");
  drawDescriptionBox(ed, ui, l);

  ui.fm.drawTextMidY(ui.dst, "Game Tag", 12, false, l.gameLabel.x, l.gameLabel.y, ColorTextMuted);
  const int active = gameIndex(ed.shareGameIdx);
  for (int k = 0; k < kGameCount; ++k) {
    if (drawPillButton(ui, l.games[static_cast<size_t>(k)], gameAt(k).label,
                       {.radius = 8, .active = k == active, .accent = ColorPurple})) {
      ui.in.justPressed = false;
      ed.shareGameIdx = k;
    }
  }

  if (!ed.modalError.empty()) {
    drawTextFittedMidY(ui, boundedServiceText(ed.modalError, kServiceLineBytes),
                       {.size = 11, .bold = false, .maxWidth = l.errorW}, l.error.x, l.error.y,
                       ColorDanger);
  }
  fillRectBlend(ui.dst, l.footerDivider, ColorBorderSubtle);

  if (drawPillButton(ui, l.cancel, "Cancel",
                     {.radius = 9, .active = false, .accent = ColorTextMuted})) {
    ui.in.justPressed = false;
    ed.closeModal();
    return;
  }
  if (drawGradientButton(ui, l.publish, 9, ed.modalBusy ? "Publishing..." : "Publish to Community",
                         12)) {
    ui.in.justPressed = false;
    submitShare(ed);
  }
}

}  // namespace pinmark
