// The Community page's card grid: columns and card widths for a window width, which presses
// reach a card (not those over the toolbar or an open menu), what a card press and its Import
// button do, and service texts of any length and content staying inside their cards.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "community_test_support.h"
#include "editor/community_layout.h"
#include "ui/palette.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::CommunityGeometry;
using testing::communityGeometry;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing::hostileItems;
using testing::openCommunity;
using testing::pageJson;
using testing::sampleItems;
using testing::WireItem;

// The page showing items, served by the fake.
std::unique_ptr<EditorHarness> withList(const std::vector<WireItem>& items) {
  auto h =
      std::make_unique<EditorHarness>(defaultAppState(), EditorHarnessOptions{.fakeService = true});
  h->server->setReply(200, pageJson(items));
  h->run(openCommunity(*h->fonts));
  return h;
}

TEST(CommunityCards, ColumnsAndCardWidthFollowTheWindowWidth) {
  struct Case {
    int64_t w, columns, cardW;
  };
  for (const Case& c : {Case{300, 2, 125}, Case{486, 2, 218}, Case{780, 3, 238}, Case{960, 4, 220},
                        Case{1400, 6, 215}, Case{2400, 6, 382}}) {
    SCOPED_TRACE(c.w);
    const CardGrid g = cardGridFor(c.w);
    EXPECT_EQ(g.columns, c.columns);
    EXPECT_EQ(g.cardW, c.cardW);
    // The last column ends inside the page with at least the 18-pixel margin's worth.
    const Rect last = cardRect(g, 0, 0, static_cast<size_t>(g.columns - 1), 0);
    EXPECT_LE(last.right(), c.w - 18);
    EXPECT_EQ(cardRect(g, 0, 0, static_cast<size_t>(g.columns), 0).y, 60 + 240) << "next row";
  }
}

TEST(CommunityCards, APressOnACardOpensItsDetailAndImportTakesItToTheEditor) {
  const auto owner = withList(sampleItems(6));
  EditorHarness& h = *owner;
  h.run(clickAt(CommunityGeometry::cardBody(5)));
  EXPECT_EQ(h.ed->activeModal, "detail");
  ASSERT_TRUE(h.ed->detailItem.has_value());
  EXPECT_EQ(h.ed->detailItem->id, 6);
  EXPECT_EQ(h.ed->detailIdx, 5);

  h.run("key Escape\n" + clickAt(CommunityGeometry::importButton(2)) + "wait 50\n");
  EXPECT_EQ(h.ed->activeModal, "");
  EXPECT_EQ(h.ed->activePage, kPageEditor);
  EXPECT_EQ(h.state.activePreset, "Cross 3");
  EXPECT_EQ(h.state.config.color, "#ffd000");
  EXPECT_EQ(h.ed->statusToast, "Imported \"Cross 3\" (KV-100003)");
  EXPECT_EQ(h.server->requests().back().target, "/api/crosshairs/3/import");
}

TEST(CommunityCards, CardsUnderTheToolbarOrAnOpenMenuTakeNoPress) {
  const auto owner = withList(sampleItems(12));
  EditorHarness& h = *owner;
  // Scrolled by 100 pixels, the first row's tops lie under the toolbar (page y 54..114).
  h.run("wheel -250\nwait 1000\n");
  ASSERT_EQ(h.ed->commScrollY, 100);
  const int64_t underToolbarY = 54 + 52;  // inside card 0's scrolled box, above the grid band
  EXPECT_EQ(h.pixel(120, underToolbarY), ColorAppBg) << "cards are clipped to the grid band";
  h.run(clickAt({120, underToolbarY}));
  EXPECT_EQ(h.ed->activeModal, "") << "a press above the band reaches no card";

  // The game menu open over the first row: a press on a row chooses it, a press on the panel
  // outside the rows does nothing, and neither reaches the card beneath.
  const CommunityGeometry c = communityGeometry(*h.fonts);
  h.run(clickAt(c.gameButton()));
  ASSERT_TRUE(h.ed->commGameMenuOpen);
  const Rect panel = c.t.gameMenu;
  const Point panelBottom{panel.center().x, panel.bottom() - 3};  // below the last row
  h.run(clickAt(panelBottom));
  EXPECT_TRUE(h.ed->commGameMenuOpen);
  EXPECT_EQ(h.ed->activeModal, "");
  h.run(clickAt(c.gameRow(3)));
  EXPECT_EQ(h.ed->commGame, "apex");
  EXPECT_FALSE(h.ed->commGameMenuOpen);
  EXPECT_EQ(h.ed->activeModal, "");

  // A press beside an open menu closes it, also one that a card beside the menu takes; the
  // sort button swaps one menu for the other.
  h.run(clickAt(c.gameButton()) + "wait 50\n" + clickAt({245, 400}));
  EXPECT_FALSE(h.ed->commGameMenuOpen);
  h.run(clickAt(c.gameButton()) + clickAt(CommunityGeometry::cardBody(7)));
  EXPECT_FALSE(h.ed->commGameMenuOpen);
  EXPECT_EQ(h.ed->activeModal, "detail");
  h.run("key Escape\n" + clickAt(c.gameButton()) + clickAt(c.sortButton()));
  EXPECT_FALSE(h.ed->commGameMenuOpen);
  EXPECT_TRUE(h.ed->commSortMenuOpen);
}

TEST(CommunityCards, HostileTextsStayInsideTheirCards) {
  const std::vector<WireItem> hostile = hostileItems(8);
  std::vector<WireItem> plain = hostile;
  for (WireItem& it : plain) {
    it.name = it.author = it.code = it.gameTag = "";
    it.description = "";
  }
  const auto ha = withList(hostile), hb = withList(plain);
  EditorHarness &a = *ha, &b = *hb;
  a.run("move 4 610\nwait 1000\n");
  b.run("move 4 610\nwait 1000\n");
  ASSERT_EQ(a.ed->commItems.size(), 8u);

  // Only the texts differ, so every differing pixel must lie inside some card.
  const CardGrid grid = cardGridFor(960);
  int64_t differing = 0;
  for (int64_t y = 0; y < 620; ++y) {
    for (int64_t x = 0; x < 960; ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      ++differing;
      bool inside = false;
      for (size_t i = 0; i < 8 && !inside; ++i) {
        const Rect r = cardRect(grid, 0, 54, i, 0);
        inside = x >= r.x && x < r.right() && y >= r.y && y < r.bottom();
      }
      if (x < 800) {
        ASSERT_TRUE(inside) << "pixel (" << x << ", " << y << ") outside every card";
      }
    }
  }
  EXPECT_GT(differing, 0) << "the texts were drawn";

  // Each text is cut to its card's width, and to a bounded number of characters.
  for (const WireItem& it : hostile) {
    CommunityCrosshair item;
    item.name = it.name;
    item.author = it.author;
    item.shareCode = it.code;
    item.description = it.description;
    item.gameTag = it.gameTag;
    const CardText t = layoutCardText(*a.fonts, item, grid.cardW);
    EXPECT_LE(a.fonts->measureStyled(t.name, 12, true).w, grid.cardW - 24);
    EXPECT_LE(a.fonts->measureStyled(t.byline, 10, false).w, grid.cardW - 24);
    EXPECT_LE(t.name.size() + t.byline.size(), 2400u);
    EXPECT_LE(t.desc.size(), 2u);
    for (const std::string& line : t.desc) {
      EXPECT_LE(a.fonts->measureStyled(line, 10, false).w, grid.cardW - 24);
      EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    EXPECT_LE(t.tagW + 22 + 12, grid.cardW) << "the tag keeps clear of the left margin";
  }
}

}  // namespace
}  // namespace pinmark
