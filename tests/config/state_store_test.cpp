// Saving through the state store: crash-safe replacement, serialised concurrent saves, and
// keeping a state file that failed to load.
#include "config/state_store.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/file_path.h"
#include "config/state_file.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

using testing_support::readFile;
using testing_support::writeFile;

// Covers saving as a whole: first the replacement of the file by saveAppState, then StateStore,
// which adds a lock-step between load and save. The store's load remembers whether the file was
// unreadable, and the first save after such a load sets that file aside before writing. Tests
// therefore load first, save next, and then compare the directory listing and the logged lines,
// which show leftovers that a look at config.json alone would miss.
class StateStoreTest : public testing_support::TempDirTest {
 protected:
  // Sorted because a directory iterator gives no fixed order, and tests compare the whole list.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      out.push_back(pathToUtf8(e.path().filename()));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(StateStoreTest, InterruptedSaveLeavesTheOldFile) {
  const auto file = dir_ / "config.json";
  writeFile(file, "old contents");
  AppState s = defaultAppState();
  s.activePreset = "new";
  const std::string want = *encodeAppState(s);

  AtomicWriteOptions crash;
  // The hook runs when the temporary file is written but has not yet taken the place of the
  // target. Its failure ends the save at that point and is returned to the caller.
  crash.beforeReplace = [&](const FilePath& temp) {
    // The temporary file has to share the target's directory: a rename is atomic only within one
    // file system.
    EXPECT_EQ(temp.parent(), testing_support::filePath(file).parent());
    EXPECT_EQ(readFile(temp), want);  // complete and flushed before the replace
    return Status::fail("simulated crash");
  };
  EXPECT_EQ(saveAppState(file, s, crash).error(), "simulated crash");
  EXPECT_EQ(readFile(file), "old contents");
  EXPECT_EQ(names(), std::vector<std::string>{"config.json"});  // no temporary file left

  // A directory that does not exist: an error, nothing created.
  EXPECT_FALSE(saveAppState(dir_ / "missing" / "config.json", s).ok());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));

  ASSERT_TRUE(saveAppState(file, s).ok());
  EXPECT_EQ(readFile(file), want);
}

TEST_F(StateStoreTest, ConcurrentSavesLeaveOneCompleteState) {
  const auto file = dir_ / "config.json";
  StateStore store(file);
  ASSERT_EQ(store.load(), defaultAppState());
  constexpr int kThreads = 4;
  constexpr int kSaves = 10;
  std::vector<std::thread> threads;
  // One slot for each thread, so the threads need no lock to report a failure.
  std::vector<Status> failures(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop goes on changing it; the rest may be
    // references, since the threads are joined before those objects end.
    threads.emplace_back([&, t] {
      // Each thread keeps adding to its own state, so its tenth save holds ten presets and none
      // from other threads.
      AppState s = defaultAppState();
      for (int i = 0; i < kSaves; ++i) {
        s.activePreset = "thread " + std::to_string(t);
        s.customPresets["p" + std::to_string(t) + "-" + std::to_string(i)] = defaultConfig();
        Status st = store.save(s);
        if (!st.ok()) failures[t] = st;
      }
    });
  }
  for (auto& th : threads)
    th.join();
  for (const Status& f : failures)
    EXPECT_TRUE(f.ok()) << f.error();

  LoadResult r = loadAppState(file);
  ASSERT_TRUE(r.status.ok()) << r.status.error();
  // Whichever save came last overall was also its thread's last, so it holds exactly 10 presets. A
  // mixture of two states would give another number.
  EXPECT_EQ(r.state.customPresets.size(), static_cast<size_t>(kSaves));  // one thread's last
  EXPECT_EQ(names(), std::vector<std::string>{"config.json"});
}

TEST_F(StateStoreTest, UnreadableFileIsKeptBeforeTheFirstSave) {
  const auto file = dir_ / "config.json";
  writeFile(file, "x");
  // Years count from 1900 and months from 0, so these fields mean 13:45:09 on 1 May 2024 in local
  // time, which appears in the file name as 20240501-134509. The -1 lets mktime work out daylight
  // saving.
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 4;
  tm.tm_mday = 1;
  tm.tm_hour = 13;
  tm.tm_min = 45;
  tm.tm_sec = 9;
  tm.tm_isdst = -1;
  const std::time_t when = std::mktime(&tm);
  // The first free name is taken: an earlier set-aside file of the same second exists.
  writeFile(dir_ / "config.json.broken-20240501-134509", "earlier");

  std::vector<std::string> lines;
  // The first callback collects the log lines and the second replaces the clock, which makes the
  // name of the set-aside file predictable.
  StateStore store(
      file, [&](std::string_view line) { lines.emplace_back(line); }, [&] { return when; });
  AppState s = store.load();
  EXPECT_EQ(s, defaultAppState());
  ASSERT_TRUE(store.loadFailed());
  EXPECT_EQ(store.loadWarning(),
            "[Config] Warning: invalid character 'x' looking for beginning of value (using "
            "defaults)");
  EXPECT_EQ(lines, std::vector<std::string>{store.loadWarning()});
  EXPECT_EQ(readFile(file), "x");  // untouched until a save

  s.activePreset = "Classic Green";
  ASSERT_TRUE(store.save(s).ok());
  // The plain name is already taken, so "-1" is appended and the earlier file keeps its contents.
  const auto kept = dir_ / "config.json.broken-20240501-134509-1";
  EXPECT_EQ(readFile(kept), "x");
  EXPECT_EQ(readFile(dir_ / "config.json.broken-20240501-134509"), "earlier");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "[Config] The unreadable state file was kept as " + pathToUtf8(kept));
  EXPECT_EQ(loadAppState(file).state.activePreset, "Classic Green");

  // Later saves just replace the now valid file.
  s.activePreset = "Valorant Pro";
  // The first save left a valid file, so this one neither sets anything aside nor logs a line.
  ASSERT_TRUE(store.save(s).ok());
  EXPECT_EQ(names(), (std::vector<std::string>{"config.json", "config.json.broken-20240501-134509",
                                               "config.json.broken-20240501-134509-1"}));
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(loadAppState(file).state.activePreset, "Valorant Pro");
}

TEST_F(StateStoreTest, NonAsciiDirectoryWorksThroughout) {
  // The literal is split because the "f" after \xbc would otherwise be read as another hex digit.
  const std::string name =
      "Pr\xc3\xbc"
      "fung \xe5\xad\x97";
  // Built from a u8string so that the bytes are taken as UTF-8 on every platform; on Windows a
  // plain string would go through the active code page.
  const auto sub = dir_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
  std::filesystem::create_directory(sub);
  const auto file = sub / "config.json";
  writeFile(file, "{");
  std::vector<std::string> lines;
  StateStore store(file, [&](std::string_view line) { lines.emplace_back(line); });
  AppState s = store.load();
  ASSERT_TRUE(store.loadFailed());
  s.customPresets["\xc3\xa9"] = defaultConfig();
  ASSERT_TRUE(store.save(s).ok());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(name), std::string::npos) << lines[1];  // UTF-8, not a code page
  EXPECT_EQ(loadAppState(file).state, s);
  // No clock is passed here, so the set-aside name is not known; it is found as the one other
  // entry, still holding the broken text.
  size_t kept = 0;
  for (const auto& e : std::filesystem::directory_iterator(sub)) {
    if (e.path().filename() != "config.json") {
      EXPECT_EQ(readFile(e.path()), "{");
      ++kept;
    }
  }
  EXPECT_EQ(kept, 1u);
}

TEST_F(StateStoreTest, LoadRemovesOnlyOldTemporaryFilesOfCutOffSaves) {
  const auto file = dir_ / "config.json";
  ASSERT_TRUE(saveAppState(file, defaultAppState()).ok());
  const auto stale = dir_ / ".config.json.tmp-stale1";
  const auto fresh = dir_ / ".config.json.tmp-fresh1";
  const auto other = dir_ / ".other.json.tmp-old";
  for (const auto& p : {stale, fresh, other})
    writeFile(p, "partial");
  // Age and name are tested apart: "fresh" has the right name but is new, "other" is old but
  // belongs to another file, and only "stale" meets both conditions.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  std::filesystem::last_write_time(stale, old);
  std::filesystem::last_write_time(other, old);

  StateStore store(file);
  EXPECT_EQ(store.load(), defaultAppState());
  EXPECT_EQ(names(), (std::vector<std::string>{".config.json.tmp-fresh1", ".other.json.tmp-old",
                                               "config.json"}));
}

TEST_F(StateStoreTest, ValidFileIsReplacedInPlace) {
  const auto file = dir_ / "config.json";
  AppState s = defaultAppState();
  s.authUser = "ann";
  ASSERT_TRUE(saveAppState(file, s).ok());
  std::vector<std::string> lines;
  StateStore store(file, [&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(store.load(), s);
  EXPECT_FALSE(store.loadFailed());
  // The saved state differs from the loaded one, so a real replacement takes place, without a log
  // line or a set-aside copy.
  ASSERT_TRUE(store.save(defaultAppState()).ok());
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(names(), std::vector<std::string>{"config.json"});
}

}  // namespace
}  // namespace pinmark
