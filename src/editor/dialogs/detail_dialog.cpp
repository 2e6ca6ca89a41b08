// The crosshair detail dialog's content: a large preview of a community crosshair with its game
// tag, author, share code and counts, its description, and the like and import buttons. Every
// text comes from the service, so each is bounded and kept inside the dialog.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/catalog.h"
#include "base/text.h"
#include "editor/dialogs/detail_dialog_layout.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/service_text.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/ops/community_ops.h"
#include "render/crosshair_renderer.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_fit.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

void drawGameBadge(const Ui& ui, std::string_view gameTag, const DetailDialogLayout& l) {
  const std::string tag = gameBadge(boundedServiceText(gameTag, kServiceLineBytes));
  // An overlong tag is shortened so that the badge ends inside the dialog.
  const std::string shown = truncateText(ui.fm, tag, 10, true, l.infoW - 16);
  const int64_t t = ui.fm.measureStyled(shown, 10, true).w;
  const Rect box{l.badge.x, l.badge.y, t + 16, l.badgeH};
  fillRoundedRect(ui.dst, box, 6, ColorPurpleSoft);
  strokeRoundedRect(ui.dst, box, 6, ColorPurpleOutline);
  ui.fm.drawTextCentered(ui.dst, shown, 10, true, box.x, box.y, box.w, box.h, ColorPurple);
}

void drawDescriptionCard(const Ui& ui, std::string_view description, const DetailDialogLayout& l) {
  const Rect& card = l.descCard;
  fillRoundedRect(ui.dst, card, 10, ColorCardBg);
  strokeRoundedRect(ui.dst, card, 10, ColorBorderSubtle);
  ui.fm.drawTextMidY(ui.dst, "DESCRIPTION", 10, true, l.descHeading.x, l.descHeading.y,
                     ColorTextDim);

  const std::string text =
      boundedServiceText(trimUnicodeSpace(description), kServiceParagraphBytes);
  const std::string_view trimmed = trimUnicodeSpace(text);
  if (trimmed.empty()) {
    ui.fm.drawTextMidY(ui.dst, "No description provided.", 12, false, l.descEmpty.x, l.descEmpty.y,
                       ColorNoDescription);
    return;
  }
  // A single word wider than the card is cut at the card's edge.
  const Ui inside = ui.clipped(card.inset(1));
  const std::vector<std::string> lines = wrapTextLines(ui.fm, trimmed, 12, l.descW, l.descLines);
  const TextDirection direction = paragraphDirection(trimmed);  // every line runs as the text
  for (size_t k = 0; k < lines.size(); ++k) {
    ui.fm.drawTextMidY(inside.dst, lines[k], 12, false, l.descText.x,
                       l.descText.y + l.descLineH * static_cast<int64_t>(k), ColorTextSoft,
                       direction);
  }
}

}  // namespace

void drawDetailDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH) {
  if (!ed.detailItem) return;
  const CommunityCrosshair& item = *ed.detailItem;
  const DetailDialogLayout l = detailDialogLayout(winW, winH);

  drawCrosshairPreviewBg(ui, l.preview, 12);
  // A large crosshair stays inside its preview.
  const Point centre = l.preview.center();
  ed.renderer.drawCrosshair(ui.clipped(l.preview).dst, item.parsedConfig, centre.x, centre.y, 1.5);

  if (!item.gameTag.empty()) drawGameBadge(ui, item.gameTag, l);
  drawTextFittedMidY(ui, "Author: " + boundedServiceText(item.author, kServiceLineBytes),
                     {.size = 12, .bold = false, .maxWidth = l.infoW}, l.author.x, l.author.y,
                     ColorTextSoft);
  // The share code is never shortened; one longer than any real code ends at the panel's edge.
  ui.fm.drawTextMidY(ui.clipped(l.shareCodeClip).dst,
                     "Share Code: " + boundedServiceText(item.shareCode, 256), 12, true,
                     l.shareCode.x, l.shareCode.y, ColorAccent);
  // Counts no real crosshair reaches are shortened like the author.
  drawTextFittedMidY(
      ui,
      "\xE2\x99\xA5 " + std::to_string(item.likesCount) + " likes   \xE2\x80\xA2   " +
          std::to_string(item.downloadsCount) + " imports",
      {.size = 11, .bold = false, .maxWidth = l.infoW}, l.counts.x, l.counts.y, ColorTextDim);

  drawDescriptionCard(ui, item.description, l);
  fillRectBlend(ui.dst, l.footerDivider, ColorBorderSubtle);

  // The pill's label is bold while liked; a count too long for the pill is shortened.
  const std::string like =
      truncateText(ui.fm, "\xE2\x99\xA5 Like (" + std::to_string(item.likesCount) + ")", 12,
                   item.likedByMe, l.like.w - 12);
  if (drawPillButton(ui, l.like, like,
                     {.radius = 8,
                      .active = item.likedByMe,
                      .accent = item.likedByMe ? ColorDanger : ColorTextSoft})) {
    ui.in.justPressed = false;
    toggleLike(ed, item.id, ed.detailIdx);  // signed out, this opens the account dialog
    return;
  }
  if (drawGradientButton(ui, l.import, 8, "Import Crosshair", 12)) {
    ui.in.justPressed = false;
    const CommunityCrosshair chosen = item;
    applyImportedCrosshair(ed, chosen);
    ed.closeModal();
    ed.activePage = kPageEditor;
  }
}

}  // namespace pinmark
