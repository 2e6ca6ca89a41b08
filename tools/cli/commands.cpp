// The command table and the helpers every command shares.
#include "commands.h"

#include <string>

namespace pinmark::cli {
namespace {

// Binds each command name to its synopsis, summary and run function in one constant table that
// commands() hands out, so help and dispatch work from the same entries. The two error helpers
// squeeze a message onto one line, write it to the error stream and return the exit status, so a
// command can end with a single return statement.
constexpr Command kCommands[] = {
    {"state", "state check FILE\nstate format FILE [-o OUT]",
     "check or rewrite a state file (config.json)", runStateCommand},
    {"render",
     "render (--settings FILE | --state FILE | --preset NAME) [--assets DIR] [--size WxH] "
     "[--center X,Y] [--scale S] [--background #RRGGBB[AA]] -o OUT.png",
     "draw a crosshair into an RGBA PNG", runRenderCommand},
    {"service",
     "service [--server URL] [--state FILE] browse [--query Q] [--game G] [--sort S]\n"
     "service [--server URL] [--state FILE] mine\n"
     "service [--server URL] [--state FILE] get CODE\n"
     "service [--server URL] [--state FILE] me",
     "list, fetch and inspect crosshairs on the cloud service (token: state file or "
     "PINMARK_TOKEN)",
     runServiceCommand},
    {"gallery", "gallery [-o OUT.png] [--fonts-dir DIR] [--assets DIR]",
     "draw the interface toolkit's review sheet into a PNG", runGalleryCommand},
    {"shot",
     "shot --state FILE [--assets DIR] [--size WxH] [--server URL] [--clipboard TEXT] "
     "[--script FILE | EVENTS...] -o OUT.png [--save-state OUT]",
     "run the editor on a state file with scripted input and write its frame as a PNG",
     runShotCommand},
    {"code",
     "code decode CODE\ncode import CODE [--height H]\n"
     "code export --state FILE [--preset NAME] --format cs|cs-legacy|cs-commands|valorant "
     "[--height H]",
     "read a CS2 or Valorant crosshair code, or make one from a crosshair", runCodeCommand},
};

// Messages are printed on one line whatever they hold.
std::string oneLine(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    // Each break character is replaced on its own, so the length stays the same: "a\r\nb" becomes
    // "a", two spaces and "b".
    if (c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

}  // namespace

std::span<const Command> commands() {
  // The span points at static storage, and the names and texts in it view string literals, so
  // callers may keep either for as long as the program runs.
  return kCommands;
}

int usageError(Io& io, std::string_view message) {
  io.err << "pinmark-cli: " << oneLine(message) << " (see pinmark-cli --help)\n";
  return kExitUsage;
}

int failure(Io& io, std::string_view message) {
  io.err << "pinmark-cli: " << oneLine(message) << "\n";
  return kExitError;
}

}  // namespace pinmark::cli
