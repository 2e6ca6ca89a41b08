// Start-up paths: the executable's directory, the state file and the asset search on real
// directory trees.
#include "app/startup_paths.h"

#include "app/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace pinmark {
namespace {

namespace fs = std::filesystem;

// The expected path in the platform's own separators.
std::string native(const char* generic) {
  return fs::path(generic).make_preferred().string();
}

TEST(StartupPaths, BaseDirIsTheExecutablesDirectoryOrDot) {
  EXPECT_EQ(baseDirFor(std::nullopt).string(), ".");
  EXPECT_EQ(baseDirFor(fs::path()).string(), ".");
  EXPECT_EQ(baseDirFor(fs::path("pinmark")).string(), ".");
  EXPECT_EQ(baseDirFor(fs::path("/opt/pinmark//bin/./pinmark")).string(),
            native("/opt/pinmark/bin"));
  EXPECT_EQ(baseDirFor(fs::path("/pinmark")).string(), native("/"));
  EXPECT_EQ(cfgFileFor(fs::path("/opt/pinmark/")).string(), native("/opt/pinmark/config.json"));
  EXPECT_EQ(cfgFileFor(fs::path(".")).string(), "config.json");
}

void makeDir(const fs::path& p) {
  fs::create_directories(p);
}

void makeFile(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

// A link to itself: asking about it is an error, not "does not exist".
bool makeLoop(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::error_code ec;
  fs::create_symlink(p.filename(), p, ec);
  return !ec;
}

TEST(StartupPaths, ThisProcessFindsItsOwnDirectory) {
  const StartupPaths p = findStartupPaths();
  EXPECT_TRUE(fs::is_regular_file(p.baseDir / "test_app") ||
              fs::is_regular_file(p.baseDir / "test_app.exe"))
      << p.baseDir;
  EXPECT_EQ(p.cfgFile, p.baseDir / "config.json");
  EXPECT_FALSE(p.assetsDir.empty());
}

// A temporary tree with an executable directory "exe" and a current directory "cwd".
class AssetSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("pinmark-assets-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(exe_ = root_ / "exe");
    fs::create_directories(cwd_ = root_ / "cwd");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_, exe_, cwd_;
};

TEST_F(AssetSearch, FirstMatchWins) {
  const struct {
    const char* what;
    std::vector<const char*> dirs, files;  // relative to root_
    fs::path want;                         // relative to root_ when it starts with "exe"
  } cases[] = {
      {"beside the executable, even when the current directory has one too",
       {"exe/assets", "exe/client-go/assets", "cwd/assets"},
       {},
       "exe/assets"},
      {"a plain file beside the executable counts", {}, {"exe/assets"}, "exe/assets"},
      {"client-go/assets beside the executable",
       {"exe/client-go/assets", "cwd/assets"},
       {},
       "exe/client-go/assets"},
      {"client-go/assets as a plain file", {}, {"exe/client-go/assets"}, "exe/client-go/assets"},
      {"the current directory's assets, as a relative path",
       {"cwd/assets", "exe/client-go"},
       {},
       "assets"},
      {"a plain file in the current directory counts", {}, {"cwd/assets"}, "assets"},
      {"nothing anywhere", {}, {"exe/client-go"}, "client-go/assets"},
  };
  for (const auto& c : cases) {
    fs::remove_all(exe_);
    fs::remove_all(cwd_);
    makeDir(exe_);
    makeDir(cwd_);
    for (const char* d : c.dirs)
      makeDir(root_ / d);
    for (const char* f : c.files)
      makeFile(root_ / f);
    const fs::path want = c.want.string().starts_with("exe") ? root_ / c.want : fs::path(c.want);
    EXPECT_EQ(findAssetsDir(exe_, cwd_).string(), want.lexically_normal().string()) << c.what;
  }
}

TEST_F(AssetSearch, OnlyDoesNotExistSkipsTheFirstStep) {
  // An error other than "does not exist" beside the executable still selects that path.
  if (!makeLoop(exe_ / "assets")) GTEST_SKIP() << "symbolic links unavailable";
  EXPECT_EQ(findAssetsDir(exe_, cwd_), (exe_ / "assets").lexically_normal());

  // In the later steps only a path reported without error is taken.
  fs::remove_all(exe_);
  ASSERT_TRUE(makeLoop(exe_ / "client-go" / "assets"));
  ASSERT_TRUE(makeLoop(cwd_ / "assets"));
  EXPECT_EQ(findAssetsDir(exe_, cwd_), fs::path("client-go") / "assets");

  // A dangling link does not exist.
  fs::remove_all(exe_);
  fs::create_directories(exe_);
  fs::create_symlink("nowhere", exe_ / "assets");
  fs::remove(cwd_ / "assets");
  fs::create_directories(cwd_ / "assets");
  EXPECT_EQ(findAssetsDir(exe_, cwd_), fs::path("assets"));
}

}  // namespace
}  // namespace pinmark
