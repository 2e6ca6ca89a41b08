// pinmark-cli state: "check" loads a state file and summarises it, "format" rewrites it in the
// canonical form with the token protected.
#include <optional>
#include <string>
#include <vector>

#include "base/json_reader.h"
#include "base/text.h"
#include "commands.h"
#include "config/state_file.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/secret_protection.h"

namespace pinmark::cli {
namespace {

// The token as the file stores it, found by the file's own member rules (a name equal to
// "authToken" regardless of case; a later member wins; null leaves it). Empty when absent.
std::string storedToken(const FilePath& file) {
  std::string bytes;
  (void)readWholeFile(file, kMaxStateFileBytes, bytes);
  auto doc = parseJson(bytes);
  std::string token;
  if (!doc.ok() || !doc->isObject()) return token;
  for (const auto& [name, value] : doc->members) {
    if (value.isString() && (name == "authToken" || equalFoldKey(name, "authToken"))) {
      token = value.text;
    }
  }
  return token;
}

int check(std::span<const std::string> args, Io& io) {
  if (args.size() != 1 || args[0].empty()) return usageError(io, "usage: state check FILE");
  LoadResult r = loadAppState(pathFromUtf8(args[0]));
  if (!r.status.ok()) return failure(io, r.status.error());
  io.out << "active: " << r.state.activePreset << "\n"
         << "custom presets: " << r.state.customPresets.size() << "\n"
         << "cloud ids: " << r.state.cloudIds.size() << "\n"
         << "signed in: " << (r.state.authToken.empty() ? "no" : "yes") << "\n";
  return kExitOk;
}

int format(std::span<const std::string> args, Io& io) {
  constexpr std::string_view kUsage = "usage: state format FILE [-o OUT]";
  std::optional<std::string> file, out;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options && a == "--") {
      options = false;
    } else if (options && a == "-o") {
      if (out) return usageError(io, "-o given twice");
      if (i + 1 == args.size() || args[i + 1].empty()) return usageError(io, "-o needs a file");
      out = args[++i];
    } else if (options && a.size() > 1 && a[0] == '-') {
      return usageError(io, "unknown option " + a + "; " + std::string(kUsage));
    } else if (!file && !a.empty()) {
      file = a;
    } else {
      return usageError(io, kUsage);
    }
  }
  if (!file) return usageError(io, kUsage);

  const FilePath source = pathFromUtf8(*file);
  LoadResult r = loadAppState(source);
  if (!r.status.ok()) return failure(io, r.status.error());
  // A token protected elsewhere (another system, a lost key) reads as signed out; writing the
  // state would silently drop it, so the file is left as it is.
  if (r.state.authToken.empty() && isProtectedSecret(storedToken(source))) {
    return failure(io, *file +
                           " holds a sign-in token that cannot be unprotected here; "
                           "formatting would drop it");
  }
  const FilePath target = pathFromUtf8(out ? *out : *file);
  if (Status s = saveAppState(target, r.state); !s.ok()) return failure(io, s.error());
  return kExitOk;
}

}  // namespace

int runStateCommand(std::span<const std::string> args, Io& io) {
  if (args.empty()) return usageError(io, "state needs check or format");
  const std::string& sub = args[0];
  if (sub == "check") return check(args.subspan(1), io);
  if (sub == "format") return format(args.subspan(1), io);
  return usageError(io, "unknown state command " + sub);
}

}  // namespace pinmark::cli
