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
#include "ui/widgets.h"

namespace pinmark {

namespace {

void drawGameBadge(const Ui& ui, std::string_view gameTag, const DetailDialogLayout& l) {
  const std::string tag = GameBadge(boundedServiceText(gameTag, kServiceLineBytes));
  // An overlong tag is shortened so that the badge ends inside the dialog.
  const std::string shown = truncateText(ui.fm, tag, 10, true, l.infoW - 16);
  const int64_t t = ui.fm.MeasureStyled(shown, 10, true).w;
  const Rect box{l.badge.X, l.badge.Y, t + 16, l.badgeH};
  fillRoundedRect(ui.dst, box, 6, ColorPurpleSoft);
  strokeRoundedRect(ui.dst, box, 6, ColorPurpleOutline);
  ui.fm.DrawTextCentered(ui.dst, shown, 10, true, box.X, box.Y, box.W, box.H, ColorPurple);
}

void drawDescriptionCard(const Ui& ui, std::string_view description, const DetailDialogLayout& l) {
  const Rect& card = l.descCard;
  fillRoundedRect(ui.dst, card, 10, ColorCardBg);
  strokeRoundedRect(ui.dst, card, 10, ColorBorderSubtle);
  ui.fm.DrawTextMidY(ui.dst, "DESCRIPTION", 10, true, l.descHeading.X, l.descHeading.Y,
                     ColorTextDim);

  const std::string text =
      boundedServiceText(TrimUnicodeSpace(description), kServiceParagraphBytes);
  const std::string_view trimmed = TrimUnicodeSpace(text);
  if (trimmed.empty()) {
    ui.fm.DrawTextMidY(ui.dst, "No description provided.", 12, false, l.descEmpty.X, l.descEmpty.Y,
                       ColorNoDescription);
    return;
  }
  // A single word wider than the card is cut at the card's edge.
  const Ui inside = ui.clipped(card.inset(1));
  const std::vector<std::string> lines = wrapTextLines(ui.fm, trimmed, 12, l.descW, l.descLines);
  for (size_t k = 0; k < lines.size(); ++k) {
    ui.fm.DrawTextMidY(inside.dst, lines[k], 12, false, l.descText.X,
                       l.descText.Y + l.descLineH * static_cast<int64_t>(k), ColorTextSoft);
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
  ed.Renderer.DrawCrosshair(ui.clipped(l.preview).dst, item.ParsedConfig, centre.X, centre.Y, 1.5);

  if (!item.GameTag.empty()) drawGameBadge(ui, item.GameTag, l);
  drawTextFittedMidY(ui, "Author: " + boundedServiceText(item.Author, kServiceLineBytes),
                     {.size = 12, .bold = false, .maxWidth = l.infoW}, l.author.X, l.author.Y,
                     ColorTextSoft);
  // The share code is never shortened; one longer than any real code ends at the panel's edge.
  ui.fm.DrawTextMidY(ui.clipped(l.shareCodeClip).dst,
                     "Share Code: " + boundedServiceText(item.ShareCode, 256), 12, true,
                     l.shareCode.X, l.shareCode.Y, ColorAccent);
  // Counts no real crosshair reaches are shortened like the author.
  drawTextFittedMidY(
      ui,
      "\xE2\x99\xA5 " + std::to_string(item.LikesCount) + " likes   \xE2\x80\xA2   " +
          std::to_string(item.DownloadsCount) + " imports",
      {.size = 11, .bold = false, .maxWidth = l.infoW}, l.counts.X, l.counts.Y, ColorTextDim);

  drawDescriptionCard(ui, item.Description, l);
  fillRectBlend(ui.dst, l.footerDivider, ColorBorderSubtle);

  // The pill's label is bold while liked; a count too long for the pill is shortened.
  const std::string like =
      truncateText(ui.fm, "\xE2\x99\xA5 Like (" + std::to_string(item.LikesCount) + ")", 12,
                   item.LikedByMe, l.like.W - 12);
  if (drawPillButton(ui, l.like, like,
                     {.radius = 8,
                      .active = item.LikedByMe,
                      .accent = item.LikedByMe ? ColorDanger : ColorTextSoft})) {
    ui.in.JustPressed = false;
    toggleLike(ed, item.ID, ed.detailIdx);  // signed out, this opens the account dialog
    return;
  }
  if (drawGradientButton(ui, l.import, 8, "Import Crosshair", 12)) {
    ui.in.JustPressed = false;
    const CommunityCrosshair chosen = item;
    applyImportedCrosshair(ed, chosen);
    ed.closeModal();
    ed.ActivePage = kPageEditor;
  }
}

}  // namespace pinmark
