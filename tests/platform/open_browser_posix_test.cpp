// The POSIX opener against a stand-in xdg-open found first on PATH: it reports its arguments
// through a named pipe, so the test waits for the start without sleeping.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/open_browser.h"
#include "temp_dir.h"
#include "test_env.h"

namespace pinmark {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempDirTest;

class OpenBrowserPosix : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    pipe_ = dir_ / "started";
    log_ = dir_ / "log";
    ASSERT_EQ(mkfifo(pipe_.c_str(), 0600), 0);
    const auto script = dir_ / "xdg-open";
    ASSERT_TRUE(testing_support::writeFile(
        script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '" + log_.string() +
                    "'\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" + pipe_.string() + "'\n"));
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }

  // The next report of the stand-in, "argument count|first argument"; reading the pipe waits
  // until the stand-in has written it.
  std::string nextStart() const { return testing_support::readFile(pipe_); }

  std::filesystem::path pipe_, log_;
};

TEST_F(OpenBrowserPosix, PassesTheAddressAsOneArgumentWithoutAShell) {
  ScopedEnv path("PATH", dir_.c_str());
  const std::string url = "https://example.com/cb?x=$(id)&y=;ls|cat`id`>f";
  ASSERT_TRUE(openBrowserURL("https://example.com/a b").error().size() > 0);  // refused
  const Status s = openBrowserURL(url);
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(nextStart(), "1|" + url + "\n");
  EXPECT_EQ(testing_support::readFile(log_),
            "1\n" + url + "\n");  // the refused address started nothing
}

TEST_F(OpenBrowserPosix, MissingOpenerIsAnError) {
  ScopedEnv path("PATH", (dir_ / "nowhere").c_str());
  const Status s = openBrowserURL("https://example.com/");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().rfind("xdg-open: ", 0), 0U) << s.error();
}

}  // namespace
}  // namespace pinmark
