// pinmark-cli gallery, run as a separate program: the review sheet written as a 1200 x 900
// RGBA PNG (its pixels are checked against the golden by the toolkit's own tests), and usage
// and write errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_process.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;

// Runs the built program at PINMARK_CLI_PATH with args; the tests judge it by the exit status and
// the two captured output streams.
ProcessResult cli(const std::vector<std::string>& args) {
  return testing_support::runProcess(PINMARK_CLI_PATH, args);
}

// Reads four bytes from offset at, most significant first, as PNG stores integers: 00 00 04 B0
// gives 4 * 256 + 176 = 1200. Going through unsigned char keeps 0xB0 from being sign-extended
// where char is signed. The caller makes sure that at + 3 is inside the string.
uint32_t bigEndian32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<unsigned char>(b[at + 3]);
}

class GalleryCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / "pinmark_cli_gallery";
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "no_fonts");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(GalleryCommand, WritesTheSheetAsRgbaPng) {
  const ProcessResult r = cli({"gallery", "-o", path("sheet.png"), "--fonts-dir", path("no_fonts"),
                               "--assets", PINMARK_ASSETS_DIR});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  std::ifstream in(path("sheet.png"), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string png = ss.str();
  // 33 bytes hold the 8-byte signature and the IHDR chunk (4 length, 4 type, 13 data, 4 checksum),
  // so the offsets read below exist.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(bigEndian32(png, 16), 1200u);
  EXPECT_EQ(bigEndian32(png, 20), 900u);
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 6);  // RGBA
}

TEST_F(GalleryCommand, UsageAndWriteErrors) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Status 2 is for a refused command line. The last case is well formed and fails only at
  // writing, since missing_dir does not exist, hence 1.
  const Case cases[] = {
      {{"gallery", "--bogus"}, 2},
      {{"gallery", "-o"}, 2},
      {{"gallery", "-o", ""}, 2},
      {{"gallery", "-o", path("a.png"), "-o", path("b.png")}, 2},
      {{"gallery", "--fonts-dir"}, 2},
      {{"gallery", "extra"}, 2},
      {{"gallery", "-o", path("missing_dir/a.png"), "--assets", PINMARK_ASSETS_DIR}, 1},
  };
  for (const Case& c : cases) {
    const ProcessResult r = cli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(r.out, "");
    // Must come before the one-line check: on an empty string find gives npos and size() - 1 wraps
    // to the same value, so silence would pass.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
  }
  EXPECT_FALSE(fs::exists(path("a.png")));
  EXPECT_FALSE(fs::exists(path("b.png")));
}

}  // namespace
}  // namespace pinmark
