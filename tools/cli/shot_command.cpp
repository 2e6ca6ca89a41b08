// pinmark-cli shot: runs the editor headlessly on a state file, drives it with a script of mouse,
// key, text, wheel and wait events, and writes its frames as RGBA PNGs. The state file is only
// read; --save-state writes the state the script left to another file.
#include <optional>
#include <string>
#include <vector>

#include "app/script_session.h"
#include "app/startup_paths.h"
#include "base/file_path.h"
#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "commands.h"
#include "config/state_file.h"
#include "editor/editor.h"
#include "platform/atomic_file.h"
#include "platform/executable_path.h"
#include "platform/file_system.h"
#include "platform/read_regular_file.h"
#include "render/crosshair_renderer.h"
#include "render/png_image.h"
#include "ui/font_manager.h"

namespace pinmark::cli {
namespace {

constexpr std::string_view kShotUsage =
    "usage: shot --state FILE [--assets DIR] [--size WxH] [--server URL] [--clipboard TEXT] "
    "[--script FILE | EVENTS...] -o OUT.png [--save-state OUT]";

// The largest window edge, and the largest script file read.
constexpr int64_t kShotMaxEdge = 8192;
constexpr size_t kMaxScriptBytes = 1 << 20;

struct ShotOptions {
  std::optional<std::string> state, assets, server, clipboard, script, out, saveState;
  int64_t width = 960, height = 620;  // the editor window's size at start
  std::vector<std::string> events;
};

bool parseEdge(std::string_view s, int64_t& v) {
  if (s.empty() || s.size() > 5) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v >= 1 && v <= kShotMaxEdge;
}

bool parseSize(std::string_view s, int64_t& w, int64_t& h) {
  const size_t x = s.find('x');
  return x != std::string_view::npos && parseEdge(s.substr(0, x), w) &&
         parseEdge(s.substr(x + 1), h);
}

// Options first; every other argument is an event ("click 10 20", "key Escape", ...). "--"
// ends the options.
std::optional<int> parseArgs(std::span<const std::string> args, ShotOptions& o, Io& io) {
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!options || a.empty() || a[0] != '-') {
      o.events.push_back(a);
      continue;
    }
    if (a == "--") {
      options = false;
      continue;
    }
    std::optional<std::string>* slot = a == "--state"        ? &o.state
                                       : a == "--assets"     ? &o.assets
                                       : a == "--server"     ? &o.server
                                       : a == "--clipboard"  ? &o.clipboard
                                       : a == "--script"     ? &o.script
                                       : a == "-o"           ? &o.out
                                       : a == "--save-state" ? &o.saveState
                                                             : nullptr;
    std::optional<std::string> size;
    if (a == "--size") slot = &size;
    if (!slot) return usageError(io, "unknown option " + a + "; " + std::string(kShotUsage));
    if (*slot || i + 1 == args.size()) return usageError(io, a + " needs one value, given once");
    *slot = args[++i];
    if (a != "--clipboard" && (*slot)->empty()) return usageError(io, a + " needs a value");
    if (size && !parseSize(*size, o.width, o.height)) {
      return usageError(io, "--size wants WxH, each from 1 to " + std::to_string(kShotMaxEdge));
    }
  }
  if (!o.state) return usageError(io, "--state FILE is required; " + std::string(kShotUsage));
  if (!o.out) return usageError(io, "-o OUT.png is required");
  if (o.script && !o.events.empty()) {
    return usageError(io, "give either --script FILE or events, not both");
  }
  return std::nullopt;
}

Result<std::vector<ScriptEvent>> readEvents(const ShotOptions& o) {
  if (!o.script) return parseScriptEvents(o.events);
  auto bytes = readRegularFile(*o.script, kMaxScriptBytes);
  if (!bytes) return Status::fail("cannot read " + *o.script + ": " + bytes.error());
  Result<std::vector<ScriptEvent>> events =
      parseScript(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!events) return Status::fail(*o.script + ": " + events.error());
  return events;
}

Result<AppState> readState(const std::string& file) {
  // Reading only: loading a missing file would create it with the defaults.
  const FilePath path = pathFromUtf8(file);
  if (!isRegularFile(path)) {
    return Status::fail("cannot read " + file + ": not a file");
  }
  LoadResult r = loadAppState(path);
  if (!r.status.ok()) return r.status;
  return std::move(r.state);
}

Status writePng(const FilePath& path, const RgbaImage& frame) {
  Result<std::vector<uint8_t>> png = encodePngRgba(frame);
  if (!png) return png.status();
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  return writeFileAtomically(path, bytes);
}

FilePath defaultAssetsDir() {
  return findAssetsDir(baseDirFor(executablePath()));
}

}  // namespace

int runShotCommand(std::span<const std::string> args, Io& io) {
  ShotOptions o;
  if (std::optional<int> usage = parseArgs(args, o, io)) return *usage;

  Result<std::vector<ScriptEvent>> events = readEvents(o);
  if (!events) return failure(io, events.error());
  Result<AppState> loaded = readState(*o.state);
  if (!loaded) return failure(io, loaded.error());
  AppState state = std::move(*loaded);
  if (o.server) state.serverUrl = *o.server;

  // Text is drawn with the assets' font in both weights, so pictures are the same on every
  // machine whatever fonts it has installed.
  const FilePath assets = o.assets ? pathFromUtf8(*o.assets) : defaultAssetsDir();
  FontSearchLists fonts;
  fonts.regular = fonts.bold = {pathToUtf8(assets / "Raleway.ttf")};
  std::unique_ptr<FontManager> fm = FontManager::fromSearchLists(fonts);
  CrosshairRenderer renderer(pathToUtf8(assets));

  // Background work (service requests included) runs inline during `wait` events.
  ManualClock clock;
  ManualTaskRunner tasks(clock);
  std::unique_ptr<Editor> ed = makeEditor(EditorDeps{renderer, *fm, tasks, clock, nullptr}, state);
  ScriptSession session(*ed, renderer, clock, tasks, o.width, o.height,
                        [](const std::string& file, const RgbaImage& frame) {
                          return writePng(pathFromUtf8(file), frame);
                        });
  if (o.clipboard) session.clipboard() = *o.clipboard;
  ed->start();

  if (Status s = session.run(*events); !s.ok()) return failure(io, s.error());
  if (Status s = writePng(pathFromUtf8(*o.out), session.picture()); !s.ok()) {
    return failure(io, s.error());
  }
  if (o.saveState) {
    if (Status s = saveAppState(pathFromUtf8(*o.saveState), state); !s.ok()) {
      return failure(io, s.error());
    }
  }
  return kExitOk;
}

}  // namespace pinmark::cli
