// Where the native Linux program finds its state file and assets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/linux/linux_paths.h"

namespace pinmark {
namespace {

TEST(LinuxPaths, StateFileLocation) {
  struct Case {
    std::string exeDir, xdg, home;
    std::set<std::string> existing;
    std::string wantDir;
    bool portable;
  };
  // A config.json beside the program wins and makes the setup portable. Next comes an absolute XDG
  // directory; an empty or relative one is passed over for .config under home. An empty program
  // directory must not turn into a lookup of /config.json, and without a home the path stays
  // relative.
  const Case cases[] = {
      {"/opt/pm", "/x/cfg", "/home/u", {}, "/x/cfg/pinmark", false},
      {"/opt/pm", "", "/home/u", {}, "/home/u/.config/pinmark", false},
      {"/opt/pm", "relative/cfg", "/home/u", {}, "/home/u/.config/pinmark", false},
      {"/opt/pm", "/x/cfg", "/home/u", {"/opt/pm/config.json"}, "/opt/pm", true},
      {"", "", "/home/u", {"/config.json"}, "/home/u/.config/pinmark", false},
      {"/opt/pm", "", "", {}, ".config/pinmark", false},
  };
  for (const Case& c : cases) {
    // The existence check is answered from the case's own set, so the result does not depend on
    // the disk of the machine running the test.
    LinuxPathInputs in{FilePath(c.exeDir), c.xdg, c.home,
                       [&](const FilePath& p) { return c.existing.count(p.utf8()) > 0; }};
    const LinuxPaths p = linuxPathsFor(in);
    EXPECT_EQ(p.configDir.utf8(), c.wantDir) << c.exeDir << " " << c.xdg;
    EXPECT_EQ(p.cfgFile, p.configDir / "config.json");
    EXPECT_EQ(p.portable, c.portable);
  }
}

TEST(LinuxPaths, AssetsBesideThenInstalledThenRelative) {
  struct Case {
    std::set<std::string> existing;
    std::string want;
  };
  // From /usr/local/bin the installed place is one level up, then share/pinmark/assets. The last
  // resort is returned even though it does not exist either.
  const Case cases[] = {
      {{"/usr/local/bin/assets", "/usr/local/share/pinmark/assets"}, "/usr/local/bin/assets"},
      {{"/usr/local/share/pinmark/assets"}, "/usr/local/share/pinmark/assets"},
      {{}, "assets"},
  };
  for (const Case& c : cases) {
    LinuxPathInputs in{"/usr/local/bin", "", "/home/u",
                       [&](const FilePath& p) { return c.existing.count(p.utf8()) > 0; }};
    EXPECT_EQ(linuxPathsFor(in).assetsDir.utf8(), c.want);
  }
}

}  // namespace
}  // namespace pinmark
