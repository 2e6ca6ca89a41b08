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
  const std::string number = truncateText(ui.fm, std::to_string(value), 18, true, s.card.w - 8);
  const Rect& n = s.number;
  ui.fm.drawTextCentered(ui.dst, number, 18, true, n.x, n.y, n.w, n.h, ColorAccent);
  const Rect& t = s.label;
  ui.fm.drawTextCentered(ui.dst, label, 11, false, t.x, t.y, t.w, t.h, ColorTextDim);
}

}  // namespace

void drawProfileDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH) {
  const ProfileDialogLayout l = profileDialogLayout(winW, winH);
  fillRoundedRect(ui.dst, l.avatar, 12, ColorAccentSoft);
  strokeRoundedRect(ui.dst, l.avatar, 12, ColorAccentBorder);
  const Point icon = l.avatar.center();
  drawUserIcon(ui.dst, icon.x, icon.y, ColorAccent);

  drawTextFittedMidY(ui, boundedServiceText(ed.state.authUser, kServiceLineBytes),
                     {.size = 15, .bold = true, .maxWidth = l.nameW}, l.name.x, l.name.y,
                     ColorText);
  ui.fm.drawTextMidY(ui.dst, "Pinmark Account", 11, false, l.accountLine.x, l.accountLine.y,
                     ColorTextDim);

  const UserProfile none;
  const UserProfile& p = ed.profileData ? *ed.profileData : none;
  drawStatCard(ui, l.stats[0], p.totalUploads, "Uploads");
  drawStatCard(ui, l.stats[1], p.totalLikes, "Likes");
  drawStatCard(ui, l.stats[2], p.totalDownloads, "Imports");

  if (drawPillButton(ui, l.viewUploads, "View My Uploads",
                     {.radius = 8, .active = true, .accent = ColorAccent})) {
    ui.in.justPressed = false;
    ed.closeModal();
    ed.activePage = kPageCommunity;
    ed.commMode = CommunityMode::MyUploads;
    startCommunityFetch(ed);
  }
}

}  // namespace pinmark
