// pinmark-cli service: talks to the cloud service with the same client as the editor: browse
// and list crosshairs, fetch one's settings by share code, show the signed-in profile.
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "api/client.h"
#include "base/text.h"
#include "commands.h"
#include "config/config_json.h"
#include "config/state_file.h"
#include "platform/environment.h"

namespace pinmark::cli {
namespace {

// Runs one request against the cloud service and prints the reply to stdout as tab-separated
// lines, or as JSON for a single crosshair. RunServiceCommand reads the leading options, picks a
// handler by name, settles the server address and token, then builds the client the handler
// borrows. Handlers check their own arguments before calling the client, so a usage mistake there
// sends no request. The handler's return value becomes the command's exit code.
constexpr std::string_view kServiceUsage =
    "usage: service [--server URL] [--state FILE] "
    "(browse [--query Q] [--game G] [--sort S] | mine | get CODE | me)";

// Texts from the service go to a terminal: control characters (line breaks, tabs, escape
// sequences) become spaces so that each record stays one line of tab-separated fields.
std::string Printable(std::string_view text) {
  // The cast matters where char is signed: the UTF-8 bytes of "é" (0xC3 0xA9) would be negative
  // there, compare below 0x20 and turn into spaces.
  std::string s(text);
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = ' ';
  }
  return s;
}

// The client's error text, unchanged but for control characters, as the last line on stderr.
int ServiceFailure(Io& io, std::string_view error) {
  io.err << Printable(error) << "\n";
  return kExitError;
}

// Decodes the file directly and writes nothing, so a missing file is an error rather than a reason
// to create one. The size is checked before any content is loaded into memory.
Result<AppState> ReadStateFile(const std::string& name) {
  const std::filesystem::path path = PathFromUtf8(name);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Result<AppState>::Fail(name + ": cannot read the state file");
  if (size > kMaxStateFileBytes) return Result<AppState>::Fail(name + ": state file too large");
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // A failed open sets failbit without eofbit, so it is reported here instead of being decoded as
  // empty text.
  if (!in.good() && !in.eof()) return Result<AppState>::Fail(name + ": cannot read the state file");
  AppState state;
  if (Status s = DecodeAppState(bytes.str(), state); !s.ok()) {
    return Result<AppState>::Fail(name + ": " + s.error());
  }
  return state;
}

// An empty list prints nothing and still counts as success. Scripts may rely on the field order.
void PrintList(Io& io, const std::vector<CommunityCrosshair>& items) {
  for (const CommunityCrosshair& c : items) {
    io.out << c.ID << '\t' << Printable(c.ShareCode) << '\t' << Printable(c.Name) << '\t'
           << Printable(c.Author) << '\t' << c.LikesCount << '\n';
  }
}

// Filters not given go to the client as empty strings, and a repeated option keeps its last value.
// The argument after an option is taken as it stands, so "--query --sort" searches for "--sort".
int Browse(Client& client, std::span<const std::string> args, Io& io) {
  std::string query, game, sort;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string* target = a == "--query"  ? &query
                          : a == "--game" ? &game
                          : a == "--sort" ? &sort
                                          : nullptr;
    if (target == nullptr)
      return UsageError(io, "unknown browse argument " + a + "; " + std::string(kServiceUsage));
    if (i + 1 == args.size()) return UsageError(io, a + " needs a value");
    *target = args[++i];
  }
  auto items = client.Browse(query, game, sort);
  if (!items.ok()) return ServiceFailure(io, items.error());
  PrintList(io, *items);
  return kExitOk;
}

int Mine(Client& client, std::span<const std::string> args, Io& io) {
  if (!args.empty()) return UsageError(io, kServiceUsage);
  auto items = client.GetMyCrosshairs();
  if (!items.ok()) return ServiceFailure(io, items.error());
  PrintList(io, *items);
  return kExitOk;
}

int Get(Client& client, std::span<const std::string> args, Io& io) {
  if (args.size() != 1) return UsageError(io, kServiceUsage);
  // An empty code would ask for the list of crosshairs instead of one.
  if (TrimUnicodeSpace(args[0]).empty()) return UsageError(io, "get needs a share code");
  // Trimming only served the emptiness test; the client receives the code as typed.
  auto c = client.GetByCode(args[0]);
  if (!c.ok()) return ServiceFailure(io, c.error());
  // Built in full before printing, so a failed conversion leaves stdout empty.
  std::string json;
  if (Status s = AppendCrosshairConfigJson(json, c->ParsedConfig, 0); !s.ok()) {
    return Failure(io, s.error());
  }
  io.out << json << '\n';
  return kExitOk;
}

int Me(Client& client, std::span<const std::string> args, Io& io) {
  if (!args.empty()) return UsageError(io, kServiceUsage);
  auto me = client.Me();
  if (!me.ok()) return ServiceFailure(io, me.error());
  io.out << Printable(me->Username) << '\t' << me->TotalUploads << '\t' << me->TotalLikes << '\t'
         << me->TotalDownloads << '\n';
  return kExitOk;
}

}  // namespace

int RunServiceCommand(std::span<const std::string> args, Io& io) {
  std::optional<std::string> server, stateFile;
  size_t i = 0;
  // Stops at the first argument that is neither option. In "--state f browse --game g", i ends at
  // 2, "browse" is the command and "--game g" is left for Browse. A --state placed after the
  // command therefore reaches the handler, which rejects it.
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--server" || a == "--state") {
      std::optional<std::string>& target = a == "--server" ? server : stateFile;
      if (target) return UsageError(io, a + " given twice");
      if (i + 1 == args.size() || args[i + 1].empty()) return UsageError(io, a + " needs a value");
      target = args[++i];
    } else {
      break;
    }
  }
  if (i == args.size()) return UsageError(io, kServiceUsage);
  const std::string& command = args[i];
  const std::span<const std::string> rest = args.subspan(i + 1);
  using Fn = int (*)(Client&, std::span<const std::string>, Io&);
  Fn run = command == "browse" ? &Browse
           : command == "mine" ? &Mine
           : command == "get"  ? &Get
           : command == "me"   ? &Me
                               : nullptr;
  // Checked before the state file is read, so a mistyped command is reported even if that file is
  // unreadable.
  if (run == nullptr)
    return UsageError(io, "unknown service command " + command + "; " + std::string(kServiceUsage));

  std::string baseURL, token;
  if (stateFile) {
    Result<AppState> state = ReadStateFile(*stateFile);
    if (!state.ok()) return Failure(io, state.error());
    baseURL = state->ServerURL;
    token = state->AuthToken;
  }
  // Precedence: --server replaces the state file's address, and a non-empty PINMARK_TOKEN replaces
  // its token. With none of these sources, both strings stay empty.
  if (server) baseURL = *server;
  if (std::string env = EnvironmentVariable("PINMARK_TOKEN"); !env.empty()) token = std::move(env);

  auto client = NewClient(baseURL, token);
  return run(*client, rest, io);
}

}  // namespace pinmark::cli
