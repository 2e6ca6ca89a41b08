// The native Linux program's entry point: the command line, the single-instance hand-over,
// start-up (paths, state), the choice of the overlay (a Wayland layer surface or an X11
// window), the assembly of the long-lived objects and the host's run.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "app/assembly.h"
#include "app/linux/linux_paths.h"
#include "app/startup.h"
#include "base/log.h"
#include "host/linux/run_linux_host.h"
#include "host/linux/single_instance.h"
#include "host/linux/tray_factory.h"
#include "host/linux/wayland/overlay_choice.h"
#include "host/linux/wayland/wayland_overlay.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace {

using namespace pinmark;
using linux_host::InstanceAction;

constexpr char kUsage[] =
    "Usage: pinmark [--action show-editor|toggle-overlay|next-preset]\n"
    "Starts Pinmark, or hands the action (show-editor by default) to the Pinmark already running\n"
    "on this display.\n"
    "PINMARK_OVERLAY=x11 or wayland picks the overlay (by default a Wayland layer surface where\n"
    "the compositor offers one, else an X11 window).\n";

struct CommandLine {
  InstanceAction action = InstanceAction::ShowEditor;
  bool actionGiven = false;
};

// Nothing after printing the usage (help) or an error.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, int& exitCode) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      exitCode = 0;
      return std::nullopt;
    }
    std::string_view name;
    if (arg == "--action" && i + 1 < argc) {
      name = argv[++i];
    } else if (arg.starts_with("--action=")) {
      name = arg.substr(9);
    } else {
      std::fprintf(stderr, "pinmark: unknown argument \"%.*s\"\n%s", static_cast<int>(arg.size()),
                   arg.data(), kUsage);
      exitCode = 2;
      return std::nullopt;
    }
    const auto action = linux_host::actionFromName(name);
    if (!action) {
      std::fprintf(stderr, "pinmark: unknown action \"%.*s\"\n%s", static_cast<int>(name.size()),
                   name.data(), kUsage);
      exitCode = 2;
      return std::nullopt;
    }
    cl.action = *action;
    cl.actionGiven = true;
  }
  return cl;
}

}  // namespace

int main(int argc, char** argv) {
  blockQuitSignals();  // before the task runner's threads start
  int exitCode = 0;
  const std::optional<CommandLine> cl = parseCommandLine(argc, argv, exitCode);
  if (!cl) return exitCode;

  const std::string display = environmentVariable("DISPLAY");
  const std::string wayland = environmentVariable("WAYLAND_DISPLAY");
  if (display.empty() && wayland.empty()) {
    logLine("Pinmark needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    return 1;
  }
  // The instance outlives everything: later starts reach it until the process ends. It is named
  // for the X display where there is one (a compositor's key binding sees the same DISPLAY),
  // else for the Wayland socket's path.
  static auto* instance = new linux_host::InstanceServer();
  std::string error;
  const std::string runtimeDir = environmentVariable("XDG_RUNTIME_DIR");
  const std::string instanceDisplay = !display.empty() ? display
                                      : (wayland.starts_with('/') || runtimeDir.empty())
                                          ? wayland
                                          : runtimeDir + "/" + wayland;
  switch (instance->claim(linux_host::instanceSocketName(getuid(), instanceDisplay), cl->action,
                          error)) {
    case linux_host::InstanceServer::Claim::Passed:
      return 0;
    case linux_host::InstanceServer::Claim::Failed:
      logLine("[Pinmark] Warning: no single-instance socket: " + error);
      break;
    case linux_host::InstanceServer::Claim::Primary:
      break;
  }
  if (cl->actionGiven && cl->action != InstanceAction::ShowEditor) {
    logLine("Pinmark is not running: start it first");
    return 1;
  }

  // The overlay, chosen once: the layer shell where the compositor offers it.
  const std::string forced = environmentVariable("PINMARK_OVERLAY");
  std::unique_ptr<linux_host::WaylandOverlay> layer;
  if (!wayland.empty() && forced != "x11") {
    layer = linux_host::WaylandOverlay::connect(error);
    if (!layer) logLine("[Wayland] " + error);
  }
  const auto choice = linux_host::chooseOverlay(
      {!wayland.empty(), layer != nullptr, !display.empty(), forced}, error);
  if (!choice) {
    logLine("Pinmark cannot show its overlay: " + error);
    return 1;
  }
  if (choice->kind != linux_host::OverlayKind::WaylandLayer) layer.reset();
  logLine("[Pinmark] the overlay is " + choice->why);

  const LinuxPaths paths = linuxPathsFor(currentLinuxPathInputs());
  (void)createDirectories(paths.configDir);  // a failure shows when the state is saved
  if (!paths.portable) chmod(paths.configDir.utf8().c_str(), 0700);
  StartupState start = loadStartupState(paths.cfgFile);
  Program program = assembleProgram(paths.assetsDir, start.state);
  StateStore& store = *start.store;

  // The run ends with the uploads flushed (a bounded wait that runs their results) and the
  // state saved. A failed save is shown in the editor and tried again with the next change.
  const LinuxHostDeps deps{*program.hostEditor,
                           start.state,
                           *program.renderer,
                           *program.tasks,
                           [&store](const AppState& state) { return store.save(state); },
                           *instance,
                           linux_host::makeSessionTray,
                           layer.get(),
                           !wayland.empty()};
  // Without an X display everything is on Wayland: the layer surface and a Wayland editor window.
  const Status status = display.empty() ? runWaylandHost(deps) : runLinuxHost(deps);
  if (!status.ok()) logFatal("Pinmark error: " + status.error());
  // Then the background work stops (a task still stuck in a request after the limit is left to
  // end on its own: it holds nothing of the editor's), and the editor and the rest go.
  program.tasks->shutdown(timeAfter(program.tasks->clock().now(), kTaskShutdownLimit));
  return 0;
}
