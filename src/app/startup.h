// The program's start-up up to the hand-over to the host: the directories, the state file and
// the state of the run.
#pragma once

#include <memory>
#include <optional>

#include "base/file_path.h"
#include "config/crosshair_config.h"
#include "config/state_store.h"

namespace pinmark {

struct StartupPaths {
  FilePath baseDir;    // the executable's directory, or "."
  FilePath assetsDir;  // font, crosshair images and icons
  FilePath cfgFile;    // baseDir/config.json
};

// The paths of the run for an executable at exe (nothing when unknown).
StartupPaths findStartupPaths(const std::optional<FilePath>& exe);

// The paths of this process, from its executable's location.
StartupPaths findStartupPaths();

struct StartupState {
  // Saves the state for the rest of the run; it remembers a failed load so that the first
  // save keeps the unreadable file aside instead of overwriting it.
  std::unique_ptr<StateStore> store;
  AppState state;
};

// Loads the state file. When it cannot be used the warning
// "[Config] Warning: <error> (using defaults)" goes to the log, the state is the signed-out
// default state, and the file is left as it is.
StartupState loadStartupState(const FilePath& cfgFile);

}  // namespace pinmark
