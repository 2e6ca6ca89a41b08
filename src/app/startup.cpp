// Start-up: paths of the run and the state with its fallback.
#include "app/startup.h"

#include "app/startup_paths.h"
#include "base/log.h"
#include "platform/executable_path.h"

namespace pinmark {

StartupPaths findStartupPaths(const std::optional<FilePath>& exe) {
  StartupPaths p;
  p.baseDir = baseDirFor(exe);
  p.assetsDir = findAssetsDir(p.baseDir);
  p.cfgFile = cfgFileFor(p.baseDir);
  return p;
}

StartupPaths findStartupPaths() {
  return findStartupPaths(executablePath());
}

StartupState loadStartupState(const FilePath& cfgFile) {
  StartupState s;
  s.store = std::make_unique<StateStore>(cfgFile, [](std::string_view line) { logLine(line); });
  s.state = s.store->load();
  return s;
}

}  // namespace pinmark
