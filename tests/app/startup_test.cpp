// Start-up's state loading: a usable file, a missing one, and files that cannot be used, which
// give the warning line, the default state, and stay as they are until the first save.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup_paths.h"
#include "base/log.h"
#include "config/state_file.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;
using testing_support::WriteFile;

// Gives each test a directory named after it, collects log lines in memory and fixes the clock, so
// that the number and text of warnings can be checked exactly.
class StartupLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pinmark-startup-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes what an interrupted earlier run may have left, since a leftover state file would
    // change what loading finds.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    cfg_ = cfgFileFor(dir_);
    // The line arrives as a view, so it is copied into a string that outlives the call.
    SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1714571109));
    SetLogClock([when] { return when; });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed, or a later log line would write into freed memory.
    SetLogSink(nullptr);
    SetLogClock(nullptr);
    fs::remove_all(dir_);
  }

  fs::path dir_, cfg_;
  std::vector<std::string> log_;
};

// The dated prefix is the logger's; here only the text after it matters.
std::string withoutDate(const std::string& line) {
  // The prefix is taken to be 20 characters long. A line no longer than that is returned whole, so
  // the text checks then fail visibly instead of the call throwing.
  return line.size() > 20 ? line.substr(20) : line;
}

// Follows each bad file through two stages: loading must only report it, and the first save must
// move its bytes aside and write a usable file in its place.
TEST_F(StartupLoad, UnusableFilesGiveTheWarningAndTheDefaultsAndStayUntilTheFirstSave) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a single character", "x"},
      {"an empty file", ""},
      {"a wrong type", R"({"activePreset": 5})"},
      {"a second value", R"({} {})"},
  };
  for (const auto& c : cases) {
    // The directory is rebuilt for each case, or the file kept aside by the previous one would be
    // counted again below.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.clear();
    WriteFile(cfg_, c.bytes);

    StartupState s = loadStartupState(cfg_);
    EXPECT_EQ(s.state, DefaultAppState()) << c.what;
    EXPECT_EQ(s.state.ActivePreset, "Default Cyan");
    ASSERT_EQ(log_.size(), 1u) << c.what;
    const std::string text = withoutDate(log_[0]);
    EXPECT_TRUE(text.starts_with("[Config] Warning: ")) << text;
    EXPECT_TRUE(text.ends_with(" (using defaults)\n")) << text;
    // The compared text is the warning with an empty reason between its two spaces, so being
    // longer proves that some reason is given.
    EXPECT_GT(text.size(), std::string("[Config] Warning:  (using defaults)\n").size()) << text;
    // Loading alone must not touch the file, so the user can still repair it by hand.
    EXPECT_EQ(ReadFile(cfg_), c.bytes) << c.what;

    // The first save keeps the unreadable file aside and says where it went.
    ASSERT_TRUE(s.store->Save(s.state).ok()) << c.what;
    int keptAside = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().starts_with("config.json.broken-")) {
        EXPECT_EQ(ReadFile(entry.path()), c.bytes);
        ++keptAside;
      }
    }
    EXPECT_EQ(keptAside, 1) << c.what;
    // One line comes from the load and one from the save that moved the file.
    EXPECT_EQ(log_.size(), 2u) << c.what;
    EXPECT_TRUE(LoadAppState(cfg_).status.ok()) << c.what;
  }
}

// A directory exists but cannot be read as a file, so it must count as unusable, not as missing.
// Otherwise start-up would try to create the file there.
TEST_F(StartupLoad, DirectoryInPlaceOfTheFileIsReportedAndLeftAlone) {
  fs::create_directories(cfg_);
  StartupState s = loadStartupState(cfg_);
  EXPECT_EQ(s.state, DefaultAppState());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_TRUE(withoutDate(log_[0]).starts_with("[Config] Warning: ")) << log_[0];
  EXPECT_TRUE(fs::is_directory(cfg_));
}

// A missing file is the normal first start: defaults are written at once, without a warning. The
// log is checked at the end, so it covers both loads.
TEST_F(StartupLoad, MissingFileIsCreatedAndAUsableFileIsLoadedWithoutAWarning) {
  StartupState fresh = loadStartupState(cfg_);
  EXPECT_EQ(fresh.state, DefaultAppState());
  EXPECT_TRUE(fs::is_regular_file(cfg_));

  AppState mine = DefaultAppState();
  // The ampersand checks that a preset name survives the file unchanged in all three places that
  // use it: the preset map, the active name and the cloud ID map.
  mine.CustomPresets["Mine & Yours"] = mine.Config;
  mine.CustomPresets["Mine & Yours"].Color = "#ff00ff";
  mine.ActivePreset = "Mine & Yours";
  mine.CloudIDs["Mine & Yours"] = 42;
  mine.AuthUser = "player";
  ASSERT_TRUE(SaveAppState(cfg_, mine).ok());

  StartupState loaded = loadStartupState(cfg_);
  EXPECT_EQ(loaded.state, mine);
  EXPECT_FALSE(loaded.store->loadFailed());
  EXPECT_EQ(log_, std::vector<std::string>{});
}

}  // namespace
}  // namespace pinmark
