// pinmark.exe's entry point: start-up (paths, state), the assembly of the long-lived objects,
// the Windows host's run, and the end of the run in order. A GUI program without a console; its
// one argument, --tray (the start at login), keeps the editor window hidden.
#include <windows.h>

#include <algorithm>

#include "app/assembly.h"
#include "app/startup.h"
#include "base/log.h"
#include "host/win32/run_host.h"
#include "platform/command_line.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace pinmark;
  const std::vector<std::string> args = commandLineArguments(0, nullptr);
  const bool startHidden = std::find(args.begin(), args.end(), "--tray") != args.end();
  const StartupPaths paths = findStartupPaths();
  StartupState start = loadStartupState(paths.cfgFile);
  Program program = assembleProgram(paths.assetsDir, start.state);
  StateStore& store = *start.store;

  // The run ends with the uploads flushed (a bounded wait that runs their results) and the
  // state saved. A failed save is shown in the editor and tried again with the next change.
  const Status status = runHost(
      HostRunDeps{*program.hostEditor, start.state, *program.renderer, *program.tasks,
                  [&store](const AppState& state) { return store.save(state); }, startHidden});
  if (!status.ok()) logFatal("Kovra error: " + status.error());
  // Then the background work stops (a task still stuck in a request after the limit is left to
  // end on its own: it holds nothing of the editor's), and the editor and the rest go.
  program.tasks->shutdown(timeAfter(program.tasks->clock().now(), kTaskShutdownLimit));
  return 0;
}
