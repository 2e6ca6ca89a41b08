// The logger: the exact dated prefix in local time, whole lines from many threads on standard
// error, and fatal lines that end the process with status 1.
#include "base/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace pinmark {
namespace {

using std::chrono::system_clock;

void setTimeZone(const char* tz) {
#ifdef _WIN32
  _putenv_s("TZ", tz);
  // Setting the variable alone is not enough: the runtime keeps zone data derived from TZ until
  // this call reads it again.
  _tzset();
#else
  ::setenv("TZ", tz, 1);
  ::tzset();
#endif
}

// Seconds since 1970 of a UTC date and time (days from civil, proleptic Gregorian).
system_clock::time_point utc(int y, int mo, int d, int h, int mi, int s) {
  // Years are counted from March, so a leap day falls at the end of its year. For 2024-05-01, era
  // is 5, yoe 24, doy 61 and doe 8827, and days is 5 * 146097 + 8827 - 719468 = 19844.
  y -= mo <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  return system_clock::time_point(std::chrono::seconds(days * 86400 + h * 3600 + mi * 60 + s));
}

// The sink, the clock and TZ belong to the whole process, so the fixture puts them back after each
// test. The sink captures this and must be removed before the fixture is destroyed.
class Log : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    // The value is copied because the pointer from getenv may not survive a later change of the
    // environment.
    if (hadTz_) oldTz_ = tz;
    setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override {
    setLogSink(nullptr);
    setLogClock(nullptr);
#ifdef _WIN32
    // On Windows an empty value removes the variable, which restores the unset state.
    _putenv_s("TZ", hadTz_ ? oldTz_.c_str() : "");
    _tzset();
#else
    if (hadTz_) {
      ::setenv("TZ", oldTz_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
#endif
  }
  static void pinClock(system_clock::time_point t) {
    setLogClock([t] { return t; });
  }

  std::vector<std::string> lines_;
  std::string oldTz_;
  bool hadTz_ = false;
};

// In TZ strings the sign is reversed: XYZ-2 lies two hours east of Greenwich and XYZ5 five hours
// west. So 03:00 on 1 March 2024 becomes 22:00 on 29 February.
TEST_F(Log, PrefixIsLocalDateAndTimeWithZeroPadding) {
  const struct {
    const char* tz;
    system_clock::time_point when;
    const char* prefix;
  } cases[] = {
      {"UTC0", utc(2024, 5, 1, 13, 45, 9), "2024/05/01 13:45:09 "},
      {"UTC0", utc(2001, 2, 3, 4, 5, 6), "2001/02/03 04:05:06 "},
      {"UTC0", utc(1999, 12, 31, 23, 59, 59), "1999/12/31 23:59:59 "},
      // Local time, not UTC: two hours east of Greenwich crosses into the next year.
      {"XYZ-2", utc(1999, 12, 31, 23, 30, 0), "2000/01/01 01:30:00 "},
      {"XYZ5", utc(2024, 3, 1, 3, 0, 0), "2024/02/29 22:00:00 "},
  };
  for (const auto& c : cases) {
    setTimeZone(c.tz);
    pinClock(c.when);
    lines_.clear();
    logLine("[Config] Warning: bad (using defaults)");
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], std::string(c.prefix) + "[Config] Warning: bad (using defaults)\n")
        << c.tz;
  }
}

// Percent signs must come out unchanged, so the text may not serve as a format string. An empty
// text still gives the prefix with its trailing space.
TEST_F(Log, TextIsWrittenAsGiven) {
  setTimeZone("UTC0");
  pinClock(utc(2024, 5, 1, 13, 45, 9));
  logLine("");
  logLine("100% %s %v \xE2\x9C\x93");
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[0], "2024/05/01 13:45:09 \n");
  EXPECT_EQ(lines_[1], "2024/05/01 13:45:09 100% %s %v \xE2\x9C\x93\n");
}

TEST_F(Log, LinesFromManyThreadsReachStandardErrorWhole) {
  // Without a sink the lines go to standard error, which is the path tested here.
  setLogSink(nullptr);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "pinmark-log-test-stderr.txt";
  // Anything still buffered would otherwise end up in the file and spoil the line count.
  std::fflush(stderr);
#ifdef _WIN32
  const int saved = _dup(2);
  FILE* sinkFile = std::fopen(file.string().c_str(), "wb");
  ASSERT_NE(sinkFile, nullptr);
  // Descriptor 2 itself is redirected, so output is caught whether it is written through stderr or
  // directly to the descriptor.
  _dup2(_fileno(sinkFile), 2);
#else
  const int saved = ::dup(2);
  FILE* sinkFile = std::fopen(file.c_str(), "wb");
  ASSERT_NE(sinkFile, nullptr);
  ::dup2(::fileno(sinkFile), 2);
#endif

  constexpr int kThreads = 6, kLines = 200;
  const std::string payload(300, 'p');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &payload] {
      for (int i = 0; i < kLines; ++i) {
        logLine("thread " + std::to_string(t) + " line " + std::to_string(i) + " " + payload);
      }
    });
  }
  for (auto& th : threads)
    th.join();

  // Flushing has to come before descriptor 2 is restored, or buffered lines would miss the file.
  std::fflush(stderr);
#ifdef _WIN32
  _dup2(saved, 2);
  _close(saved);
#else
  ::dup2(saved, 2);
  ::close(saved);
#endif
  std::fclose(sinkFile);

  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  in.close();
  std::filesystem::remove(file);

  // The pattern must match a complete line, so two mixed lines fail here, while a lost line shows
  // in the count of 6 * 200 = 1200. The optional \r allows for text-mode output on Windows.
  const std::regex shape("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} thread \\d+ line \\d+ " +
                         payload + "\r?");
  std::string line;
  int count = 0;
  while (std::getline(all, line)) {
    EXPECT_TRUE(std::regex_match(line, shape)) << line.substr(0, 80);
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(Log, FatalWritesTheLineAndExitsWithStatusOne) {
  // In this style the child process starts the test program afresh and runs this test from its
  // beginning, so the sink, zone and clock set below also hold there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setLogSink(nullptr);
  setTimeZone("UTC0");
  pinClock(utc(2024, 5, 1, 13, 45, 9));
  EXPECT_EXIT(logFatal("Failed to initialize fonts: no font"), ::testing::ExitedWithCode(1),
              "2024/05/01 13:45:09 Failed to initialize fonts: no font");
}

}  // namespace
}  // namespace pinmark
