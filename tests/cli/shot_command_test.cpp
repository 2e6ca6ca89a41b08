// pinmark-cli shot, run as a separate program: the frame written as an RGBA PNG of the asked
// size, pictures from `shot` events, the state file left untouched (and written elsewhere only
// with --save-state), and usage and script errors on one line naming the script line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/state_file.h"
#include "run_process.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;

// Runs the built program as a child process and waits for its result, so files it wrote can be
// read as soon as this returns.
ProcessResult cli(const std::vector<std::string>& args) {
  return testing_support::runProcess(PINMARK_CLI_PATH, args);
}

// Binary mode keeps Windows from translating line ends, which would spoil byte comparisons. A file
// that cannot be opened reads as an empty string, so a picture that was never written shows up in
// isRgbaPng as "not a PNG (0 bytes)".
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Big-endian, as in the PNG header: 00 00 02 30 gives 2 * 256 + 48 = 560. There is no bounds
// check, so isRgbaPng tests the length first.
uint32_t bigEndian32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<unsigned char>(b[at + 3]);
}

// True when the bytes are an 8-bit RGBA PNG of w x h.
::testing::AssertionResult isRgbaPng(const std::string& png, uint32_t w, uint32_t h) {
  // The length test has to come first: substr(12, 4) throws when the string is shorter than 12
  // bytes, and the header bytes up to png[25] are read below without a check.
  if (png.size() < 33 || png.substr(0, 8) != "\x89PNG\r\n\x1a\n" || png.substr(12, 4) != "IHDR") {
    return ::testing::AssertionFailure() << "not a PNG (" << png.size() << " bytes)";
  }
  // Width and height follow the 8-byte signature and the chunk's length and type, so they sit at
  // 16 and 20, then bit depth at 24 and colour type at 25, where 6 means RGBA. The type is printed
  // as an int because a char would come out as a control character.
  if (bigEndian32(png, 16) != w || bigEndian32(png, 20) != h || png[24] != 8 || png[25] != 6) {
    return ::testing::AssertionFailure()
           << bigEndian32(png, 16) << " x " << bigEndian32(png, 20) << " type " << int{png[25]};
  }
  return ::testing::AssertionSuccess();
}

class ShotCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name carries the random seed of the googletest run, not the name of the test, so tests
    // of one run share the directory and each has to empty it first.
    dir_ =
        fs::temp_directory_path() /
        ("pinmark_cli_shot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // One custom preset is added so that the byte comparisons cover more than a default state.
    AppState state = defaultAppState();
    state.customPresets["Mine"] = defaultConfig();
    Result<std::string> bytes = encodeAppState(state);
    // A fatal failure here keeps googletest from running the test body, and *bytes is read only
    // when there is a value.
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    stateBytes_ = *bytes;
    write("config.json", stateBytes_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before the program is started.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // Puts the state file and the assets directory in front of the arguments a test adds. Cases that
  // need another state file, or none, spell out the whole command line instead.
  std::vector<std::string> base(std::vector<std::string> more) const {
    std::vector<std::string> args = {"shot", "--state", path("config.json"), "--assets",
                                     PINMARK_ASSETS_DIR};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  fs::path dir_;
  // The exact bytes of config.json as SetUp wrote them, the reference for "left untouched".
  std::string stateBytes_;
};

TEST_F(ShotCommand, WritesTheFinalFrameAndLeavesTheStateFileAlone) {
  const ProcessResult r = cli(
      base({"--size", "800x560", "-o", path("out.png"), "move 400 300", "wheel -120", "wait 300"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(isRgbaPng(readBytes(path("out.png")), 800, 560));
  EXPECT_EQ(readBytes(path("config.json")), stateBytes_);
  // The two entries are config.json and out.png; a temporary or backup file left behind would make
  // it three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

  // The same events give the same picture.
  const ProcessResult again = cli(base(
      {"--size", "800x560", "-o", path("again.png"), "move 400 300", "wheel -120", "wait 300"}));
  ASSERT_EQ(again.status, 0) << again.err;
  // Compares whole files, so the PNG encoding has to be repeatable and not just the pixels.
  EXPECT_EQ(readBytes(path("again.png")), readBytes(path("out.png")));
}

TEST_F(ShotCommand, ScriptShotsAndSavedState) {
  // A quoted file name escapes its backslashes (Windows paths have them).
  std::string quoted;
  // The name contains a space, so the script has to quote it. Inside the quotes C:\t\second
  // shot.png must be written C:\\t\\second shot.png.
  for (char c : path("second shot.png")) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  // The first shot is taken before the pointer moves and has a bare file name, the second comes
  // after the move and has a quoted one, so both spellings are read.
  write("script.txt", "# the window as it opens\nshot " + path("first.png") +
                          "\nmove 10 10\nshot \"" + quoted + "\"\n");
  const ProcessResult r = cli(base(
      {"--script", path("script.txt"), "-o", path("out.png"), "--save-state", path("saved.json")}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(isRgbaPng(readBytes(path("first.png")), 960, 620));  // the default size
  EXPECT_TRUE(isRgbaPng(readBytes(path("second shot.png")), 960, 620));
  EXPECT_EQ(readBytes(path("config.json")), stateBytes_);
  // Nothing was edited, so the saved state is the state read.
  EXPECT_EQ(readBytes(path("saved.json")), stateBytes_);
}

TEST_F(ShotCommand, ScriptErrorsNameTheLineAndWriteNothing) {
  write("script.txt", "move 1 2\n\njump 3\n");
  ProcessResult r = cli(base({"--script", path("script.txt"), "-o", path("out.png")}));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 3: unknown event 'jump'"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_FALSE(fs::exists(path("out.png")));

  // Events given as arguments have no script lines, so the message counts them from 1 instead:
  // "key F9" is event 2.
  r = cli(base({"-o", path("out.png"), "click 1 2", "key F9"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("event 2: unknown key 'F9'"), std::string::npos) << r.err;

  // A picture that cannot be written stops the script at its line.
  write("script.txt", "move 1 2\nshot " + path("no/such/dir/a.png") + "\n");
  r = cli(base({"--script", path("script.txt"), "-o", path("out.png")}));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 2: "), std::string::npos) << r.err;
  // The final frame belongs to the end of the script, so a shot that fails on the way leaves no
  // out.png either.
  EXPECT_FALSE(fs::exists(path("out.png")));
}

TEST_F(ShotCommand, UsageAndInputErrors) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Status 2 means the command line itself was refused, 1 that it was well formed but an input
  // could not be read. "0x100" is a width of 0 and a height of 100, not a hexadecimal number.
  // s.txt is never written, yet its case expects 2: the clash between --script and event arguments
  // must be found before the script is opened. The last case passes a directory as the state file.
  const Case cases[] = {
      {{"shot"}, 2},
      {{"shot", "-o", path("a.png")}, 2},  // no state
      {base({}), 2},                       // no output
      {base({"-o", path("a.png"), "--bogus"}), 2},
      {base({"-o", path("a.png"), "--size", "0x100"}), 2},
      {base({"-o", path("a.png"), "--size", "8193x100"}), 2},
      {base({"-o", path("a.png"), "--size", "100"}), 2},
      {base({"-o", path("a.png"), "--script"}), 2},
      {base({"-o", path("a.png"), "--script", path("s.txt"), "move 1 1"}), 2},
      {base({"-o", path("a.png"), "-o", path("b.png")}), 2},
      {base({"-o", path("a.png"), "--script", path("missing.txt")}), 1},
      {{"shot", "--state", path("missing.json"), "-o", path("a.png")}, 1},
      {{"shot", "--state", dir_.string(), "-o", path("a.png")}, 1},
  };
  for (const Case& c : cases) {
    const ProcessResult r = cli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(r.out, "");
    // Needed before the next line, where an empty string would compare npos with npos and pass.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  // Checked once after the loop, so it covers every case above that names a.png as its output.
  EXPECT_FALSE(fs::exists(path("a.png")));
  EXPECT_FALSE(fs::exists(path("missing.json")));  // a missing state file is not created
}

}  // namespace
}  // namespace pinmark
