// The settings dialog: the overlay offset sliders and "Reset to Center" (saved, never uploaded),
// the account page's actions (sign-out in place, the account dialog in its place, the cloud
// download), the navigation highlight gliding and keeping its page between openings, the About
// page's memory reading, and golden frames of every page.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/dialogs/settings_dialog_account_layout.h"
#include "editor/dialogs/settings_dialog_layout.h"
#include "editor/dialogs/settings_dialog_overlay_layout.h"
#include "editor/dialogs/settings_dialog_pages.h"
#include "editor_test_support.h"
#include "golden_image.h"
#include "header_geometry.h"
#include "render/pixels.h"
#include "ui/palette.h"
#include "ui/widgets.h"

namespace pinmark {
namespace {

using testing::clickAt;
using testing::EditorHarness;
using testing::EditorHarnessOptions;
using testing_support::compareWithGolden;
using testing_support::GoldenOutcome;
using testing_support::RecordedRequest;

using testing::kH;
using testing::kW;
// The dialog and its pages in the 960 x 620 window.
const SettingsDialogLayout kDialog = settingsDialogLayout(kW, kH, kNavPageCount);
const OverlayPageLayout kOverlayPage = overlayPageLayout(kDialog.page);
const AccountPageLayout kAccountPage = accountPageLayout(kDialog.page);

Point navItem(size_t k) {
  return kDialog.navItems.at(k).center();
}
// The accent bar of the highlight drawn at top y (a pixel in its middle).
Point accentBarAt(int64_t top) {
  const Rect highlight = SettingsDialogLayout::navHighlight(kDialog.navItems[0], top);
  const Rect bar = SettingsDialogLayout::navAccent(highlight);
  return {bar.x + 1, bar.center().y};
}
int64_t navTop(size_t k) {
  return kDialog.navItems.at(k).y;
}

const Point kResetButton = kOverlayPage.reset.center();
const Point kSyncButton = kAccountPage.sync.center();
const Point kSignOutButton = kAccountPage.signOut.center();
const Point kSignInButton = kAccountPage.signIn.center();
const Point kCloseButton = kDialog.close.center();

// The mouse parked on the window's empty bottom-left margin, animations left to settle.
constexpr const char* kSettle = "move 4 610\nwait 1000\n";

AppState withOwnPreset() {
  AppState s = defaultAppState();
  s.customPresets["Mine"] = defaultConfig();
  s.activePreset = "Mine";
  s.config = defaultConfig();
  return s;
}

AppState signedIn(AppState s = withOwnPreset()) {
  s.authToken = "token-1";
  s.authUser = "ana";
  return s;
}

// Opens the settings dialog on page tab and lets it settle.
void openSettings(EditorHarness& h, int tab) {
  h.ed->settingsNavTab = tab;
  h.ed->openModal(modal::kSettings);
  h.run(kSettle);
}

std::vector<RecordedRequest> downloads(const EditorHarness& h) {
  std::vector<RecordedRequest> out;
  for (const RecordedRequest& r : h.server->requests()) {
    if (r.method == "GET" && r.target.starts_with("/api/me/crosshairs")) out.push_back(r);
  }
  return out;
}

// --- Overlay page -----------------------------------------------------------------------------

TEST(SettingsDialogOverlay, DraggingOffsetXToTheLeftEndSavesMinus50AndUploadsNothing) {
  EditorHarness h(signedIn(), {.fakeService = true});
  h.state.config.offsetY = 9;
  h.ed->syncFromConfig();
  openSettings(h, kNavOverlay);
  const size_t requestsBefore = h.server->requests().size();
  const int64_t savesBefore = h.configChanges();

  const SliderRowLayout row = sliderRowLayout(kOverlayPage.sliders[0]);
  const int64_t thumbX = row.track.x + row.track.w / 2;  // the value 0
  h.run("drag " + std::to_string(thumbX) + " " + std::to_string(row.centerY) + " 5 " +
        std::to_string(row.centerY) + "\nwait 3000\n");

  EXPECT_EQ(h.state.config.offsetX, -50);
  EXPECT_EQ(h.state.config.offsetY, 9);
  EXPECT_GT(h.configChanges(), savesBefore);
  EXPECT_EQ(h.ed->activeModal, modal::kSettings);
  // The offset belongs to no preset: the own preset is neither changed nor uploaded.
  EXPECT_EQ(h.state.customPresets["Mine"].offsetX, 0);
  EXPECT_EQ(h.server->requests().size(), requestsBefore);
}

TEST(SettingsDialogOverlay, ResetToCenterZeroesBothOffsetsAndSaves) {
  AppState s = defaultAppState();
  s.config.offsetX = 17;
  s.config.offsetY = -23;
  EditorHarness h(s);
  openSettings(h, kNavOverlay);
  const int64_t savesBefore = h.configChanges();

  h.run(clickAt(kResetButton));

  EXPECT_EQ(h.state.config.offsetX, 0);
  EXPECT_EQ(h.state.config.offsetY, 0);
  ASSERT_TRUE(h.session->overlayCrosshair.has_value());
  EXPECT_EQ(h.session->overlayCrosshair->offsetY, 0) << "the host is told";
  EXPECT_EQ(h.configChanges(), savesBefore + 1);
  EXPECT_EQ(h.ed->activeModal, modal::kSettings);
}

// --- Account page -----------------------------------------------------------------------------

TEST(SettingsDialogAccount, SignOutShowsTheSignedOutFormInTheSameDialog) {
  EditorHarness h(signedIn(), {.start = false});
  h.ed->profileData = UserProfile{};
  openSettings(h, kNavAccount);
  const int64_t savesBefore = h.configChanges();

  h.run(clickAt(kSignOutButton));

  EXPECT_EQ(h.state.authToken, "");
  EXPECT_EQ(h.state.authUser, "");
  EXPECT_EQ(h.ed->api->token(), "");
  EXPECT_FALSE(h.ed->profileData.has_value());
  EXPECT_FALSE(h.ed->statusToast.empty());
  EXPECT_FALSE(h.ed->statusIsError);
  EXPECT_EQ(h.configChanges(), savesBefore + 1);
  EXPECT_EQ(h.ed->activeModal, modal::kSettings);
  // The page now offers the signed-out form's button.
  h.run(clickAt(kSignInButton));
  EXPECT_EQ(h.ed->activeModal, modal::kLogin);
}

TEST(SettingsDialogAccount, ALongUserNameStaysInsideTheCard) {
  // The same page for a short name and for the longest one the service might send: right of
  // the card, the two frames do not differ.
  auto frameFor = [](const std::string& user) {
    AppState s = signedIn();
    s.authUser = user;
    EditorHarness h(s, {.start = false});
    openSettings(h, kNavAccount);
    return h.frame();
  };
  const RgbaImage shortName = frameFor("ana");
  const RgbaImage longName = frameFor(std::string(400, 'W'));
  int64_t differing = 0;
  // Right of the user's card, on its rows.
  const Rect& card = kAccountPage.userCard;
  for (int64_t y = card.y; y < card.bottom(); ++y) {
    for (int64_t x = card.right(); x < kW; ++x)
      differing += shortName.pixel(x, y) != longName.pixel(x, y);
  }
  EXPECT_EQ(differing, 0);
}

TEST(SettingsDialogAccount, SignInRegisterReplacesTheDialogByTheAccountDialogInOneClick) {
  EditorHarness h;
  h.ed->authTab = 1;  // the account dialog keeps the tab it showed last
  h.ed->modalError = "left over";
  openSettings(h, kNavAccount);

  h.run(clickAt(kSignInButton));

  EXPECT_EQ(h.ed->activeModal, modal::kLogin);
  EXPECT_EQ(h.ed->input.focusedId, "login_ident");
  EXPECT_EQ(h.ed->authTab, 1);
  EXPECT_EQ(h.ed->modalError, "");
  // The press that opened it is not taken by the account dialog as a press outside it.
  h.run(kSettle);
  EXPECT_EQ(h.ed->activeModal, modal::kLogin);
}

TEST(SettingsDialogAccount, SyncPresetsNowStartsTheCloudDownloadQuietly) {
  EditorHarness h(signedIn(), {.fakeService = true});
  openSettings(h, kNavAccount);
  const size_t before = downloads(h).size();  // the one Start made

  h.run(clickAt(kSyncButton) + "wait 100\n");

  const std::vector<RecordedRequest> after = downloads(h);
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(after.back().header("Authorization"), "Bearer token-1");
  EXPECT_EQ(h.ed->statusToast, "");  // the download reports nothing itself
  EXPECT_EQ(h.ed->activeModal, modal::kSettings);
}

// --- Navigation -------------------------------------------------------------------------------

TEST(SettingsDialogNavigation, TheHighlightGlidesToTheChosenPageOverSeveralFrames) {
  EditorHarness h;
  openSettings(h, kNavOverlay);
  ASSERT_EQ(h.pixel(accentBarAt(navTop(0)).x, accentBarAt(navTop(0)).y), ColorAccent);

  h.run(clickAt(navItem(3)));
  EXPECT_EQ(h.ed->settingsNavTab, kNavAbout);
  EXPECT_TRUE(h.ed->hasActiveAnimations());

  // Each frame moves the highlight further down, drawn where the eased value says, until it
  // rests on the chosen page.
  std::vector<double> ys{h.ed->pageAnim.settingsNavY};
  for (int i = 0; i < 60 && h.ed->hasActiveAnimations(); ++i) {
    h.run("move " + std::to_string(4 + i % 2) + " 610\n");  // the pointer moves: a frame
    ys.push_back(h.ed->pageAnim.settingsNavY);
    const int64_t top = roundToInt64(ys.back());
    EXPECT_EQ(h.pixel(accentBarAt(top).x, accentBarAt(top).y), ColorAccent) << "frame " << i;
  }
  int64_t between = 0;
  for (size_t i = 1; i < ys.size(); ++i) {
    EXPECT_GE(ys[i], ys[i - 1]);
    if (ys[i] > navTop(0) && ys[i] < navTop(3)) ++between;
  }
  EXPECT_GE(between, 4);
  EXPECT_EQ(ys.back(), navTop(3));
  EXPECT_FALSE(h.ed->hasActiveAnimations());
}

TEST(SettingsDialogNavigation, ThePageIsKeptBetweenOpeningsAndTheHighlightStartsInPlace) {
  EditorHarness h;
  // The first opening draws the highlight on the page at once, not gliding in from the top.
  h.ed->openModal(modal::kSettings);
  h.run("move 4 610\n");
  EXPECT_EQ(h.pixel(accentBarAt(navTop(0)).x, accentBarAt(navTop(0)).y), ColorAccent);

  h.run(clickAt(navItem(1)) + kSettle + clickAt(kCloseButton));
  ASSERT_EQ(h.ed->activeModal, "");

  h.ed->openModal(modal::kSettings);
  h.run("move 4 610\n");
  EXPECT_EQ(h.ed->settingsNavTab, kNavHotkeys);
  EXPECT_EQ(h.pixel(accentBarAt(navTop(1)).x, accentBarAt(navTop(1)).y), ColorAccent);
}

// --- About page -------------------------------------------------------------------------------

std::atomic<int> memoryReads{0};

std::optional<uint64_t> countedReading() {
  ++memoryReads;
  return uint64_t{34'000'000};
}

TEST(SettingsDialogAbout, MemoryIsMeasuredOnlyOnTheAboutPageAndAtMostOnceASecond) {
  memoryReads = 0;
  EditorHarness h;
  h.ed->readMemory = countedReading;
  openSettings(h, kNavOverlay);
  EXPECT_EQ(memoryReads, 0);

  h.run(clickAt(navItem(3)) + kSettle);  // many frames, within a second of the first reading
  EXPECT_EQ(memoryReads, 1);
  EXPECT_EQ(h.ed->aboutMemory, "32.4 MB working set");

  h.run("move 5 610\n");
  EXPECT_EQ(memoryReads, 2);  // a frame more than a second later measures again
}

TEST(SettingsDialogAbout, MemoryLineNamesWhatIsMeasured) {
  EXPECT_EQ(memoryLineText(uint64_t{34'000'000}), "32.4 MB working set");
  EXPECT_EQ(memoryLineText(UINT64_MAX), "17592186044416.0 MB working set");
  EXPECT_EQ(memoryLineText(std::nullopt), "not available on this system");
}

// --- Golden frames ----------------------------------------------------------------------------

struct Golden {
  const char* name;
  int tab;
  bool signedIn;
};

const Golden kGoldens[] = {
    {"overlay_page", kNavOverlay, false},     {"hotkeys_page", kNavHotkeys, false},
    {"account_signed_in", kNavAccount, true}, {"account_signed_out", kNavAccount, false},
    {"about_page", kNavAbout, false},
};

class SettingsGoldenFrames : public ::testing::TestWithParam<Golden> {};

TEST_P(SettingsGoldenFrames, MatchTheCommittedPicture) {
  const Golden& g = GetParam();
  AppState s = g.signedIn ? signedIn() : withOwnPreset();
  s.config.offsetX = 12;
  s.config.offsetY = -7;
  // Signed in without a service: Start would ask it for the presets, so it is not called.
  EditorHarness h(s, EditorHarnessOptions{.width = kW, .height = kH, .start = !g.signedIn});
  h.ed->readMemory = [] { return std::optional<uint64_t>{34'000'000}; };
  openSettings(h, g.tab);
  EXPECT_FALSE(h.ed->hasActiveAnimations()) << "the frame has not settled";
  const auto golden = std::filesystem::path(PINMARK_FIXTURES_DIR) / "editor" / "settings" /
                      (std::string(g.name) + ".png");
  if (compareWithGolden(h.frame(), golden) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "rewrote " << golden;
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsGoldenFrames, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace pinmark
