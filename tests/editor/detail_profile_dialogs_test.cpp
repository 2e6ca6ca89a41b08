// The crosshair detail and profile dialogs: what they show of a community crosshair and of the
// signed-in user (stranger's texts of any length kept inside the dialog), and where their
// buttons lead: liking, importing, and the user's uploads on the Community page.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "editor/dialogs/detail_dialog_layout.h"
#include "editor/dialogs/profile_dialog_layout.h"
#include "editor/dialogs/service_text.h"
#include "editor/profile_menu_layout.h"
#include "editor_test_support.h"
#include "header_geometry.h"
#include "render/pixels.h"
#include "ui/palette.h"
#include "ui/text_fit.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::headerGeometry;
using testing_support::RecordedRequest;

using testing::kH;
using testing::kW;
// The trailing newline ends the last command, so a test can append clickAt(...) to this script and
// have it start on a line of its own.
constexpr const char* kPark = "move 4 610\nwait 500\n";

// The detail and profile dialogs in the 960 x 620 window.
const DetailDialogLayout kDetail = detailDialogLayout(kW, kH);
// Computed from kDetail, which has to stay defined above: constants of one source file are
// initialised in the order they are written.
const Point kLikeButton = kDetail.like.center();
const Point kImportButton = kDetail.import.center();
const ProfileDialogLayout kProfile = profileDialogLayout(kW, kH);
const Point kViewUploadsButton = kProfile.viewUploads.center();

// "token-1" comes back in the profile test as the header "Bearer token-1". The signed-out like
// test uses defaultAppState() instead of this.
AppState signedIn() {
  AppState s = defaultAppState();
  s.authToken = "token-1";
  s.authUser = "ana";
  return s;
}

// The like test relies on the count of 42: its reply says 43, so an update shows, and a card still
// at 42 was left alone.
CommunityCrosshair item(int64_t id, std::string name) {
  CommunityCrosshair c;
  c.id = id;
  c.name = std::move(name);
  c.shareCode = "KV-7QX2MA";
  c.author = "vexlo";
  c.gameTag = "cs2";
  c.description = "Thin lines and a dot.";
  c.parsedConfig = defaultConfig();
  c.parsedConfig.color = "#ff00aa";
  c.parsedConfig.centerDot = true;
  c.likesCount = 42;
  c.downloadsCount = 9;
  return c;
}

// The pixels of r in img.
std::vector<Color> region(const RgbaImage& img, const Rect& r) {
  // Row by row from the top, with the right and bottom edges left out. Two regions are equal only
  // when they hold the same colours in the same order, so compare rectangles of the same size.
  std::vector<Color> px;
  for (int64_t y = r.y; y < r.bottom(); ++y) {
    for (int64_t x = r.x; x < r.right(); ++x)
      px.push_back(img.pixel(x, y));
  }
  return px;
}

// The pixels of r as they should look: background bg with what draw puts on it.
std::vector<Color> expected(const Rect& r, Color bg,
                            const std::function<void(const RgbaView&)>& draw) {
  // The scratch picture is as large as the window, so draw uses the same coordinates as the
  // dialog. Only r is cut out at the end, and whatever draw puts outside it is not compared.
  RgbaImage img(kW, kH);
  fillRectBlend(img.view(), 0, 0, kW, kH, bg);
  draw(img.view());
  return region(img, r);
}

// Tests fill ed.commItems first and then call show(), which copies one of them into the dialog.
class Detail : public ::testing::Test {
 protected:
  // Shows the detail dialog of commItems[index] as a press on its card does.
  void show(int64_t index) {
    // The dialog's item and the card in the list are separate values, with detailIdx linking them.
    // The like test checks that both are updated.
    ed.detailItem = ed.commItems[static_cast<size_t>(index)];
    ed.detailIdx = index;
    ed.openModal(modal::kDetail);
    h.run(kPark);
  }

  // With start off, Editor::start() is not called, so the tests can expect their button's request
  // to be the only one. h has to be declared before ed, which refers to the editor that h owns.
  EditorHarness h{signedIn(), {.start = false, .fakeService = true}};
  Editor& ed = h.editor();
};

TEST_F(Detail, ABlankDescriptionReadsNoDescriptionProvided) {
  ed.commItems = {item(7, "Pink")};
  // Blanks, a tab and a line break rather than an empty string: a check for emptiness alone would
  // miss this description.
  ed.commItems[0].description = " \t\n ";
  show(0);
  const Point at = kDetail.descEmpty;
  // A strip 20 pixels high around the text's middle line, 6 pixels in from both sides of the card.
  // Background is compared along with the text, so anything else drawn in the strip fails the
  // test.
  const Rect line{kDetail.descCard.x + 6, at.y - 10, kDetail.descCard.w - 12, 20};
  EXPECT_EQ(region(h.frame(), line), expected(line, ColorCardBg, [&](const RgbaView& v) {
              h.fonts->drawTextMidY(v, "No description provided.", 12, false, at.x, at.y,
                                    Color{71, 85, 105, 255});
            }));
}

TEST_F(Detail, ALongAuthorIsShortenedAndTheShareCodeIsWhole) {
  ed.commItems = {item(7, "Pink")};
  ed.commItems[0].author = "an_author_whose_name_goes_on_and_on_well_past_the_room_it_has";
  ed.commItems[0].shareCode = "KV-ABCDEFGHJKLM";
  show(0);
  // Both rows, from a little left of the column up to the panel's inner edge.
  const auto row = [&](Point p) {
    // The width is measured from the shifted left edge. With p.x = 500 and a panel ending at 800,
    // the strip starts at 486, is 312 wide and ends at 798, 2 pixels short of the panel's edge.
    return Rect{p.x - 14, p.y - 10, kDetail.frame.panel.right() - 2 - (p.x - 14), 20};
  };
  const Rect author = row(kDetail.author), code = row(kDetail.shareCode);
  const std::string shortened =
      truncateText(*h.fonts, "Author: " + ed.commItems[0].author, 12, false, kDetail.infoW);
  // Makes sure the author really is too long for infoW; if it fitted, the comparison below would
  // say nothing about shortening.
  ASSERT_NE(shortened.find("..."), std::string::npos);
  EXPECT_EQ(region(h.frame(), author), expected(author, ColorCapsuleBg, [&](const RgbaView& v) {
              h.fonts->drawTextMidY(v, shortened, 12, false, kDetail.author.x, kDetail.author.y,
                                    ColorTextSoft);
            }));
  // Drawn here without truncateText, so a share code that lost its end in the dialog would not
  // match.
  EXPECT_EQ(region(h.frame(), code), expected(code, ColorCapsuleBg, [&](const RgbaView& v) {
              h.fonts->drawTextMidY(v, "Share Code: KV-ABCDEFGHJKLM", 12, true, kDetail.shareCode.x,
                                    kDetail.shareCode.y, ColorAccent);
            }));
}

// Strangers' texts of any length: the frame stays as it is outside the dialog, and each text
// keeps to its place inside it.
TEST_F(Detail, HostileTextsStayInsideTheDialog) {
  ed.commItems = {item(7, "Pink")};
  show(0);
  // A copy, because frame() returns a reference to the session's current picture, which the later
  // runs replace.
  const RgbaImage plain = h.frame();

  // 1,048,576 letters without a single place to break a line.
  const std::string huge(1 << 20, 'W');
  // 20,000 repeats of 7 bytes, 140,000 in all, mixing line breaks, tabs, a control character and
  // blanks, so there are far more lines than a card can hold.
  const std::string words = [] {
    std::string s;
    for (int i = 0; i < 20000; ++i)
      s += "W\nW\tW\x01 ";
    return s;
  }();
  struct Case {
    const char* what;
    std::function<void(CommunityCrosshair&)> change;
  };
  const Case cases[] = {
      {"name", [&](CommunityCrosshair& c) { c.name = huge; }},
      {"author", [&](CommunityCrosshair& c) { c.author = huge; }},
      {"tag", [&](CommunityCrosshair& c) { c.gameTag = huge; }},
      {"share code", [&](CommunityCrosshair& c) { c.shareCode = huge; }},
      {"one-word description", [&](CommunityCrosshair& c) { c.description = huge; }},
      {"description with control characters",
       [&](CommunityCrosshair& c) { c.description = words; }},
      {"counts",
       [&](CommunityCrosshair& c) {
         // The longest number an int64_t can give: 19 digits and a minus sign. It also has no
         // positive counterpart, so code that negates it to format it would overflow.
         c.likesCount = std::numeric_limits<int64_t>::min();
         c.downloadsCount = std::numeric_limits<int64_t>::max();
       }},
  };
  const Rect panel = kDetail.frame.panel;
  // Right of the column beside the preview, and right of the description card.
  const int64_t infoRight = kDetail.badge.x + kDetail.infoW;
  // A strip 20 pixels wide just past the column, inside the area that the loop over the window
  // skips. Text running out of the column would show here first.
  const Rect besideInfo{infoRight + 1, kDetail.badge.y - 10, 20, 45};
  const Rect besideCard{kDetail.descCard.right() + 1, kDetail.descCard.y, 20, kDetail.descCard.h};
  for (const Case& c : cases) {
    CommunityCrosshair hostile = item(7, "Pink");
    c.change(hostile);
    // Only the dialog's item is replaced, from a fresh item() for each case, so one case's long
    // text does not carry over into the next.
    ed.detailItem = hostile;
    h.run("move 4 611");
    for (int64_t y = 0; y < kH; ++y) {
      for (int64_t x = 0; x < kW; ++x) {
        if (x >= panel.x && x < panel.right() && y >= panel.y && y < panel.bottom()) continue;
        // ASSERT stops at the first differing pixel; with EXPECT, one bad frame could report
        // hundreds of thousands of them.
        ASSERT_EQ(h.pixel(x, y), plain.pixel(x, y)) << c.what << " at " << x << "," << y;
      }
    }
    // The column beside the preview ends 24 pixels from the right edge; the description stays
    // inside its card.
    EXPECT_EQ(region(h.frame(), besideInfo), region(plain, besideInfo)) << c.what;
    EXPECT_EQ(region(h.frame(), besideCard), region(plain, besideCard)) << c.what;
  }
}

TEST(ServiceText, IsCutToItsBoundAtACharacterBoundaryAndShowsControlsAsBlanks) {
  struct Case {
    std::string in;
    size_t max;
    std::string out;
  };
  // The bound counts bytes, and the dots come on top of it: 5 bytes of "abcdefgh" give "abcde...",
  // 8 in all. In "ab", euro sign, "cd", the sign takes bytes 3 to 5, so a bound of 4 falls back to
  // "ab" while 5 keeps the sign. The literals are split after \xAC because "cd" would otherwise be
  // read as more hex digits.
  const Case cases[] = {
      {"plain", 16, "plain"},
      {"line\none\ttab\x7f", 16, "line one tab "},
      {"abcdefgh", 5, "abcde..."},
      {"ab\xE2\x82\xAC"
       "cd",
       4, "ab..."},  // the 3-byte euro sign is not split
      {"ab\xE2\x82\xAC"
       "cd",
       5, "ab\xE2\x82\xAC..."},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boundedServiceText(c.in, c.max), c.out) << c.in;
  }
  // The end of a text, for a field that shows its caret, never starts inside a character.
  EXPECT_EQ(boundedTail("ab\xE2\x82\xAC"
                        "cd",
                        4),
            "cd");
  // The last 5 bytes begin exactly at the euro sign, so it is kept. The last 4, in the check
  // above, would begin at its second byte, so the start moves forward to "cd". The tail gets no
  // dots.
  EXPECT_EQ(boundedTail("ab\xE2\x82\xAC"
                        "cd",
                        5),
            "\xE2\x82\xAC"
            "cd");
  EXPECT_EQ(boundedTail("abc", 5), "abc");
}

// --- Liking and importing (the community operations behind the buttons) ----------------------

TEST_F(Detail, LikeTogglesThroughTheServiceAndUpdatesTheDialogAndTheCard) {
  // The liked crosshair has index 1 and id 7, so mixing up the two, or updating the first card, is
  // noticed.
  ed.commItems = {item(3, "Other"), item(7, "Pink")};
  h.server->setReply(200, R"({"liked": true, "likes_count": 43})");
  show(1);
  // The click and the wait are separate runs, so the count can be read after the press but before
  // the reply is handled.
  h.run(clickAt(kLikeButton));
  EXPECT_EQ(ed.detailItem->likesCount, 42) << "nothing changes before the reply";
  h.run("wait 500");

  const RecordedRequest req = h.server->onlyRequest();
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.target, "/api/crosshairs/7/like");
  EXPECT_EQ(ed.activeModal, modal::kDetail);
  ASSERT_TRUE(ed.detailItem);
  EXPECT_TRUE(ed.detailItem->likedByMe);
  EXPECT_EQ(ed.detailItem->likesCount, 43);
  EXPECT_TRUE(ed.commItems[1].likedByMe);
  EXPECT_EQ(ed.commItems[1].likesCount, 43);
  EXPECT_EQ(ed.commItems[0].likesCount, 42) << "the other card is left alone";
}

TEST(DetailSignedOut, LikeOpensTheAccountDialogInstead) {
  // The Detail fixture is signed in, so this test makes its own harness from the default state.
  EditorHarness h(defaultAppState(), {.start = false, .fakeService = true});
  Editor& ed = h.editor();
  ed.commItems = {item(7, "Pink")};
  ed.detailItem = ed.commItems[0];
  ed.openModal(modal::kDetail);
  h.run(kPark + clickAt(kLikeButton) + "wait 500");
  EXPECT_EQ(ed.activeModal, modal::kLogin);
  EXPECT_EQ(ed.modalError, "Sign in to like crosshairs.");
  EXPECT_EQ(ed.input.focusedId, "login_ident");
  // Checked after the wait, so that a request sent in spite of the missing sign-in would have had
  // time to arrive.
  EXPECT_TRUE(h.server->requests().empty());
}

TEST_F(Detail, ImportMakesTheCrosshairTheActivePresetAndShowsTheEditorPage) {
  ed.commItems = {item(7, "Pink")};
  // Starts on the Community page so that the switch to the editor page can be seen.
  ed.activePage = kPageCommunity;
  ed.commLoaded = true;  // the page shows its list, fetched before
  show(0);
  // No wait follows the click: the preset, the configuration and the page change at once, without
  // the service's answer. The request itself is looked at only after the wait further down.
  h.run(clickAt(kImportButton));
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_EQ(ed.activePage, kPageEditor);
  EXPECT_EQ(h.state.activePreset, "Pink");
  // ASSERT, because at() on the next line throws when the preset is missing.
  ASSERT_TRUE(h.state.customPresets.contains("Pink"));
  EXPECT_EQ(h.state.customPresets.at("Pink"), ed.commItems[0].parsedConfig);
  EXPECT_EQ(h.state.config, ed.commItems[0].parsedConfig);
  h.run("wait 500");
  const RecordedRequest req = h.server->onlyRequest();
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.target, "/api/crosshairs/7/import");
}

// --- Profile ---------------------------------------------------------------------------------

// The pixels of statistics card k's number, and what they are when it shows text.
Rect statNumber(size_t k) {
  return kProfile.stats.at(k).number.inset(2, 0);
}
// Callers compare this with region(h.frame(), statNumber(k)). Both use the same rectangle, so a
// change to the inset applies to both sides.
std::vector<Color> statShowing(EditorHarness& h, size_t k, const std::string& text) {
  const Rect& n = kProfile.stats.at(k).number;
  return expected(statNumber(k), ColorCardBg, [&](const RgbaView& v) {
    h.fonts->drawTextCentered(v, text, 18, true, n.x, n.y, n.w, n.h, ColorAccent);
  });
}

class Profile : public ::testing::Test {
 protected:
  // Opens the profile dialog from the profile menu, as the user does.
  void openFromMenu() {
    const HeaderLayout g = headerGeometry(*h.fonts, kW, true);
    h.run(clickAt(g.account) + clickAt(profileMenuLayout(kW).rows[0]) + "move 4 610");
    // A failed ASSERT in a helper returns only from the helper; the calling test goes on.
    ASSERT_EQ(ed.activeModal, modal::kProfile);
  }

  EditorHarness h{signedIn(), {.start = false, .fakeService = true}};
  Editor& ed = h.editor();
};

TEST_F(Profile, ShowsZerosUntilTheProfileArrives) {
  // Set before the dialog opens, since opening it sends the request. The three totals differ, so
  // numbers shown on each other's cards would fail.
  h.server->setReply(200, R"({"id": 3, "username": "ana", "total_uploads": 12, "total_likes": 4821,
               "total_downloads": 130577})");
  openFromMenu();
  // No wait has run yet, so the reply has not been taken in and the cards still show their
  // starting values.
  for (size_t k = 0; k < 3; ++k)
    EXPECT_EQ(region(h.frame(), statNumber(k)), statShowing(h, k, "0")) << k;

  h.run("wait 500");
  const RecordedRequest req = h.server->onlyRequest();
  EXPECT_EQ(req.method, "GET");
  EXPECT_EQ(req.target, "/api/auth/me");
  EXPECT_EQ(req.header("Authorization").value_or(""), "Bearer token-1");
  EXPECT_EQ(region(h.frame(), statNumber(0)), statShowing(h, 0, "12"));
  EXPECT_EQ(region(h.frame(), statNumber(1)), statShowing(h, 1, "4821"));
  EXPECT_EQ(region(h.frame(), statNumber(2)), statShowing(h, 2, "130577"));
}

TEST_F(Profile, AFailedProfileRequestLeavesTheZeros) {
  h.server->setReply(500, "");
  openFromMenu();
  h.run("wait 500");
  // No profile was stored, so the zeros come from the dialog itself and not from a reply read as
  // zeros.
  EXPECT_FALSE(ed.profileData);
  for (size_t k = 0; k < 3; ++k)
    EXPECT_EQ(region(h.frame(), statNumber(k)), statShowing(h, k, "0")) << k;
}

TEST_F(Profile, HugeNumbersAndNamesStayInTheirPlaces) {
  ed.openModal(modal::kProfile);
  h.run(kPark);
  // The reference picture, copied before the extreme values are set: cards at zero and the short
  // name "ana".
  const RgbaImage zeros = h.frame();
  UserProfile p;
  p.totalUploads = std::numeric_limits<int64_t>::min();
  p.totalLikes = std::numeric_limits<int64_t>::max();
  p.totalDownloads = std::numeric_limits<int64_t>::max();
  // Put straight into the editor, without a reply from the service, so this tests the drawing and
  // not the reading of the JSON.
  ed.profileData = p;
  h.state.authUser = std::string(5000, 'W');
  h.run("move 4 611");
  // The gaps between the cards and the margin right of them and of the name are untouched.
  const auto gap = [](const Rect& left, const Rect& right) {
    // From the left card's right edge to the right card's left edge, at the left card's height. A
    // number wider than its card would spill into it.
    return Rect{left.right(), left.y, right.x - left.right(), left.h};
  };
  const Rect& last = kProfile.stats[2].card;
  // Runs from the top of the avatar to the bottom of the cards, so it catches a name that is too
  // long as well as a number leaving the last card.
  const Rect margin{last.right(), kProfile.avatar.y,
                    kProfile.frame.panel.right() - 2 - last.right(),
                    last.bottom() - kProfile.avatar.y};
  for (const Rect& r : {gap(kProfile.stats[0].card, kProfile.stats[1].card),
                        gap(kProfile.stats[1].card, kProfile.stats[2].card), margin}) {
    EXPECT_EQ(region(h.frame(), r), region(zeros, r)) << r.x;
  }
}

TEST_F(Profile, ViewMyUploadsShowsTheCommunityPageInMyUploads) {
  openFromMenu();
  h.run(clickAt(kViewUploadsButton));
  EXPECT_EQ(ed.activeModal, "");
  EXPECT_EQ(ed.activePage, kPageCommunity);
  EXPECT_EQ(ed.commMode, CommunityMode::MyUploads);
}

TEST_F(Profile, ViewMyUploadsFetchesTheUsersCrosshairs) {
  openFromMenu();
  h.run("wait 500");  // the profile request
  h.server->setReply(200, "[]");
  // The profile request is already among the recorded ones; counting them here lets the loop below
  // look only at those the button caused.
  const size_t before = h.server->requests().size();
  h.run(clickAt(kViewUploadsButton) + "wait 500");
  const std::vector<RecordedRequest> reqs = h.server->requests();
  // Without at least one new request the loop would check nothing and the test would pass.
  ASSERT_GT(reqs.size(), before);
  for (size_t i = before; i < reqs.size(); ++i) {
    EXPECT_EQ(reqs[i].method, "GET");
    // rfind with position 0 matches only at the start, so a query string may follow the path. Each
    // new request has to pass, so fetching another list as well would fail.
    EXPECT_EQ(reqs[i].target.rfind("/api/me/crosshairs", 0), 0u) << reqs[i].target;
  }
}

}  // namespace
}  // namespace pinmark
