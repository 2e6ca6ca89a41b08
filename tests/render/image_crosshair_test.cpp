// Image crosshairs: scaling, tinting, premultiplication, the cache and the names refused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "ink_extent.h"
#include "render/crosshair_renderer.h"
#include "render/png_image.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

// A fresh assets directory with an empty crosshairs sub-directory, removed afterwards.
class ImageCrosshair : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // A random suffix keeps test processes running at the same time out of each other's
    // directories.
    dir_ = fs::temp_directory_path() / ("pinmark-render-" + std::to_string(rd()));
    fs::create_directories(dir_ / "crosshairs");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void writePng(const fs::path& path, const RgbaImage& img) {
    auto png = encodePngRgba(img);
    // A failed assertion returns from this helper alone; the calling test records the failure and
    // carries on.
    ASSERT_TRUE(png.ok());
    // Binary mode stops newline translation from altering the PNG bytes, and the stream flushes
    // and closes at the end of this function, before a test loads the file.
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  }
  void writeImage(const std::string& name, const RgbaImage& img) {
    writePng(dir_ / "crosshairs" / name, img);
  }

  fs::path dir_;
};

RgbaImage solid(int64_t w, int64_t h, Color c) {
  RgbaImage img(w, h);
  fillRectBlend(img.view(), 0, 0, w, h, c);
  return img;
}

using testing_support::inkBox;

CrosshairConfig imageConfig(const std::string& name) {
  CrosshairConfig cfg = defaultConfig();
  cfg.customLines = false;
  cfg.crosshair = name;
  return cfg;
}

TEST_F(ImageCrosshair, SizeAndScale) {
  writeImage("Simple.png", solid(20, 10, {255, 255, 255, 255}));
  struct Case {
    int64_t size;
    double scale;
    Rect want;
  };
  // The picture is 2:1, so the height is half the drawn width, rounded and at least 1. Sizes 0 and
  // -3 give the same box as 40. The top-left corner is the centre minus half the drawn size in
  // integer division: 5 x 3 around 100 starts at 100 - 2 = 98 and 100 - 1 = 99.
  const Case cases[] = {
      {40, 1, {100 - 20, 100 - 10, 40, 20}},
      {0, 1, {80, 90, 40, 20}},
      {-3, 1, {80, 90, 40, 20}},
      {40, 1.5, {100 - 30, 100 - 15, 60, 30}},
      {5, 1, {98, 99, 5, 3}},  // 5 x round(2.5) = 5 x 3
      {1, 0.1, {100, 100, 1, 1}},
  };
  CrosshairRenderer r(dir_.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    CrosshairConfig cfg = imageConfig("");  // empty means Simple.png
    cfg.size = c.size;
    RgbaImage img(200, 200);
    r.drawCrosshair(img.view(), cfg, 100, 100, c.scale);
    EXPECT_EQ(inkBox(img), c.want);
  }
}

TEST_F(ImageCrosshair, TintDarkPixelsAndAlpha) {
  // One picture column per case, drawn 1:1 (Size = picture width).
  const Color pixels[] = {
      {255, 255, 255, 255}, {20, 20, 20, 255}, {255, 255, 255, 128},
      {255, 255, 255, 30},  {0, 0, 0, 0},      {36, 20, 20, 255},
  };
  RgbaImage pic(6, 1);
  for (int64_t x = 0; x < 6; ++x) {
    uint8_t* p = pic.view().at(x, 0);
    p[0] = pixels[x].r, p[1] = pixels[x].g, p[2] = pixels[x].b, p[3] = pixels[x].a;
  }
  writeImage("pic.png", pic);
  struct Case {
    const char* color;
    double opacity;
    Color want[6];
  };
  // For a light target colour, dark pixels become black and light ones take the colour: {20, 20,
  // 20} is dark, {36, 20, 20} is already tinted. Darkness is judged on premultiplied samples,
  // which is why white at alpha 30 counts as dark. A dark target such as #101010 paints both
  // kinds. Opacity 0.5 multiplies alpha by 127 / 255, turning 30 into 14.
  const Case cases[] = {
      {"#00b4ff",
       1,
       {{0, 180, 255, 255},
        {0, 0, 0, 255},
        {0, 180, 255, 128},
        {0, 0, 0, 30},  // premultiplied to (30, 30, 30, 30): dark
        {0, 0, 0, 0},
        {0, 180, 255, 255}}},
      {"#101010",
       1,
       {{16, 16, 16, 255},
        {16, 16, 16, 255},
        {16, 16, 16, 128},
        {16, 16, 16, 30},
        {0, 0, 0, 0},
        {16, 16, 16, 255}}},
      {"#00b4ff",
       0.5,
       {{0, 180, 255, 127},
        {0, 0, 0, 127},
        {0, 179, 255, 63},  // a = trunc(128 * 127 / 255); the blend truncates 180 to 179
        {0, 0, 0, 14},
        {0, 0, 0, 0},
        {0, 180, 255, 127}}},
  };
  CrosshairRenderer r(dir_.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.color) + " " + std::to_string(c.opacity));
    CrosshairConfig cfg = imageConfig("pic.png");
    cfg.size = 6;
    cfg.color = c.color;
    cfg.opacity = c.opacity;
    RgbaImage img(10, 10);
    r.drawCrosshair(img.view(), cfg, 3, 5, 1);  // top-left at (0, 5)
    for (int64_t x = 0; x < 6; ++x)
      EXPECT_EQ(img.pixel(x, 5), c.want[x]) << "column " << x;
  }
}

TEST_F(ImageCrosshair, PremultipliesOnLoad) {
  writeImage("a.png", solid(1, 1, {255, 255, 255, 30}));
  CrosshairRenderer r(dir_.string());
  // The loaded picture holds premultiplied samples, 255 * 30 / 255 = 30, in contrast to the
  // straight colours read back from a drawn image.
  const auto img = r.loadOrGetImage("a.png");
  ASSERT_TRUE(img);
  EXPECT_EQ(img->pixel(0, 0), (Color{30, 30, 30, 30}));
}

TEST_F(ImageCrosshair, MissingFileIsFoundOnceItAppearsAndLoadsAreCached) {
  CrosshairRenderer r(dir_.string());
  CrosshairConfig cfg = imageConfig("late.png");
  RgbaImage img(64, 64);
  // This miss must not be remembered, or the file written next would stay invisible to the same
  // renderer.
  r.drawCrosshair(img.view(), cfg, 32, 32, 1);
  EXPECT_EQ(inkBox(img), Rect{});  // nothing drawn

  writeImage("late.png", solid(4, 4, {255, 255, 255, 255}));
  r.drawCrosshair(img.view(), cfg, 32, 32, 1);
  EXPECT_EQ(img.pixel(32, 32), (Color{0, 180, 255, 255}));

  const auto first = r.loadOrGetImage("late.png");
  // Overwriting the file with a 9 x 9 picture shows whether the cache looks at the disk again: the
  // old object, still 4 wide, has to come back.
  writeImage("late.png", solid(9, 9, {255, 255, 255, 255}));
  EXPECT_EQ(r.loadOrGetImage("late.png"), first);  // entries are kept for the whole run
  EXPECT_EQ(first->width(), 4);
  // Names are compared exactly: another spelling is another entry (or, on a file system that
  // ignores case, another load of the changed file).
  const auto other = r.loadOrGetImage("LATE.png");
  EXPECT_NE(other, first);
}

TEST_F(ImageCrosshair, DrawsFromSeveralThreadsAtOnce) {
  writeImage("shared.png", solid(16, 8, {255, 255, 255, 200}));
  CrosshairRenderer r(dir_.string());
  CrosshairConfig cfg = imageConfig("shared.png");
  cfg.rotation = 10;  // the scratch buffer of the rotation path is per thread
  RgbaImage want(64, 64);
  {
    // The reference comes from a separate renderer, so r starts with nothing loaded and the
    // threads also compete for the first load.
    CrosshairRenderer other(dir_.string());
    other.drawCrosshair(want.view(), cfg, 32, 32, 1);
  }
  // All four images exist before a thread starts; growing the vector later could move them and
  // leave the captured references dangling.
  std::vector<RgbaImage> got(4, RgbaImage(64, 64));
  std::vector<std::thread> threads;
  for (RgbaImage& img : got) {
    threads.emplace_back([&r, &cfg, &img] {
      for (int i = 0; i < 20; ++i) {
        // Each pass starts from a blank image, since blending onto the previous result would raise
        // the alpha and differ from the single draw in want.
        img.reset(64, 64);
        r.drawCrosshair(img.view(), cfg, 32, 32, 1);
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  for (const RgbaImage& img : got)
    EXPECT_EQ(img.bytes(), want.bytes());
}

TEST_F(ImageCrosshair, RefusesNamesOutsideTheDirectoryAndDeviceNames) {
  // Every refused name has a real picture behind it where the file system allows one, so a
  // miss means the name was refused, not that the file was absent.
  const RgbaImage pic = solid(2, 2, {255, 255, 255, 255});
  writePng(dir_ / "outside.png", pic);
  fs::create_directories(dir_ / "crosshairs" / "sub");
  writePng(dir_ / "crosshairs" / "sub" / "in.png", pic);
  // The names vary in case, carry one extension, two or none, and in one case have a space before
  // the dot; the refusal has to hold for each form.
  const char* const deviceLike[] = {"con.png", "CON",         "Nul.tar.gz",     "aux",  "PRN.png",
                                    "COM1",    "com9.png",    "LPT1.x",         "lpt5", "AUX .png",
                                    "conin$",  "CONOUT$.png", "COM\xC2\xB9.png"};
#ifndef _WIN32
  // On Windows these names reach devices (writing to COM1 could block); elsewhere they are
  // ordinary files that must still be refused.
  for (const char* n : deviceLike)
    writeImage(n, pic);
  writeImage("ctl\nname.png", pic);
  writeImage("del\x7f.png", pic);
  writeImage("sub\\in.png", pic);
  writeImage("c:outside.png", pic);
#endif

  const std::string refused[] = {
      "../outside.png", "sub/in.png", "sub\\in.png", "c:outside.png", ".", "..", "ctl\nname.png",
      "del\x7f.png",    "",
  };
  CrosshairRenderer r(dir_.string());
  for (const std::string& n : refused)
    EXPECT_FALSE(r.loadOrGetImage(n)) << n;
  for (const char* n : deviceLike)
    EXPECT_FALSE(r.loadOrGetImage(n)) << n;
  // Near misses stay allowed.
  for (const char* n : {"COM10.png", "console.png", "LPT0.png", "nul_dot.png", "auxx.png"}) {
    // COM10 and LPT0 fall outside the digits 1 to 9, and the other names merely begin with a
    // device name.
    writeImage(n, pic);
    EXPECT_TRUE(r.loadOrGetImage(n)) << n;
  }
}

TEST_F(ImageCrosshair, BrokenOrHugeFilesDrawNothing) {
  {
    std::ofstream f(dir_ / "crosshairs" / "junk.png", std::ios::binary);
    // A valid PNG signature followed by text gets past a check of the first bytes, so the failure
    // has to come from decoding.
    f << "\x89PNG\r\n\x1a\n not really";
  }
  // One pixel over the limit in width, and a single row high to keep the file small.
  writeImage("wide.png", solid(kMaxPngDimension + 1, 1, {255, 255, 255, 255}));
  fs::create_directories(dir_ / "crosshairs" / "dir.png");
  CrosshairRenderer r(dir_.string());
  for (const char* n : {"junk.png", "wide.png", "dir.png", "missing.png"}) {
    EXPECT_FALSE(r.loadOrGetImage(n)) << n;
    RgbaImage img(32, 32);
    r.drawCrosshair(img.view(), imageConfig(n), 16, 16, 1);
    EXPECT_EQ(img.bytes(), RgbaImage(32, 32).bytes()) << n;
  }
}

}  // namespace
}  // namespace pinmark
