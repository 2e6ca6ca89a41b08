// Paths: joining and cleaning with the platform's separator, taking paths apart, and UTF-8
// text in and out. The standard library's path type is the reference for the odd cases: our
// FilePath must give the same answers as std::filesystem::path did before it replaced it.
#include "base/file_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pinmark {
namespace {

namespace fs = std::filesystem;

fs::path fsPath(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string text(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// The expected path in the platform's own separators.
std::string native(const char* generic) {
  return text(fs::path(generic).make_preferred());
}

// Plain, rooted, doubled and trailing separators, dot elements, dots in names, non-ASCII
// names, and on Windows drives, network names and the long-path prefix.
const std::vector<std::string>& oddPaths() {
  static const std::vector<std::string> paths = {
      "",
      ".",
      "..",
      "a",
      "a/",
      "a//",
      "a/b",
      "a//b",
      "a/b/",
      "a/./b",
      "./a",
      "a/.",
      "a/..",
      "a/../..",
      "../a",
      "../..",
      "../../a/..",
      "a/b/../../..",
      ".././..",
      "../a/../..",
      "/",
      "//",
      "///",
      "/a",
      "//a",
      "///a/b",
      "/a/b/",
      "/..",
      "/../a",
      "/a/../..",
      ".hidden",
      "dir/.hidden",
      "name.tar.gz",
      "name.",
      "a.b/c",
      "a.b/",
      "cr\xC3\xA9"
      "dit \xE2\x82\xAC/\xF0\x9F\x8E\xAF.png",
      "\xE6\x97\xA5\xE6\x9C\xAC/config.json",
      std::string(300, 'x') + "/" + std::string(300, 'y'),
#ifdef _WIN32
      "C:",
      "C:a",
      "C:a\\b",
      "C:\\",
      "C:/",
      "C:\\a",
      "C:\\a\\",
      "C:\\a\\b\\..\\..",
      "C:..",
      "C:\\..",
      "c:\\Program Files\\Pinmark\\pinmark.exe",
      "\\a",
      "\\\\server",
      "\\\\server\\share",
      "\\\\server\\share\\dir\\pinmark.exe",
      "//server/share/x",
      "\\\\?\\C:\\Games\\pinmark.exe",
      "\\\\.\\pipe\\name",
      "a\\b/c",
      "a/b\\",
      "\\\\\\a",
      "/\\a",
#endif
  };
  return paths;
}

// A Windows network name ("\\server\share", "\\?\C:\..."): the standard library of our
// MinGW toolchain takes "\\server" for a root separator and a name, so that cleaning such a
// path drops a backslash and turns it into a path on the current drive. FilePath keeps the
// network name as the path's root, as Windows does (see NetworkNamesAreRoots).
bool isNetworkPath(std::string_view s) {
#ifdef _WIN32
  const auto sep = [](char c) { return c == '/' || c == '\\'; };
  return s.size() > 2 && sep(s[0]) && s[1] == s[0] && !sep(s[2]);
#else
  (void)s;
  return false;
#endif
}

TEST(FilePath, TakenApartAsTheStandardPathDoes) {
  for (const std::string& s : oddPaths()) {
    if (isNetworkPath(s)) continue;
    const FilePath p(s);
    const fs::path want = fsPath(s);
    EXPECT_EQ(p.parent().utf8(), text(want.parent_path())) << s;
    EXPECT_EQ(p.fileName(), text(want.filename())) << s;
    EXPECT_EQ(p.extension(), text(want.extension())) << s;
    EXPECT_EQ(p.isAbsolute(), want.is_absolute()) << s;
  }
}

TEST(FilePath, AppendsAsTheStandardPathDoes) {
  std::vector<std::string> parts = {"x", "x/y", "", "..", "/abs", "x/"};
#ifdef _WIN32
  parts.insert(parts.end(), {"\\abs", "C:x", "C:\\x", "D:x", "D:\\x"});
#endif
  for (const std::string& s : oddPaths()) {
    if (isNetworkPath(s)) continue;
    for (const std::string& part : parts) {
      EXPECT_EQ((FilePath(s) / part).utf8(), text(fsPath(s) / fsPath(part))) << s << " / " << part;
    }
  }
}

TEST(FilePath, JoinCleansAsTheStandardLexicalNormalDoes) {
  for (const std::string& s : oddPaths()) {
    if (isNetworkPath(s)) continue;
    fs::path want = fsPath(s).lexically_normal();
    if (!want.has_filename() && want.has_relative_path()) want = want.parent_path();
    if (want.empty()) want = ".";
    EXPECT_EQ(joinPath(FilePath(s), {}).utf8(), text(want)) << s;
  }
}

#ifdef _WIN32
TEST(FilePath, NetworkNamesAreRoots) {
  const struct {
    const char* path;
    const char* parent;
    const char* fileName;
    bool absolute;
    const char* cleaned;  // joinPath(path, {})
  } cases[] = {
      {"\\\\server\\share\\dir\\pinmark.exe", "\\\\server\\share\\dir", "pinmark.exe", true,
       "\\\\server\\share\\dir\\pinmark.exe"},
      {"//server/share/x/../y", "//server/share/x/..", "y", true, "\\\\server\\share\\y"},
      {"\\\\server\\share", "\\\\server\\", "share", true, "\\\\server\\share"},
      {"\\\\server\\..", "\\\\server\\", "..", true, "\\\\server\\"},
      {"\\\\server", "\\\\server", "", false, "\\\\server"},
      {"\\\\?\\C:\\Games\\pinmark.exe", "\\\\?\\C:\\Games", "pinmark.exe", true,
       "\\\\?\\C:\\Games\\pinmark.exe"},
  };
  for (const auto& c : cases) {
    const FilePath p(c.path);
    EXPECT_EQ(p.parent().utf8(), c.parent) << c.path;
    EXPECT_EQ(p.fileName(), c.fileName) << c.path;
    EXPECT_EQ(p.isAbsolute(), c.absolute) << c.path;
    EXPECT_EQ(joinPath(p, {}).utf8(), c.cleaned) << c.path;
  }
  EXPECT_EQ((FilePath("\\\\server") / "share").utf8(), "\\\\server\\share");
  EXPECT_EQ((FilePath("\\\\server\\share") / "\\x").utf8(), "\\\\server\\x");
  EXPECT_EQ((FilePath("C:\\a") / "\\\\srv\\s").utf8(), "\\\\srv\\s");
  EXPECT_EQ(joinPath("\\\\server\\share\\dir", {"..", "..", "..", "config.json"}).utf8(),
            "\\\\server\\config.json");
}
#endif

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
      {"/opt/pinmark//bin/./", {"..", "assets"}, "/opt/pinmark/assets"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joinPath(c.base, c.parts).utf8(), native(c.want)) << c.base;
  }
}

TEST(FilePath, Utf8TextSurvivesThePathAndJoining) {
  const std::string name =
      "cr\xC3\xA9"
      "dit \xE2\x82\xAC \xF0\x9F\x8E\xAF";  // "crédit € 🎯"
  EXPECT_EQ(pathToUtf8(pathFromUtf8(name)), name);
  const FilePath joined = joinPath(pathFromUtf8("dir"), {name, "x.png"});
  EXPECT_EQ(joined.utf8(), text(fs::path("dir") / fsPath(name) / "x.png"));
  EXPECT_EQ(joined.parent().fileName(), name);
}

}  // namespace
}  // namespace pinmark
