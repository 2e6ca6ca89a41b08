// pinmark-cli state: "check" loads a state file and summarises it, "format" rewrites it in the
// canonical form with the token protected.
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "config/state_file.h"
#include "platform/atomic_file.h"

namespace pinmark::cli {
namespace {

int Check(std::span<const std::string> args, Io& io) {
  if (args.size() != 1 || args[0].empty()) return UsageError(io, "usage: state check FILE");
  LoadResult r = LoadAppState(PathFromUtf8(args[0]));
  if (!r.status.ok()) return Failure(io, r.status.error());
  io.out << "active: " << r.state.ActivePreset << "\n"
         << "custom presets: " << r.state.CustomPresets.size() << "\n"
         << "cloud ids: " << r.state.CloudIDs.size() << "\n"
         << "signed in: " << (r.state.AuthToken.empty() ? "no" : "yes") << "\n";
  return kExitOk;
}

int Format(std::span<const std::string> args, Io& io) {
  constexpr std::string_view kUsage = "usage: state format FILE [-o OUT]";
  std::optional<std::string> file, out;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options && a == "--") {
      options = false;
    } else if (options && a == "-o") {
      if (out) return UsageError(io, "-o given twice");
      if (i + 1 == args.size() || args[i + 1].empty()) return UsageError(io, "-o needs a file");
      out = args[++i];
    } else if (options && a.size() > 1 && a[0] == '-') {
      return UsageError(io, "unknown option " + a + "; " + std::string(kUsage));
    } else if (!file && !a.empty()) {
      file = a;
    } else {
      return UsageError(io, kUsage);
    }
  }
  if (!file) return UsageError(io, kUsage);

  LoadResult r = LoadAppState(PathFromUtf8(*file));
  if (!r.status.ok()) return Failure(io, r.status.error());
  const std::filesystem::path target = PathFromUtf8(out ? *out : *file);
  if (Status s = SaveAppState(target, r.state); !s.ok()) return Failure(io, s.error());
  return kExitOk;
}

}  // namespace

int RunStateCommand(std::span<const std::string> args, Io& io) {
  if (args.empty()) return UsageError(io, "state needs check or format");
  const std::string& sub = args[0];
  if (sub == "check") return Check(args.subspan(1), io);
  if (sub == "format") return Format(args.subspan(1), io);
  return UsageError(io, "unknown state command " + sub);
}

}  // namespace pinmark::cli
