// The Community page against a loopback fake of the service: which requests each choice sends
// (mode, game, sort, search, share codes, further pages, likes), what a failure shows, and
// that replies write only where they still belong (a list asked for before another choice, a
// like for an item that has since moved, a second Enter on a code being looked up).
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "api/catalog.h"
#include "community_test_support.h"
#include "editor/ops/community_ops.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::CommunityGeometry;
using testing::communityGeometry;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing::headerGeometry;
using testing::openCommunity;
using testing::pageJson;
using testing::sampleItems;
using testing::WireItem;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

FakeReply replyOf(int status, std::string body) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Reads the fake's request log in order, so the harness must have been made with the fake service.
// Comparing the whole list also catches a request that should not have been sent, which a look at
// the last entry alone would let pass.
std::vector<std::string> targets(const EditorHarness& h) {
  std::vector<std::string> out;
  for (const RecordedRequest& r : h.server->requests())
    out.push_back(r.method + " " + r.target);
  return out;
}

// A non-empty token is what counts as signed in for the helpers here: serviceHarness and searchFor
// both test authToken and ignore authUser.
AppState signedIn() {
  AppState s = defaultAppState();
  s.authToken = "token-1";
  s.authUser = "ana";
  return s;
}

// Signed-in harnesses are not started: Start would download the cloud presets first.
EditorHarness serviceHarness(AppState s = defaultAppState()) {
  // Read before the return statement moves s away; afterwards the token in s could no longer be
  // relied on.
  const bool signedIn = !s.authToken.empty();
  return EditorHarness(std::move(s), EditorHarnessOptions{.start = !signedIn, .fakeService = true});
}

// Focuses the header's search field, replaces its text and presses Enter (no wait).
std::string searchFor(EditorHarness& h, std::string_view text) {
  // The header is laid out differently with and without an account, so the field's place is worked
  // out from the current sign-in state.
  const auto g = headerGeometry(*h.fonts, 960, !h.state.authToken.empty());
  std::string s = clickAt(g.searchField);
  // One Backspace for each byte of the text held at this moment. The script is built before it
  // runs, so earlier steps that change the search must already have been run, or the count is
  // wrong.
  for (size_t i = 0; i < h.ed->commSearch.size(); ++i)
    s += "key Backspace\n";
  return s + "text \"" + std::string(text) + "\"\nkey Enter\n";
}

// Each choice must keep the earlier ones: the last request carries game, sort and search together.
// The expected targets also fix the order of the parameters: game, limit, q, sort.
TEST(CommunityRequests, BrowseFollowsGameSortAndSearch) {
  EditorHarness h = serviceHarness();
  h.server->setReply(200, pageJson(sampleItems(3)));
  h.run(openCommunity(*h.fonts));
  EXPECT_EQ(h.ed->commItems.size(), 3u);

  // Rebuilt after each choice with the labels now shown, because the toolbar's geometry depends on
  // the chosen game and sort.
  CommunityGeometry c = communityGeometry(*h.fonts);
  h.run(clickAt(c.gameButton()) + clickAt(c.gameRow(1)) + "wait 50\n");  // Valorant
  c = communityGeometry(*h.fonts, CommunityMode::Explore, "Valorant");
  h.run(clickAt(c.sortButton()) + clickAt(c.sortRow(1)) + "wait 50\n");  // Newest
  c = communityGeometry(*h.fonts, CommunityMode::Explore, "Valorant", "Newest");
  // Choosing the sort that is already set still sends a request, which is why the same target
  // stands twice in the expected list.
  h.run(clickAt(c.sortButton()) + clickAt(c.sortRow(1)) + "wait 50\n");  // Newest again
  // The outer spaces are trimmed and the inner one is sent as a plus sign, so this text goes out
  // as q=red+dot.
  h.run(searchFor(h, "  red dot ") + "wait 50\n");

  EXPECT_EQ(targets(h), (std::vector<std::string>{
                            "GET /api/crosshairs?limit=24&sort=popular",
                            "GET /api/crosshairs?game=valorant&limit=24&sort=popular",
                            "GET /api/crosshairs?game=valorant&limit=24&sort=newest",
                            "GET /api/crosshairs?game=valorant&limit=24&sort=newest",
                            "GET /api/crosshairs?game=valorant&limit=24&q=red+dot&sort=newest",
                        }));
}

TEST(CommunityRequests, TheGameMenuOffersEveryCatalogGameAndAsksForItsTag) {
  EditorHarness h = serviceHarness();
  h.server->setReply(200, pageJson(sampleItems(1)));
  h.run(openCommunity(*h.fonts));
  const CommunityGeometry c = communityGeometry(*h.fonts);  // the menu's rows stay put

  std::set<std::string> offered;
  // Runs to size() inclusive, since the menu has one row more than the catalog: the one for any
  // game.
  for (size_t k = 0; k <= kGameCatalog.size(); ++k) {
    h.run(clickAt(c.gameButton()) + clickAt(c.gameRow(static_cast<int64_t>(k))) + "wait 50\n");
    const std::string game = h.ed->commGame;
    offered.insert(game);
    // The any-game choice is expressed by leaving the parameter out; its own tag is not sent to
    // the service.
    const std::string filter = game == kAnyGameFilter ? "" : "game=" + game + "&";
    EXPECT_EQ(targets(h).back(), "GET /api/crosshairs?" + filter + "limit=24&sort=popular");
  }
  std::set<std::string> every{std::string(kAnyGameFilter)};
  for (const GameEntry& g : kGameCatalog)
    every.insert(std::string(g.tag));
  // There are size() + 1 clicks and as many expected tags, so two rows choosing the same game
  // would leave another one out of the set and fail here.
  EXPECT_EQ(offered, every) << "each row chooses another game, and every game has a row";
}

TEST(CommunityRequests, AFetchWaitsForNoRunningFetchAndItsListArrivesAsAResult) {
  EditorHarness h = serviceHarness();
  h.server->setReply(200, pageJson(sampleItems(3)));
  // Set by hand to stand for a fetch under way. The next start must return without queueing
  // anything, so draining the tasks leaves the request log empty.
  h.ed->commLoading = true;  // one runs already
  startCommunityFetch(*h.ed);
  h.tasks.runUntilIdle();
  EXPECT_TRUE(h.server->requests().empty());

  h.ed->commLoading = false;
  startCommunityFetch(*h.ed);
  // Draining the tasks makes the request but does not touch the editor's list. runResults applies
  // the reply, and commLoading stays true until then, so a fetch started in between would still be
  // refused.
  h.tasks.runUntilIdle();  // the request is made; its list waits for the editor's thread
  EXPECT_EQ(h.server->onlyRequest().target, "/api/crosshairs?limit=24&sort=popular");
  EXPECT_TRUE(h.ed->commItems.empty());
  EXPECT_TRUE(h.ed->commLoading);
  EXPECT_TRUE(h.ed->runResults());
  EXPECT_EQ(h.ed->commItems.size(), 3u);
  EXPECT_TRUE(h.ed->commLoaded);
  EXPECT_FALSE(h.ed->commLoading);
}

TEST(CommunityRequests, MyUploadsAsksOnlyWhenSignedIn) {
  {
    EditorHarness h = serviceHarness();
    h.server->setReply(200, pageJson(sampleItems(2)));
    h.run(openCommunity(*h.fonts));
    // Signed out, the switch clears the Explore list and counts as loaded without an error, which
    // lets the page show its empty state instead of waiting for a reply.
    h.run(clickAt(communityGeometry(*h.fonts).myUploads()) + "wait 50\n");
    EXPECT_EQ(h.server->requests().size(), 1u) << "only the Explore list was asked for";
    EXPECT_TRUE(h.ed->commItems.empty());
    EXPECT_TRUE(h.ed->commLoaded);
    EXPECT_EQ(h.ed->commError, "");
  }
  {
    EditorHarness h = serviceHarness(signedIn());
    // Set before the page opens, so that its very first fetch is for the uploads. Otherwise an
    // Explore request would come first and onlyRequest would not hold.
    h.ed->commMode = CommunityMode::MyUploads;
    h.server->setReply(200, testing::itemsJson(sampleItems(2)));
    h.run(openCommunity(*h.fonts, true));
    const RecordedRequest r = h.server->onlyRequest();
    EXPECT_EQ(r.target, "/api/me/crosshairs");
    EXPECT_EQ(r.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(h.ed->commItems.size(), 2u);
  }
}

TEST(CommunityRequests, FailuresShowTheTransportText) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"service error member", replyOf(500, R"({"error":"database is down"})"), "database is down"},
      {"bare status", replyOf(502, ""), "HTTP 502"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorHarness h = serviceHarness();
    h.server->setReply(200, pageJson(sampleItems(2)));
    h.run(openCommunity(*h.fonts));
    // The first list loads normally and just the search after it fails, so there are two earlier
    // items to keep. A JSON error member is shown as it is; with an empty body the status stands
    // in for it.
    h.server->setReply(c.reply);
    h.run(searchFor(h, "x") + "wait 50\n");
    EXPECT_EQ(h.ed->commError, c.shown);
    EXPECT_EQ(h.ed->commItems.size(), 2u) << "the earlier list is kept, though not shown";
  }

  AppState s = defaultAppState();
  // Nothing listens on this port, so no HTTP reply exists to take a text from, and the message
  // names the server's address instead.
  const uint16_t port = testing_support::FakeHttpServer::unusedPort();
  s.serverUrl = "http://127.0.0.1:" + std::to_string(port);
  EditorHarness h(s);
  h.run(openCommunity(*h.fonts));
  EXPECT_EQ(h.ed->commError, "server unreachable (" + s.serverUrl + ")");
}

TEST(CommunityRequests, AResultForAnEarlierChoiceIsDroppedAndTheCurrentOneFetched) {
  EditorHarness h = serviceHarness();
  // The two lists differ in length and first id (5 items from 1, or 2 items from 100), so the
  // checks below can tell which reply was written.
  h.server->setHandler([](const RecordedRequest& r) {
    const bool newest = r.target.find("sort=newest") != std::string::npos;
    return replyOf(200, pageJson(sampleItems(newest ? 2 : 5, newest ? 100 : 1)));
  });
  // The page's first fetch is queued; before it runs the user picks another sort and mode.
  const CommunityGeometry c = communityGeometry(*h.fonts);
  // A bare click without the wait that openCommunity brings: the list must still be loading when
  // the sort is changed.
  h.run(clickAt(headerGeometry(*h.fonts, 960, false).communityTab));
  ASSERT_TRUE(h.ed->commLoading);
  h.run(clickAt(c.sortButton()) + clickAt(c.sortRow(1)));
  EXPECT_EQ(h.ed->commSort, "newest");
  h.run("wait 50\n");

  // The popular request still goes out because it was already queued. Its five items are dropped
  // on arrival, and the newest list is then fetched without another press.
  EXPECT_EQ(targets(h), (std::vector<std::string>{"GET /api/crosshairs?limit=24&sort=popular",
                                                  "GET /api/crosshairs?limit=24&sort=newest"}));
  ASSERT_EQ(h.ed->commItems.size(), 2u);
  EXPECT_EQ(h.ed->commItems[0].id, 100);
  EXPECT_FALSE(h.ed->commLoading);

  // A search asked for while a fetch runs is fetched once that one ends.
  h.run(searchFor(h, "first"));
  // The second search finds the first one's fetch still running. Both are sent, one after the
  // other, each with the text it was started for, giving four requests in all.
  h.run(searchFor(h, "second") + "wait 50\n");
  const std::vector<std::string> all = targets(h);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[2], "GET /api/crosshairs?limit=24&q=first&sort=newest");
  EXPECT_EQ(all[3], "GET /api/crosshairs?limit=24&q=second&sort=newest");
}

TEST(CommunityRequests, ShareCodeIsLookedUpOnceThenImportedAndCounted) {
  EditorHarness h = serviceHarness();
  WireItem item;
  item.id = 42;
  item.name = "Night Dot";
  item.code = "KV-AB12CD";
  item.config = R"({"color":"#ff0000","dotSize":4})";
  // Three kinds of request are told apart: the lookup by its exact target, lists by the question
  // mark, and the import count by falling through to an empty 200.
  h.server->setHandler([&](const RecordedRequest& r) {
    if (r.target == "/api/crosshairs/KV-AB12CD") return replyOf(200, testing::itemJson(item));
    if (r.target.starts_with("/api/crosshairs?")) return replyOf(200, pageJson({}));
    return replyOf(200, "");
  });
  h.run(openCommunity(*h.fonts));
  const int64_t changesBefore = h.configChanges();

  // Enter three times while the lookup is under way, then once more after it.
  h.run(searchFor(h, " kv-ab12cd ") + "key Enter\nkey Enter\nwait 50\n");
  // The typed code is trimmed and upper-cased for the lookup, and the two extra presses of Enter
  // add neither a lookup nor an import. The import is counted by the item's id, 42, not by its
  // code.
  EXPECT_EQ(targets(h), (std::vector<std::string>{"GET /api/crosshairs?limit=24&sort=popular",
                                                  "GET /api/crosshairs/KV-AB12CD",
                                                  "POST /api/crosshairs/42/import"}));
  EXPECT_EQ(h.state.activePreset, "Night Dot");
  ASSERT_TRUE(h.state.customPresets.contains("Night Dot"));
  EXPECT_EQ(h.state.customPresets["Night Dot"].color, "#ff0000");
  EXPECT_EQ(h.state.config.dotSize, 4);
  EXPECT_EQ(h.session->overlayCrosshair, h.state.config) << "the host is told";
  EXPECT_EQ(h.ed->statusToast, "Imported \"Night Dot\" (KV-AB12CD)");
  EXPECT_FALSE(h.ed->statusIsError);
  EXPECT_GT(h.configChanges(), changesBefore);
  EXPECT_EQ(h.ed->commSearch, " kv-ab12cd ") << "the search text stays";

  // Enter alone is enough, as the search text is still there. It adds one lookup and one import
  // count, taking the total from three to five.
  h.run("key Enter\nwait 50\n");
  EXPECT_EQ(h.server->requests().size(), 5u) << "a finished lookup may be repeated";
}

TEST(CommunityRequests, CodeLookupFailureToastsAndShortCodesAreSearches) {
  EditorHarness h = serviceHarness();
  h.server->setHandler([](const RecordedRequest& r) {
    if (r.target.starts_with("/api/crosshairs?")) return replyOf(200, pageJson({}));
    return replyOf(404, R"({"error":"crosshair not found"})");
  });
  h.run(openCommunity(*h.fonts));
  // Six bytes are enough for a code lookup. The toast puts its own words before the service's
  // error text, and no preset is created.
  h.run(searchFor(h, "KV-ZZZ") + "wait 50\n");
  EXPECT_EQ(h.ed->statusToast, "Code not found: crosshair not found");
  EXPECT_TRUE(h.ed->statusIsError);
  EXPECT_TRUE(h.state.customPresets.empty());

  h.run(searchFor(h, "kv-ab") + "wait 50\n");  // five bytes: a search
  EXPECT_EQ(targets(h).back(), "GET /api/crosshairs?limit=24&q=kv-ab&sort=popular");
}

// Ids run 1 to 24 on the first page, 24 to 47 on the second and 48 to 52 on the third. Without the
// repeated 24 that makes 24 + 23 + 5 = 52 items.
TEST(CommunityRequests, ScrollingToTheEndAppendsFurtherPages) {
  EditorHarness h = serviceHarness();
  h.server->setHandler([](const RecordedRequest& r) {
    if (r.target.find("page=2") != std::string::npos) {
      // One crosshair of the first page again (the order shifted), then new ones.
      std::vector<WireItem> items = sampleItems(23, 25);
      // The repeat brings this page up to 24 entries, the full limit, so a third page is asked for
      // although just 23 of them are new.
      items.insert(items.begin(), sampleItems(1, 24)[0]);
      return replyOf(200, pageJson(items, 2));
    }
    if (r.target.find("page=3") != std::string::npos) {
      return replyOf(200, pageJson(sampleItems(5, 48), 3));
    }
    return replyOf(200, pageJson(sampleItems(24)));
  });
  h.run(openCommunity(*h.fonts));
  EXPECT_EQ(h.server->requests().size(), 1u) << "the first page is not at its end yet";

  // Far more than the list's height: a wheel of 250 scrolls 100 pixels, so this asks for 4800,
  // while 24 cards in four columns fill six rows of 240, or 1440.
  h.run("wheel -12000\nwait 1000\n");
  ASSERT_EQ(h.ed->commItems.size(), 47u) << "the repeated crosshair is listed once";
  EXPECT_EQ(h.ed->commItems[24].id, 25);
  // The first wheel brings in page three. The second would ask for page four if five items, fewer
  // than the limit of 24, were not taken as the end.
  h.run("wheel -12000\nwait 1000\nwheel -12000\nwait 1000\n");
  EXPECT_EQ(targets(h), (std::vector<std::string>{
                            "GET /api/crosshairs?limit=24&sort=popular",
                            "GET /api/crosshairs?limit=24&page=2&sort=popular",
                            "GET /api/crosshairs?limit=24&page=3&sort=popular",
                        }))
      << "a short page is the last";
  EXPECT_EQ(h.ed->commItems.size(), 52u);
  EXPECT_FALSE(h.ed->hasActiveAnimations()) << "the scroll stops at the last row";
}

TEST(CommunityRequests, LikesNeedASignInAndApplyOnlyToTheSameItem) {
  {
    EditorHarness h = serviceHarness();
    h.server->setReply(200, pageJson(sampleItems(2)));
    h.run(openCommunity(*h.fonts) + clickAt(CommunityGeometry::likeButton(0)) + "wait 50\n");
    // The press turns into a sign-in prompt with the reason shown and the first field focused. The
    // request count stays at one, the list itself, so no like was sent.
    EXPECT_EQ(h.ed->activeModal, "login");
    EXPECT_EQ(h.ed->modalError, "Sign in to like crosshairs.");
    EXPECT_EQ(h.ed->input.focusedId, "login_ident");
    EXPECT_EQ(h.server->requests().size(), 1u);
  }
  EditorHarness h = serviceHarness(signedIn());
  h.server->setHandler([](const RecordedRequest& r) {
    if (r.target.ends_with("/like")) return replyOf(200, R"({"liked":true,"likes_count":77})");
    return replyOf(200, pageJson(sampleItems(3)));
  });
  h.run(openCommunity(*h.fonts, true));
  h.run(clickAt(CommunityGeometry::likeButton(1)));
  EXPECT_EQ(h.ed->commItems[1].likesCount, 6) << "nothing changes before the reply";
  h.run("wait 50\n");
  EXPECT_EQ(targets(h).back(), "POST /api/crosshairs/2/like");
  // The count is taken from the reply, not raised by one: it goes from 6 to 77.
  EXPECT_EQ(h.ed->commItems[1].likesCount, 77);
  EXPECT_TRUE(h.ed->commItems[1].likedByMe);

  // The list is replaced while a like is on its way: the item now at that place is another.
  h.run(clickAt(CommunityGeometry::likeButton(2)));
  // Changing the id in place has the same effect as a new list. The reply for crosshair 3 finds
  // 999 at index 2 and is dropped, so the count stays 9 instead of becoming 77.
  h.ed->commItems[2].id = 999;
  h.run("wait 50\n");
  EXPECT_EQ(h.ed->commItems[2].likesCount, 9);
  EXPECT_FALSE(h.ed->commItems[2].likedByMe);
}

}  // namespace
}  // namespace pinmark
