// The process-wide logger: dated lines on standard error ("2024/05/01 13:45:09 text").
// Tests may redirect the lines to a sink of their own and pin the clock.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace pinmark {

// Writes "YYYY/MM/DD HH:MM:SS " (local time), the text and a line break as one write.
// Safe to call from any thread; lines never interleave.
void logLine(std::string_view text);

// Writes the line like logLine, then ends the process with status 1 at once: no destructors,
// no exit handlers, nothing saved.
[[noreturn]] void logFatal(std::string_view text);

// Receives each complete line, prefix and line break included. An empty sink restores standard
// error. The sink runs under the logger's lock and must not log itself.
using LogSink = std::function<void(std::string_view line)>;
void setLogSink(LogSink sink);

// The clock the prefix is taken from. An empty clock restores the system clock.
using LogClock = std::function<std::chrono::system_clock::time_point()>;
void setLogClock(LogClock clock);

}  // namespace pinmark
