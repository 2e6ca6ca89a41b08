// Where the native Linux program keeps its files: the state file in the user's configuration
// directory, or beside the executable when a config.json already sits there (a portable
// copy); the assets beside the executable or in the installed share directory.
#pragma once

#include <functional>
#include <string>

#include "base/file_path.h"

namespace pinmark {

struct LinuxPathInputs {
  FilePath exeDir;            // empty when unknown
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME, may be empty
  std::string home;           // $HOME, may be empty
  // Whether a path exists (a test answers from a table).
  std::function<bool(const FilePath&)> exists;
};

struct LinuxPaths {
  FilePath configDir;  // where config.json lives; created before the first save
  FilePath cfgFile;
  FilePath assetsDir;
  bool portable = false;
};

// The state file: exeDir/config.json when that file exists; else $XDG_CONFIG_HOME/pinmark
// when it is an absolute path, else $HOME/.config/pinmark, else ./.config/pinmark.
// The assets: exeDir/assets, else exeDir/../share/pinmark/assets (an installed copy), else
// the relative "assets".
LinuxPaths linuxPathsFor(const LinuxPathInputs& in);

// The inputs of this process.
LinuxPathInputs currentLinuxPathInputs();

}  // namespace pinmark
