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

Logger& theLogger() {
  static Logger* logger = new Logger();  // never destroyed: threads may log during exit
  return *logger;
}

std::string formatLine(std::chrono::system_clock::time_point now, std::string_view text) {
  const std::tm tm = localTime(std::chrono::system_clock::to_time_t(now));
  char prefix[64];
  const int n =
      std::snprintf(prefix, sizeof prefix, "%04d/%02d/%02d %02d:%02d:%02d ", tm.tm_year + 1900,
                    tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string line(prefix, n > 0 ? static_cast<size_t>(n) : 0);
  line.append(text);
  line.push_back('\n');
  return line;
}

void write(std::string_view text) {
  Logger& logger = theLogger();
  std::lock_guard<std::mutex> lock(logger.mu);
  const auto now = logger.clock ? logger.clock() : std::chrono::system_clock::now();
  const std::string line = formatLine(now, text);
  if (logger.sink) {
    logger.sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void logLine(std::string_view text) {
  write(text);
}

void logFatal(std::string_view text) {
  write(text);
  std::_Exit(1);
}

void setLogSink(LogSink sink) {
  Logger& logger = theLogger();
  std::lock_guard<std::mutex> lock(logger.mu);
  logger.sink = std::move(sink);
}

void setLogClock(LogClock clock) {
  Logger& logger = theLogger();
  std::lock_guard<std::mutex> lock(logger.mu);
  logger.clock = std::move(clock);
}

}  // namespace pinmark
