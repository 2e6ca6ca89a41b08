// pinmark-cli render run as a separate program: its PNG must hold exactly the pixels the
// renderer draws in-process, and bad command lines must fail without writing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "config/state_file.h"
#include "render/crosshair_renderer.h"
#include "render/png_image.h"
#include "run_process.h"
#include "test_path.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch directory, so files left by one test cannot satisfy or break
// another. Tests write their inputs there, run the program through cli() and read its picture back
// through output() for comparison with drawn().
class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("pinmark-render-cli-" + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs "pinmark-cli render ARGS...", followed by "-o OUT" when out is given.
  testing_support::ProcessResult cli(const std::vector<std::string>& args,
                                     const std::string& out = "") {
    std::vector<std::string> all;
    // Three extra places: the subcommand, "-o" and the output path.
    all.reserve(args.size() + 3);
    all.emplace_back("render");
    for (const std::string& a : args)
      all.push_back(a);
    // With out left empty nothing is appended, so a test can put "-o" in args itself or omit it to
    // check that case.
    if (!out.empty()) {
      all.emplace_back("-o");
      all.push_back(out);
    }
    return testing_support::runProcess(PINMARK_CLI_PATH, all);
  }

  // The picture pinmark-cli wrote, as straight RGBA.
  RgbaImage output(const fs::path& png) {
    std::ifstream f(png, std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), {});
    // The straight decoder is needed because the renderer's buffer holds straight samples; the
    // premultiplying one would change every translucent colour. A file that cannot be read gives
    // no data, which is reported here, and the empty picture returned then differs from the
    // expected one.
    auto img = decodePngStraight(data);
    EXPECT_TRUE(img.ok()) << png << ": " << img.error();
    return img.ok() ? std::move(img).value() : RgbaImage();
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  testing_support::TestPath dir_;
};

// Draws the expected picture in-process. The background is stored byte by byte instead of blended,
// since blending onto an empty pixel can lose a step: white at alpha 33 comes out as 254.
RgbaImage drawn(const CrosshairConfig& cfg, int64_t w, int64_t h, int64_t cx, int64_t cy,
                double scale, Color background = {}) {
  RgbaImage img(w, h);
  for (size_t i = 0; i < img.bytes().size(); i += 4) {
    img.bytes()[i] = background.r, img.bytes()[i + 1] = background.g;
    img.bytes()[i + 2] = background.b, img.bytes()[i + 3] = background.a;
  }
  CrosshairRenderer r(PINMARK_ASSETS_DIR);
  r.drawCrosshair(img.view(), cfg, cx, cy, scale);
  return img;
}

TEST_F(RenderCommand, PresetsMatchTheLibrary) {
  const PresetMap presets = defaultPresets();
  for (std::string_view name : DefaultPresetOrder) {
    SCOPED_TRACE(name);
    // No size, centre or scale is passed, so this also pins the defaults: 256x256, centred at
    // 128,128, scale 1.
    const auto r = cli({"--preset", std::string(name), "-o", path("p.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(output(path("p.png")).bytes(),
              drawn(presets.at(std::string(name)), 256, 256, 128, 128, 1).bytes());
  }
}

TEST_F(RenderCommand, SettingsStateAndOptions) {
  {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the program reads it.
    std::ofstream(path("s.json"))
        << R"({"customLines": false, "size": 50, "color": "#ff8000", "rotation": 20})";
  }
  // The JSON names only four settings; everything else must come from the defaults, so the
  // expected configuration starts there and changes the same four.
  CrosshairConfig image = defaultConfig();
  image.customLines = false, image.size = 50, image.color = "#ff8000", image.rotation = 20;

  AppState state = defaultAppState();
  state.config.color = "#00ff00";
  state.config.outerShow = true;
  state.config.innerOpacity = 0.5;
  ASSERT_TRUE(saveAppState(dir_ / "config.json", state).ok());

  struct Case {
    std::vector<std::string> args;
    RgbaImage want;
  };
  // The second case fixes the centre for an odd size: 101x60 gives 50,30, each half rounded down.
  // The third has a centre left of the picture, whose value starts with a minus sign and must not
  // be taken for an option, and a background whose last two digits are its alpha, 0x80 = 128.
  const Case cases[] = {
      {{"--settings", path("s.json"), "--assets", PINMARK_ASSETS_DIR},
       drawn(image, 256, 256, 128, 128, 1)},
      {{"--state", path("config.json"), "--size", "101x60", "--scale", "1.5", "--background",
        "#204060"},
       drawn(state.config, 101, 60, 50, 30, 1.5, {0x20, 0x40, 0x60, 255})},
      {{"--preset", "Tactical Dual", "--center", "-3,200", "--background", "#ffffff80"},
       drawn(defaultPresets().at("Tactical Dual"), 256, 256, -3, 200, 1, {255, 255, 255, 128})},
  };
  for (const Case& c : cases) {
    const auto r = cli(c.args, path("out.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(output(path("out.png")).bytes(), c.want.bytes()) << c.args[0];
  }
}

TEST_F(RenderCommand, BadCommandLinesWriteNothing) {
  { std::ofstream(path("wrong.json")) << R"({"size": "big"})"; }
  { std::ofstream(path("array.json")) << R"([1, 2])"; }
  const std::string out = path("never.png");
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Status 2 means the command line itself is unacceptable; status 1 means it is well formed but
  // the preset or file it names cannot be used. The case giving both a preset and a state expects
  // 2 although config.json does not exist in this test's directory, so the conflict must win over
  // the missing file.
  const Case cases[] = {
      {{"-o", out}, 2},
      {{"--preset", "Default Cyan"}, 2},
      {{"--preset", "Default Cyan", "--state", path("config.json"), "-o", out}, 2},
      {{"--preset", "Default Cyan", "--size", "0x10", "-o", out}, 2},
      {{"--preset", "Default Cyan", "--size", "100000x10", "-o", out}, 2},
      {{"--preset", "Default Cyan", "--size", "10", "-o", out}, 2},
      {{"--preset", "Default Cyan", "--center", "1;2", "-o", out}, 2},
      {{"--preset", "Default Cyan", "--scale", "nan", "-o", out}, 2},
      {{"--preset", "Default Cyan", "--scale", "", "-o", out}, 2},
      {{"--preset", "Default Cyan", "--background", "red", "-o", out}, 2},
      {{"--preset", "Default Cyan", "--background", "#12345", "-o", out}, 2},
      {{"--preset", "Default Cyan", "--bogus", "-o", out}, 2},
      {{"--preset", "No Such Preset", "-o", out}, 1},
      {{"--settings", path("wrong.json"), "-o", out}, 1},
      {{"--settings", path("array.json"), "-o", out}, 1},
      {{"--settings", path("missing.json"), "-o", out}, 1},
      {{"--state", path("missing.json"), "-o", out}, 1},
      {{"--settings", dir_.string(), "-o", out}, 1},
  };
  for (const Case& c : cases) {
    // The arguments already hold "-o" where a case wants it, so no output path is passed here.
    const auto r = cli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
    EXPECT_TRUE(r.err.starts_with("pinmark-cli: ")) << r.err;
    // All cases share one output path and nothing deletes it between them, so a file written by
    // one case also fails those after it.
    EXPECT_FALSE(fs::exists(out));
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing.json"));  // reading a state never creates one
}

}  // namespace
}  // namespace pinmark
