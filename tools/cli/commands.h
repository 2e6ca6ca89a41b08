// pinmark-cli's command table. A command is one source file defining its run function, plus
// one line in the table in commands.cpp (and its declaration below).
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "base/file_path.h"  // pathFromUtf8 for command-line paths

namespace pinmark::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;  // the command failed
inline constexpr int kExitUsage = 2;  // the command line was wrong

// Where a command writes: its results to out, its errors (one line each) to err.
struct Io {
  std::ostream& out;
  std::ostream& err;
};

// Runs a command with the arguments after its name (UTF-8) and returns the exit status.
using CommandFn = int (*)(std::span<const std::string> args, Io& io);

struct Command {
  std::string_view name;
  std::string_view synopsis;  // one line per form, without the program name
  std::string_view summary;   // one line for --help
  CommandFn run;
};

// Every command, in the order --help lists them.
std::span<const Command> commands();

// Writes "pinmark-cli: <message>" and the hint to --help as one line; returns kExitUsage.
int usageError(Io& io, std::string_view message);
// Writes "pinmark-cli: <message>" as one line; returns kExitError.
int failure(Io& io, std::string_view message);

// The commands. Add a declaration here and a line in the table for each new command.
int runStateCommand(std::span<const std::string> args, Io& io);
int runRenderCommand(std::span<const std::string> args, Io& io);   // render_command.cpp
int runServiceCommand(std::span<const std::string> args, Io& io);  // service_command.cpp
int runGalleryCommand(std::span<const std::string> args, Io& io);  // gallery_command.cpp
int runShotCommand(std::span<const std::string> args, Io& io);     // shot_command.cpp
int runCodeCommand(std::span<const std::string> args, Io& io);     // code_command.cpp

}  // namespace pinmark::cli
