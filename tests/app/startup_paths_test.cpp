// Start-up paths: the executable's directory, the state file and the asset search on real
// directory trees.
#include "app/startup_paths.h"

#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_path.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;
using testing_support::filePath;
using testing_support::fsPath;
using testing_support::TestPath;

// The expected path in the platform's own separators.
std::string native(const char* generic) {
  return fs::path(generic).make_preferred().string();
}

TEST(StartupPaths, BaseDirIsTheExecutablesDirectoryOrDot) {
  EXPECT_EQ(baseDirFor(std::nullopt).utf8(), ".");
  EXPECT_EQ(baseDirFor(FilePath()).utf8(), ".");
  EXPECT_EQ(baseDirFor(FilePath("pinmark")).utf8(), ".");
  EXPECT_EQ(baseDirFor(FilePath("/opt/pinmark//bin/./pinmark")).utf8(), native("/opt/pinmark/bin"));
  EXPECT_EQ(baseDirFor(FilePath("/pinmark")).utf8(), native("/"));
  EXPECT_EQ(cfgFileFor(FilePath("/opt/pinmark/")).utf8(), native("/opt/pinmark/config.json"));
  EXPECT_EQ(cfgFileFor(FilePath(".")).utf8(), "config.json");
}

#ifdef _WIN32
// A program started from a network share keeps the server in its paths (cleaning them must not
// turn "\\\\server\\share" into "\\server\\share" on the current drive).
TEST(StartupPaths, NetworkShareKeepsItsServerName) {
  EXPECT_EQ(baseDirFor(FilePath("\\\\server\\share\\Pinmark\\pinmark.exe")).utf8(),
            "\\\\server\\share\\Pinmark");
  EXPECT_EQ(cfgFileFor(FilePath("//server/share/Pinmark/")).utf8(),
            "\\\\server\\share\\Pinmark\\config.json");
}
#endif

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
  EXPECT_TRUE(fs::is_regular_file(fsPath(p.baseDir / "test_app")) ||
              fs::is_regular_file(fsPath(p.baseDir / "test_app.exe")))
      << p.baseDir;
  EXPECT_EQ(p.cfgFile, p.baseDir / "config.json");
  EXPECT_FALSE(p.assetsDir.empty());
}

// A temporary executable directory "exe".
class AssetSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("pinmark-assets-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(exe_ = root_ / "exe");
  }
  void TearDown() override { fs::remove_all(root_); }

  TestPath root_, exe_;
};

TEST_F(AssetSearch, BesideTheExecutableElseTheRelativeFolder) {
  const FilePath beside = filePath((exe_ / "assets").lexically_normal());
  // Nothing beside the executable: the relative folder, found from the current directory.
  EXPECT_EQ(findAssetsDir(exe_), FilePath("assets"));
  // A folder beside the executable wins; a plain file of that name counts too.
  fs::create_directories(exe_ / "assets");
  EXPECT_EQ(findAssetsDir(exe_), beside);
  fs::remove_all(exe_ / "assets");
  makeFile(exe_ / "assets");
  EXPECT_EQ(findAssetsDir(exe_), beside);
}

TEST_F(AssetSearch, OnlyDoesNotExistSkipsTheExecutablesFolder) {
  // An error other than "does not exist" beside the executable still selects that path.
  if (!makeLoop(exe_ / "assets")) GTEST_SKIP() << "symbolic links unavailable";
  EXPECT_EQ(findAssetsDir(exe_), filePath((exe_ / "assets").lexically_normal()));

  // A dangling link does not exist.
  fs::remove(exe_ / "assets");
  fs::create_symlink("nowhere", exe_ / "assets");
  EXPECT_EQ(findAssetsDir(exe_), FilePath("assets"));
}

}  // namespace
}  // namespace pinmark
