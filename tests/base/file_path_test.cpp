// Paths: joining and cleaning with the platform's separator, and UTF-8 text in and out.
#include "base/file_path.h"

#include <gtest/gtest.h>

#include <string>

namespace pinmark {
namespace {

namespace fs = std::filesystem;

// The expected path in the platform's own separators.
std::string native(const char* generic) {
  return fs::path(generic).make_preferred().string();
}

TEST(FilePath, JoinCleansSeparatorsAndDotElements) {
  const struct {
    const char* base;
    std::initializer_list<std::string_view> parts;
    const char* want;
  } cases[] = {
      {"a//b", {}, "a/b"},
      {"./a/./b/", {}, "a/b"},
      {"a/b/../c", {}, "a/c"},
      {"dir/", {"config.json"}, "dir/config.json"},
      {"dir", {"assets", "crosshairs"}, "dir/assets/crosshairs"},
      {".", {"config.json"}, "config.json"},
      {"", {"config.json"}, "config.json"},
      {"", {}, "."},
      {".", {}, "."},
      {"/", {"assets"}, "/assets"},
      {"/", {}, "/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joinPath(c.base, c.parts).string(), native(c.want)) << c.base;
  }
}

TEST(FilePath, Utf8TextSurvivesThePathAndJoining) {
  const std::string name =
      "cr\xC3\xA9"
      "dit \xE2\x82\xAC \xF0\x9F\x8E\xAF";  // "crédit € 🎯"
  EXPECT_EQ(pathToUtf8(pathFromUtf8(name)), name);
  EXPECT_TRUE(pathFromUtf8(name) == fs::path(u8"cr\u00e9dit \u20ac \U0001F3AF"));
  const fs::path joined = joinPath(pathFromUtf8("dir"), {name, "x.png"});
  EXPECT_EQ(joined, fs::path("dir") / pathFromUtf8(name) / "x.png");
}

}  // namespace
}  // namespace pinmark
