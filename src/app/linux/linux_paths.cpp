// The native Linux program's state file and asset directory.
#include "app/linux/linux_paths.h"

#include <system_error>

#include "platform/environment.h"
#include "platform/executable_path.h"

namespace pinmark {

namespace fs = std::filesystem;

LinuxPaths linuxPathsFor(const LinuxPathInputs& in) {
  LinuxPaths p;
  const bool knownExe = !in.exeDir.empty();
  if (knownExe && in.exists(in.exeDir / "config.json")) {
    p.configDir = in.exeDir;
    p.portable = true;
  } else if (!in.xdgConfigHome.empty() && fs::path(in.xdgConfigHome).is_absolute()) {
    p.configDir = fs::path(in.xdgConfigHome) / "pinmark";
  } else if (!in.home.empty()) {
    p.configDir = fs::path(in.home) / ".config" / "pinmark";
  } else {
    p.configDir = fs::path(".config") / "pinmark";
  }
  p.cfgFile = p.configDir / "config.json";

  p.assetsDir = "assets";
  if (knownExe) {
    const fs::path beside = in.exeDir / "assets";
    const fs::path installed = (in.exeDir.parent_path() / "share" / "pinmark" / "assets");
    if (in.exists(beside)) {
      p.assetsDir = beside;
    } else if (in.exists(installed)) {
      p.assetsDir = installed;
    }
  }
  return p;
}

LinuxPathInputs currentLinuxPathInputs() {
  LinuxPathInputs in;
  if (const auto exe = executablePath()) in.exeDir = exe->parent_path();
  in.xdgConfigHome = environmentVariable("XDG_CONFIG_HOME");
  in.home = environmentVariable("HOME");
  in.exists = [](const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
  };
  return in;
}

}  // namespace pinmark
