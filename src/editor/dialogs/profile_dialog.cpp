// The profile dialog's content: the avatar and name of the signed-in user, three statistics
// cards (zeros until the profile request answers), and the button that leads to their uploads
// on the Community page.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/profile_dialog_layout.h"
#include "editor/dialogs/service_text.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/ops/community_ops.h"
#include "ui/icons.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_fit.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

// One statistics card: its number (shortened if a reply makes it wider than the card) over
// its label.
void drawStatCard(const Ui& ui, const ProfileDialogLayout::StatCard& s, int64_t value,
                  std::string_view label) {
  fillRoundedRect(ui.dst, s.card, 10, ColorCardBg);
  strokeRoundedRect(ui.dst, s.card, 10, ColorBorderMed);
  const std::string number = truncateText(ui.fm, std::to_string(value), 18, true, s.card.W - 8);
  const Rect& n = s.number;
  ui.fm.DrawTextCentered(ui.dst, number, 18, true, n.X, n.Y, n.W, n.H, ColorAccent);
  const Rect& t = s.label;
  ui.fm.DrawTextCentered(ui.dst, label, 11, false, t.X, t.Y, t.W, t.H, ColorTextDim);
}

}  // namespace

void drawProfileDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH) {
  const ProfileDialogLayout l = profileDialogLayout(winW, winH);
  fillRoundedRect(ui.dst, l.avatar, 12, ColorAccentSoft);
  strokeRoundedRect(ui.dst, l.avatar, 12, ColorAccentBorder);
  const Point icon = l.avatar.center();
  drawUserIcon(ui.dst, icon.X, icon.Y, ColorAccent);

  drawTextFittedMidY(ui, boundedServiceText(ed.State.AuthUser, kServiceLineBytes),
                     {.size = 15, .bold = true, .maxWidth = l.nameW}, l.name.X, l.name.Y,
                     ColorText);
  ui.fm.DrawTextMidY(ui.dst, "Pinmark Account", 11, false, l.accountLine.X, l.accountLine.Y,
                     ColorTextDim);

  const UserProfile none;
  const UserProfile& p = ed.profileData ? *ed.profileData : none;
  drawStatCard(ui, l.stats[0], p.TotalUploads, "Uploads");
  drawStatCard(ui, l.stats[1], p.TotalLikes, "Likes");
  drawStatCard(ui, l.stats[2], p.TotalDownloads, "Imports");

  if (drawPillButton(ui, l.viewUploads, "View My Uploads",
                     {.radius = 8, .active = true, .accent = ColorAccent})) {
    ui.in.JustPressed = false;
    ed.closeModal();
    ed.ActivePage = kPageCommunity;
    ed.commMode = 1;
    startCommunityFetch(ed);
  }
}

}  // namespace pinmark
