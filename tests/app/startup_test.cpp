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

using testing_support::readFile;
using testing_support::writeFile;

// Gives each test a directory named after it, collects log lines in memory and holds the log's
// clock still.
class StartupLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pinmark-startup-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since these tests depend on which
    // files exist.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    cfg_ = testing_support::fsPath(cfgFileFor(dir_));
    // The sink keeps a pointer to this fixture, so TearDown has to remove it before log_ is
    // destroyed.
    setLogSink([this](std::string_view line) { log_.emplace_back(line); });
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1714571109));
    // Captures the time by value because the logger calls this after SetUp has returned.
    setLogClock([when] { return when; });
  }
  void TearDown() override {
    setLogSink(nullptr);
    setLogClock(nullptr);
    fs::remove_all(dir_);
  }

  testing_support::TestPath dir_, cfg_;
  std::vector<std::string> log_;
};

// The dated prefix is the logger's; here only the text after it matters.
std::string withoutDate(const std::string& line) {
  // Cuts the first 20 characters; a line of 20 or fewer is returned whole, which also keeps substr
  // within range.
  return line.size() > 20 ? line.substr(20) : line;
}

// Loading must log one warning and leave the file's bytes untouched. The first save then moves the
// old content aside, logs a second line and leaves a config file that loads again.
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
    // The previous case leaves a saved config and its set-aside file behind; without this reset
    // the count of such files would grow from case to case.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.clear();
    writeFile(cfg_, c.bytes);

    StartupState s = loadStartupState(cfg_);
    EXPECT_EQ(s.state, defaultAppState()) << c.what;
    EXPECT_EQ(s.state.activePreset, "Default Cyan");
    ASSERT_EQ(log_.size(), 1u) << c.what;
    const std::string text = withoutDate(log_[0]);
    EXPECT_TRUE(text.starts_with("[Config] Warning: ")) << text;
    EXPECT_TRUE(text.ends_with(" (using defaults)\n")) << text;
    // A text longer than the two fixed parts together must carry a reason between them.
    EXPECT_GT(text.size(), std::string("[Config] Warning:  (using defaults)\n").size()) << text;
    EXPECT_EQ(readFile(cfg_), c.bytes) << c.what;

    // The first save keeps the unreadable file aside and says where it went.
    ASSERT_TRUE(s.store->save(s.state).ok()) << c.what;
    int keptAside = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().starts_with("config.json.broken-")) {
        EXPECT_EQ(readFile(entry.path()), c.bytes);
        ++keptAside;
      }
    }
    EXPECT_EQ(keptAside, 1) << c.what;
    EXPECT_EQ(log_.size(), 2u) << c.what;
    EXPECT_TRUE(loadAppState(cfg_).status.ok()) << c.what;
  }
}

// A directory cannot be read as a file, so this counts as a failed load with a warning, not as a
// missing file, and nothing is created in its place.
TEST_F(StartupLoad, DirectoryInPlaceOfTheFileIsReportedAndLeftAlone) {
  fs::create_directories(cfg_);
  StartupState s = loadStartupState(cfg_);
  EXPECT_EQ(s.state, defaultAppState());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_TRUE(withoutDate(log_[0]).starts_with("[Config] Warning: ")) << log_[0];
  EXPECT_TRUE(fs::is_directory(cfg_));
}

// A missing file is a normal first start: defaults are written at once and no warning appears.
TEST_F(StartupLoad, MissingFileIsCreatedAndAUsableFileIsLoadedWithoutAWarning) {
  StartupState fresh = loadStartupState(cfg_);
  EXPECT_EQ(fresh.state, defaultAppState());
  EXPECT_TRUE(fs::is_regular_file(cfg_));

  AppState mine = defaultAppState();
  // The values differ from the defaults, so equality after loading shows that they were really
  // read from the file. The & in the name has to survive the way through JSON as well.
  mine.customPresets["Mine & Yours"] = mine.config;
  mine.customPresets["Mine & Yours"].color = "#ff00ff";
  mine.activePreset = "Mine & Yours";
  mine.cloudIds["Mine & Yours"] = 42;
  mine.authUser = "player";
  ASSERT_TRUE(saveAppState(cfg_, mine).ok());

  StartupState loaded = loadStartupState(cfg_);
  EXPECT_EQ(loaded.state, mine);
  EXPECT_FALSE(loaded.store->loadFailed());
  // The log covers both loads of this test, the fresh one and the one after the save.
  EXPECT_EQ(log_, std::vector<std::string>{});
}

}  // namespace
}  // namespace pinmark
