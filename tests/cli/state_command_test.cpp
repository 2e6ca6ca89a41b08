// pinmark-cli state check / state format, run as a separate program: outputs, exit statuses,
// files created, rewritten or left alone, and the token protected on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "config/state_file.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_env.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;

using testing_support::readFile;
using testing_support::writeFile;

// Starts the built program with args and collects its exit status and both output streams. An
// empty args runs it with no arguments at all, which one of the usage cases relies on.
ProcessResult cli(const std::vector<std::string>& args) {
  return testing_support::runProcess(PINMARK_CLI_PATH, args);
}

// Builds the exact text that state check is expected to print, so a test compares the whole output
// at once. A state with the defaults gives "active: Default Cyan", two counts of 0 and "signed in:
// no", each on its own line.
std::string summary(const char* active, int custom, int cloud, bool signedIn) {
  return std::string("active: ") + active + "\ncustom presets: " + std::to_string(custom) +
         "\ncloud ids: " + std::to_string(cloud) + "\nsigned in: " + (signedIn ? "yes" : "no") +
         "\n";
}

// The prefix is 13 characters and the newline one more, so a size above 14 demands some message
// between them. Testing the prefix first also means back() is never called on an empty string.
bool isOneErrorLine(const std::string& err) {
  return err.starts_with("pinmark-cli: ") && err.size() > 14 && err.back() == '\n' &&
         err.find('\n') == err.size() - 1;
}

// Each test works in a fresh directory; on POSIX the token key lives there too.
class StateCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not share files; leftovers of an earlier run are
    // removed before it is used.
    dir_ = fs::temp_directory_path() /
           ("pinmark-cli-test-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Set before the test body, because the program and the loadAppState call inside this process
    // must find the same token key.
    home_.emplace("XDG_CONFIG_HOME", (dir_ / "xdg").string().c_str());
  }
  void TearDown() override {
    // The override ends before the directory it points into is deleted.
    home_.reset();
    fs::remove_all(dir_);
  }
  // Arguments are passed as UTF-8. On Windows fs::path::string() would convert to the active code
  // page, which may not hold every character of the name.
  std::string path(const char* name) const { return pathToUtf8(dir_ / name); }

  testing_support::TestPath dir_;
  // Optional because it can only be made once SetUp knows dir_, and has to end in TearDown before
  // dir_ is removed.
  std::optional<testing_support::ScopedEnv> home_;
};

TEST_F(StateCommand, HelpListsTheCommands) {
  for (const char* flag : {"--help", "-h"}) {
    const ProcessResult r = cli({flag});
    EXPECT_EQ(r.status, 0) << flag;
    EXPECT_NE(r.out.find("state check FILE"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("state format FILE [-o OUT]"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(StateCommand, UsageErrorsExitTwoWithOneLineAndTouchNothing) {
  const std::string a = path("a.json"), b = path("b.json");
  // Covers an empty command line, unknown commands, too few and too many files, an empty file
  // name, -o without a value or given twice, and an output with no input.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"state"},
      {"state", "nope", a},
      {"state", "check"},
      {"state", "check", a, b},
      {"state", "check", ""},
      {"state", "format"},
      {"state", "format", a, b},
      {"state", "format", a, "-o"},
      {"state", "format", a, "-x"},
      {"state", "format", a, "-o", b, "-o", b},
      {"state", "format", "-o", b},
  };
  for (const auto& args : cases) {
    const ProcessResult r = cli(args);
    // The arguments are joined for the failure message; args.back() would not do, as the first
    // case has none.
    std::string shown;
    for (const auto& arg : args)
      shown += " " + arg;
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_TRUE(isOneErrorLine(r.err)) << shown << ": " << r.err;
    EXPECT_EQ(r.out, "") << shown;
  }
  // A well-formed check or format creates a missing file, so the absence of both shows that the
  // command line was refused before a file was touched.
  EXPECT_FALSE(fs::exists(dir_ / "a.json"));
  EXPECT_FALSE(fs::exists(dir_ / "b.json"));
}

TEST_F(StateCommand, MissingFilesAreCreatedWithTheDefaults) {
  // The reference is encoded in this process by the same library, so the test follows when the
  // defaults change.
  auto defaults = encodeAppState(defaultAppState());
  ASSERT_TRUE(defaults.ok()) << defaults.error();

  // Even check, which otherwise only reads, writes the defaults when the file is missing.
  const ProcessResult check = cli({"state", "check", path("checked.json")});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, summary("Default Cyan", 0, 0, false));
  EXPECT_EQ(check.err, "");
  EXPECT_EQ(readFile(dir_ / "checked.json"), *defaults);

  const ProcessResult format = cli({"state", "format", path("formatted.json")});
  EXPECT_EQ(format.status, 0) << format.err;
  EXPECT_EQ(format.out, "");
  EXPECT_EQ(readFile(dir_ / "formatted.json"), *defaults);
}

TEST_F(StateCommand, FormatProtectsAPlainTokenAndCheckReportsTheSignIn) {
  const std::string plainToken = "plain-token-0123456789";
  // Written by hand on one line, so formatting has something to change. \xC3\xA9 is the UTF-8 form
  // of é. The two presets, one cloud id and the token lead to the summary of 2, 1 and signed in
  // below.
  const std::string hand = "{\"activePreset\": \"Mine \xC3\xA9\", \"authToken\": \"" + plainToken +
                           "\", \"customPresets\": {\"Mine \xC3\xA9\": {\"opacity\": 1}, "
                           "\"Other\": {}}, \"cloudIds\": {\"Other\": 7}, \"authUser\": \"me\"}";
  writeFile(dir_ / "state.json", hand);

  const ProcessResult before = cli({"state", "check", path("state.json")});
  EXPECT_EQ(before.status, 0) << before.err;
  EXPECT_EQ(before.out, summary("Mine \xC3\xA9", 2, 1, true));
  EXPECT_EQ(readFile(dir_ / "state.json"), hand) << "check must not rewrite the file";

  // Into another file: the input stays as it was.
  const ProcessResult toOut = cli({"state", "format", path("state.json"), "-o", path("out.json")});
  EXPECT_EQ(toOut.status, 0) << toOut.err;
  EXPECT_EQ(readFile(dir_ / "state.json"), hand);
  const std::string out = readFile(dir_ / "out.json");
  // The token must not appear in clear anywhere in the file, not just under its own key.
  EXPECT_EQ(out.find(plainToken), std::string::npos) << out;
  // Windows: the system's data protection; elsewhere the sealed box with the user's key.
#ifdef _WIN32
  EXPECT_NE(out.find("\"authToken\": \"pinmark-dpapi1:"), std::string::npos) << out;
#else
  // Only the prefix that marks the form of protection is compared, not the protected text after
  // it.
  EXPECT_NE(out.find("\"authToken\": \"pinmark-sbox1:"), std::string::npos) << out;
#endif

  // In place.
  const ProcessResult inPlace = cli({"state", "format", path("state.json")});
  EXPECT_EQ(inPlace.status, 0) << inPlace.err;
  const std::string formatted = readFile(dir_ / "state.json");
  EXPECT_EQ(formatted.find(plainToken), std::string::npos) << formatted;
  EXPECT_TRUE(formatted.starts_with("{\n  \"activePreset\": \"Mine \xC3\xA9\",\n")) << formatted;

  const ProcessResult after = cli({"state", "check", path("state.json")});
  // The token is now protected on disk, so "signed in: yes" means that the program could open it
  // again.
  EXPECT_EQ(after.out, summary("Mine \xC3\xA9", 2, 1, true));

  // What the program itself reads back is the same state with the plain token in memory.
  LoadResult loaded = loadAppState(dir_ / "state.json");
  ASSERT_TRUE(loaded.status.ok()) << loaded.status.error();
  EXPECT_EQ(loaded.state.authToken, plainToken);
  EXPECT_EQ(loaded.state.authUser, "me");
  EXPECT_EQ(loaded.state.cloudIds.at("Other"), 7);
}

TEST_F(StateCommand, ATokenThatCannotBeOpenedHereReadsSignedOutAndIsNotDroppedByFormat) {
  // Both prefixes are tried on every platform, so each run meets its own form of protection with
  // contents it cannot open as well as the other system's form.
  for (const char* stored : {"pinmark-sbox1:AAAA", "pinmark-dpapi1:AAAA"}) {
    // The key is in capitals on purpose: it still has to be recognised as the token for format to
    // refuse the file below.
    const std::string hand = std::string("{\"AUTHTOKEN\": \"") + stored + "\"}";
    writeFile(dir_ / "foreign.json", hand);

    const ProcessResult check = cli({"state", "check", path("foreign.json")});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, summary("Default Cyan", 0, 0, false));

    const ProcessResult format = cli({"state", "format", path("foreign.json")});
    // Check can report such a state as signed out, but format would have to write it back without
    // the token, so it fails and leaves the file byte for byte.
    EXPECT_EQ(format.status, 1) << stored;
    EXPECT_TRUE(isOneErrorLine(format.err)) << format.err;
    EXPECT_EQ(readFile(dir_ / "foreign.json"), hand);
  }
}

TEST_F(StateCommand, BrokenFilesFailWithStatusOneAndStayUntouched) {
  // Text that is not JSON, an empty file, a value the config does not accept, and two JSON values
  // in a row. An empty file is an error, unlike a missing one, which is filled with the defaults.
  const std::vector<std::string> broken = {"x", "", "{\"config\": {\"size\": 1.5}}", "{} {}"};
  for (const auto& bytes : broken) {
    writeFile(dir_ / "broken.json", bytes);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"state", "check", path("broken.json")},
          std::vector<std::string>{"state", "format", path("broken.json")},
          std::vector<std::string>{"state", "format", path("broken.json"), "-o", path("o.json")}}) {
      const ProcessResult r = cli(args);
      EXPECT_EQ(r.status, 1) << args[1] << " of " << bytes;
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(isOneErrorLine(r.err)) << r.err;
      EXPECT_EQ(readFile(dir_ / "broken.json"), bytes);
      // The -o form must not leave an output behind when its input cannot be read.
      EXPECT_FALSE(fs::exists(dir_ / "o.json"));
    }
  }
  fs::create_directories(dir_ / "dir.json");
  const ProcessResult r = cli({"state", "check", path("dir.json")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(isOneErrorLine(r.err)) << r.err;
}

TEST_F(StateCommand, NonAsciiFileNamesReachTheFileSystemIntact) {
  // ä takes two bytes in UTF-8 and € three, so a conversion through a narrower character set on
  // the way would change the name.
  const fs::path name = fs::path(u8"zustand-\u00e4\u20ac.json");
  const std::string arg = pathToUtf8(dir_ / name);
  const ProcessResult r = cli({"state", "check", arg});
  EXPECT_EQ(r.status, 0) << r.err;
  // Check creates a missing file, so finding one under exactly this name proves that the argument
  // arrived unchanged.
  EXPECT_TRUE(fs::is_regular_file(dir_ / name));
}

}  // namespace
}  // namespace pinmark
