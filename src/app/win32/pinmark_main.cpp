// pinmark.exe's entry point: start-up (paths, state), the assembly of the long-lived objects
// and the Windows host's run. A GUI program: no console, no arguments.
#include <windows.h>

#include "app/assembly.h"
#include "app/startup.h"
#include "base/log.h"
#include "host/win32/run_host.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace pinmark;
  const StartupPaths paths = findStartupPaths();
  // The long-lived objects live until the process ends: they are never destroyed, so a
  // background task that outlives the end of the run never finds them gone.
  auto* start = new StartupState(loadStartupState(paths.cfgFile));
  auto* program = new Program(assembleProgram(paths.assetsDir, start->state));
  StateStore& store = *start->store;

  const Status status = RunHost(HostRunDeps{*program->hostEditor, start->state, *program->renderer,
                                            *program->tasks, [&store](const AppState& state) {
                                              (void)store.Save(state);  // errors ignored
                                            }});
  if (!status.ok()) LogFatal("Kovra error: " + status.error());
  program->tasks->shutdown(TimeAfter(program->tasks->clock().now(), kTaskShutdownLimit));
  return 0;
}
