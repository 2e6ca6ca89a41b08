// pinmark-cli service: talks to the cloud service with the same client as the editor: browse
// and list crosshairs, fetch one's settings by share code, show the signed-in profile.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/client.h"
#include "base/text.h"
#include "commands.h"
#include "config/config_json.h"
#include "config/state_file.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace pinmark::cli {
namespace {

// Reads the leading options, picks a subcommand, builds a client from the server address and
// token, and lets the subcommand make one request and print the answer. Lists come out as
// tab-separated lines and a single crosshair as JSON, on the output stream. Wrong arguments return
// the usage status; errors from the service and local errors both return 1, but the former are
// printed without the program's prefix. Each subcommand checks its own arguments before it calls
// the client.
constexpr std::string_view kServiceUsage =
    "usage: service [--server URL] [--state FILE] "
    "(browse [--query Q] [--game G] [--sort S] | mine | get CODE | me)";

// Texts from the service go to a terminal: control characters (line breaks, tabs, escape
// sequences) become spaces so that each record stays one line of tab-separated fields.
std::string printable(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    // Where plain char is signed, UTF-8 bytes above 0x7f would be negative and pass the < 0x20
    // test; the cast keeps them from being blanked.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = ' ';
  }
  return s;
}

// The client's error text, unchanged but for control characters, as the last line on stderr.
int serviceFailure(Io& io, std::string_view error) {
  io.err << printable(error) << "\n";
  return kExitError;
}

// Reads and decodes the bytes itself instead of calling loadAppState, so a missing file is an
// error here and is not created. The size limit is applied while reading, before decoding.
Result<AppState> readStateFile(const std::string& name) {
  const FilePath path = pathFromUtf8(name);
  if (fileStatus(path).type != FileType::kRegular) {
    return Result<AppState>::fail(name + ": cannot read the state file");
  }
  std::string bytes;
  const FileRead read = readWholeFile(path, kMaxStateFileBytes, bytes);
  if (read.outcome == ReadOutcome::kTooLarge) {
    return Result<AppState>::fail(name + ": state file too large");
  }
  if (read.outcome != ReadOutcome::kDone) {
    return Result<AppState>::fail(name + ": cannot read the state file");
  }
  AppState state;
  if (Status s = decodeAppState(bytes, state); !s.ok()) {
    return Result<AppState>::fail(name + ": " + s.error());
  }
  return state;
}

void printList(Io& io, const std::vector<CommunityCrosshair>& items) {
  for (const CommunityCrosshair& c : items) {
    io.out << c.id << '\t' << printable(c.shareCode) << '\t' << printable(c.name) << '\t'
           << printable(c.author) << '\t' << c.likesCount << '\n';
  }
}

int browse(Client& client, std::span<const std::string> args, Io& io) {
  std::string query, game, sort;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Repeating an option overwrites the earlier value, and an empty value is accepted here; an
    // option left out also reaches the client as an empty string.
    std::string* target = a == "--query"  ? &query
                          : a == "--game" ? &game
                          : a == "--sort" ? &sort
                                          : nullptr;
    if (target == nullptr)
      return usageError(io, "unknown browse argument " + a + "; " + std::string(kServiceUsage));
    if (i + 1 == args.size()) return usageError(io, a + " needs a value");
    *target = args[++i];
  }
  auto items = client.browse(query, game, sort);
  if (!items.ok()) return serviceFailure(io, items.error());
  printList(io, *items);
  return kExitOk;
}

int mine(Client& client, std::span<const std::string> args, Io& io) {
  if (!args.empty()) return usageError(io, kServiceUsage);
  auto items = client.getMyCrosshairs();
  if (!items.ok()) return serviceFailure(io, items.error());
  printList(io, *items);
  return kExitOk;
}

int get(Client& client, std::span<const std::string> args, Io& io) {
  if (args.size() != 1) return usageError(io, kServiceUsage);
  // An empty code would ask for the list of crosshairs instead of one.
  if (trimUnicodeSpace(args[0]).empty()) return usageError(io, "get needs a share code");
  // The trimmed text served only for the emptiness test; the client gets the argument as typed.
  auto c = client.getByCode(args[0]);
  if (!c.ok()) return serviceFailure(io, c.error());
  std::string json;
  // The JSON is built in a string first, so an encoding error leaves the output stream empty.
  if (Status s = appendCrosshairConfigJson(json, c->parsedConfig, 0); !s.ok()) {
    return failure(io, s.error());
  }
  io.out << json << '\n';
  return kExitOk;
}

int me(Client& client, std::span<const std::string> args, Io& io) {
  if (!args.empty()) return usageError(io, kServiceUsage);
  auto me = client.me();
  if (!me.ok()) return serviceFailure(io, me.error());
  io.out << printable(me->username) << '\t' << me->totalUploads << '\t' << me->totalLikes << '\t'
         << me->totalDownloads << '\n';
  return kExitOk;
}

}  // namespace

int runServiceCommand(std::span<const std::string> args, Io& io) {
  std::optional<std::string> server, stateFile;
  size_t i = 0;
  // Stops at the first argument that is not one of these two options, so they must come before the
  // subcommand: in "browse --server URL" browse itself gets --server and rejects it.
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--server" || a == "--state") {
      std::optional<std::string>& target = a == "--server" ? server : stateFile;
      if (target) return usageError(io, a + " given twice");
      if (i + 1 == args.size() || args[i + 1].empty()) return usageError(io, a + " needs a value");
      target = args[++i];
    } else {
      break;
    }
  }
  if (i == args.size()) return usageError(io, kServiceUsage);
  const std::string& command = args[i];
  const std::span<const std::string> rest = args.subspan(i + 1);
  using Fn = int (*)(Client&, std::span<const std::string>, Io&);
  // Chosen before the state file is read, so a misspelt subcommand is a usage error even when the
  // file is also bad.
  Fn run = command == "browse" ? &browse
           : command == "mine" ? &mine
           : command == "get"  ? &get
           : command == "me"   ? &me
                               : nullptr;
  if (run == nullptr)
    return usageError(io, "unknown service command " + command + "; " + std::string(kServiceUsage));

  std::string baseURL, token;
  if (stateFile) {
    Result<AppState> state = readStateFile(*stateFile);
    if (!state.ok()) return failure(io, state.error());
    baseURL = state->serverUrl;
    token = state->authToken;
  }
  // The state file supplies the starting values; --server replaces its address and a non-empty
  // PINMARK_TOKEN replaces its token. With neither source a string stays empty and goes to
  // makeClient that way.
  if (server) baseURL = *server;
  if (std::string env = environmentVariable("PINMARK_TOKEN"); !env.empty()) token = std::move(env);

  auto client = makeClient(baseURL, token);
  return run(*client, rest, io);
}

}  // namespace pinmark::cli
