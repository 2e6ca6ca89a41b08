// The native Linux program's state file and asset directory.
#include "app/linux/linux_paths.h"

#include "platform/environment.h"
#include "platform/executable_path.h"
#include "platform/file_system.h"

namespace pinmark {

// Picks the state directory and the assets directory independently, each from the first candidate
// that fits. The file system is consulted only through in.exists, which must be callable when
// exeDir is set.
LinuxPaths linuxPathsFor(const LinuxPathInputs& in) {
  LinuxPaths p;
  const bool knownExe = !in.exeDir.empty();
  if (knownExe && in.exists(in.exeDir / "config.json")) {
    p.configDir = in.exeDir;
    // main skips its chmod to 0700 for a portable copy, so the executable's directory keeps its
    // mode.
    p.portable = true;
  } else if (!in.xdgConfigHome.empty() && FilePath(in.xdgConfigHome).isAbsolute()) {
    // A relative value is passed over: "conf" with home "/home/u" gives /home/u/.config/pinmark.
    p.configDir = FilePath(in.xdgConfigHome) / "pinmark";
  } else if (!in.home.empty()) {
    p.configDir = FilePath(in.home) / ".config" / "pinmark";
  } else {
    p.configDir = FilePath(".config") / "pinmark";
  }
  p.cfgFile = p.configDir / "config.json";

  p.assetsDir = "assets";
  if (knownExe) {
    const FilePath beside = in.exeDir / "assets";
    // For exeDir /usr/bin this is /usr/share/pinmark/assets.
    const FilePath installed = in.exeDir.parent() / "share" / "pinmark" / "assets";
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
  if (const auto exe = executablePath()) in.exeDir = exe->parent();
  in.xdgConfigHome = environmentVariable("XDG_CONFIG_HOME");
  in.home = environmentVariable("HOME");
  in.exists = [](const FilePath& p) { return pathExists(p); };
  return in;
}

}  // namespace pinmark
