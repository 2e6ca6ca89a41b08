// The process-wide logger: one mutex, one write per line, standard error unless a sink is set.
#include "base/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "base/local_time.h"

namespace pinmark {
namespace {

// Stamps each message with the local time and passes the finished line to the sink, or to standard
// error when none is set. Both logging calls go through Write, which holds the mutex from reading
// the clock until the line is out; the setters take the same mutex, so a swap waits for the line
// under way.
struct Logger {
  std::mutex mu;
  LogSink sink;
  LogClock clock;
};

Logger& TheLogger() {
  static Logger* logger = new Logger();  // never destroyed: threads may log during exit
  return *logger;
}

// When LocalTime cannot convert the moment, its all-zero result prints as 1900/01/00 00:00:00.
std::string FormatLine(std::chrono::system_clock::time_point now, std::string_view text) {
  const std::tm tm = LocalTime(std::chrono::system_clock::to_time_t(now));
  char prefix[64];
  const int n =
      std::snprintf(prefix, sizeof prefix, "%04d/%02d/%02d %02d:%02d:%02d ", tm.tm_year + 1900,
                    tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string line(prefix, n > 0 ? static_cast<size_t>(n) : 0);
  line.append(text);
  line.push_back('\n');
  return line;
}

void Write(std::string_view text) {
  Logger& logger = TheLogger();
  std::lock_guard<std::mutex> lock(logger.mu);
  // The clock runs under the non-recursive mutex, so it must neither log nor call the setters.
  const auto now = logger.clock ? logger.clock() : std::chrono::system_clock::now();
  const std::string line = FormatLine(now, text);
  if (logger.sink) {
    logger.sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  // LogFatal leaves through _Exit, which may skip flushing streams, so the line is flushed here.
  std::fflush(stderr);
}

}  // namespace

void LogLine(std::string_view text) {
  Write(text);
}

void LogFatal(std::string_view text) {
  Write(text);
  std::_Exit(1);
}

void SetLogSink(LogSink sink) {
  Logger& logger = TheLogger();
  std::lock_guard<std::mutex> lock(logger.mu);
  logger.sink = std::move(sink);
}

void SetLogClock(LogClock clock) {
  Logger& logger = TheLogger();
  std::lock_guard<std::mutex> lock(logger.mu);
  logger.clock = std::move(clock);
}

}  // namespace pinmark
