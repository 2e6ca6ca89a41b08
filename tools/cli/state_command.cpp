// pinmark-cli state: "check" loads a state file and summarises it, "format" rewrites it in the
// canonical form with the token protected.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/json_reader.h"
#include "base/text.h"
#include "commands.h"
#include "config/state_file.h"
#include "platform/atomic_file.h"
#include "platform/secret_protection.h"

namespace pinmark::cli {
namespace {

// The token as the file stores it, found by the file's own member rules (a name equal to
// "authToken" regardless of case; a later member wins; null leaves it). Empty when absent.
std::string StoredToken(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto doc = ParseJson(bytes.str());
  std::string token;
  if (!doc.ok() || !doc->isObject()) return token;
  for (const auto& [name, value] : doc->members) {
    if (value.isString() && (name == "authToken" || EqualFoldKey(name, "authToken"))) {
      token = value.text;
    }
  }
  return token;
}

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

  const std::filesystem::path source = PathFromUtf8(*file);
  LoadResult r = LoadAppState(source);
  if (!r.status.ok()) return Failure(io, r.status.error());
  // A token protected elsewhere (another system, a lost key) reads as signed out; writing the
  // state would silently drop it, so the file is left as it is.
  if (r.state.AuthToken.empty() && IsProtectedSecret(StoredToken(source))) {
    return Failure(io, *file +
                           " holds a sign-in token that cannot be unprotected here; "
                           "formatting would drop it");
  }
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
