// Community page frames compared pixel for pixel with committed pictures in
// tests/fixtures/editor/community/: the card grid (also with hostile service texts), the game menu
// open over it, loading, the error state, and both empty states. PINMARK_REGEN_GOLDEN=1 rewrites
// them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "community_test_support.h"
#include "golden_image.h"

namespace pinmark {
namespace {

using testing::CommunityGeometry;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing_support::compareWithGolden;
using testing_support::GoldenOutcome;

constexpr const char* kSettle = "move 4 610\nwait 1000\n";

struct CommunityGolden {
  const char* name;
  // Prepares the editor (fields set before the page shows) and returns the script.
  std::function<std::string(EditorHarness&)> setUp;
  bool service = true;  // served by the loopback fake (else the address below, never asked)
};

// The script line that opens the page (which starts no fetch when the list is already loaded
// or loading).
std::string showPage(EditorHarness& h) {
  return testing::openCommunity(*h.fonts);
}

std::string serveList(EditorHarness& h, int64_t n) {
  h.server->setReply(200, testing::pageJson(testing::sampleItems(n)));
  return showPage(h);
}

const CommunityGolden kGoldens[] = {
    {"grid", [](EditorHarness& h) { return serveList(h, 12) + kSettle; }},
    {"grid_hover_and_scrolled",
     [](EditorHarness& h) {
       return serveList(h, 12) + "wheel -120\nwait 1000\n" + "move " +
              std::to_string(CommunityGeometry::card(5).x + 100) + " 380\nwait 1000\n";
     }},
    {"hostile_texts",
     [](EditorHarness& h) {
       h.server->setReply(200, testing::pageJson(testing::hostileItems(8)));
       return showPage(h) + kSettle;
     }},
    {"game_menu_open",
     [](EditorHarness& h) {
       const std::string load = serveList(h, 12);
       const CommunityGeometry c = testing::communityGeometry(*h.fonts);
       return load + testing::clickAt(c.gameButton()) + "move " + std::to_string(c.gameRow(2).x) +
              " " + std::to_string(c.gameRow(2).y) + "\nwait 1000\n";
     }},
    {"loading",
     [](EditorHarness& h) {
       h.ed->commLoading = true;
       return showPage(h) + kSettle;
     },
     false},
    {"error",
     [](EditorHarness& h) {
       h.ed->commLoaded = true;
       h.ed->commError = "server unreachable (http://127.0.0.1:8080)";
       return showPage(h) + kSettle;
     },
     false},
    {"empty_search", [](EditorHarness& h) { return serveList(h, 0) + kSettle; }},
    {"empty_uploads_signed_out",
     [](EditorHarness& h) {
       h.ed->commMode = CommunityMode::MyUploads;
       return showPage(h) + kSettle;
     },
     false},
};

class CommunityGoldenFrames : public ::testing::TestWithParam<CommunityGolden> {};

TEST_P(CommunityGoldenFrames, MatchTheCommittedPicture) {
  const CommunityGolden& g = GetParam();
  AppState state = defaultAppState();
  state.serverUrl = "http://127.0.0.1:8080";
  EditorHarness h(state, EditorHarnessOptions{.fakeService = g.service});
  h.run(g.setUp(h));
  EXPECT_FALSE(h.ed->hasActiveAnimations()) << "the frame has not settled";
  const auto golden = std::filesystem::path(PINMARK_FIXTURES_DIR) / "editor" / "community" /
                      (std::string(g.name) + ".png");
  if (compareWithGolden(h.frame(), golden) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "rewrote " << golden;
  }
}

INSTANTIATE_TEST_SUITE_P(Community, CommunityGoldenFrames, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<CommunityGolden>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace pinmark
