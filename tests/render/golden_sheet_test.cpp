// A composite sheet of crosshairs compared with a committed golden picture. Set
// PINMARK_REGEN_GOLDEN=1 (scripts/regen_render_golden.sh) to rewrite the golden on purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/crosshair_renderer.h"
#include "render/png_image.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = PINMARK_FIXTURES_DIR "/render/golden/composite_sheet.png";
constexpr int64_t kCell = 128;

RgbaImage compositeSheet() {
  struct Cell {
    CrosshairConfig cfg;
    double scale = 1;
    Color backdrop{};
  };
  std::vector<Cell> cells;
  const PresetMap presets = DefaultPresets();
  for (std::string_view name : DefaultPresetOrder)
    cells.push_back({presets.at(std::string(name))});

  CrosshairConfig rotated = presets.at("Tactical Dual");
  rotated.Rotation = 30;
  rotated.CenterDot = true;
  cells.push_back({rotated});

  CrosshairConfig hued = DefaultConfig();
  hued.EnableHue = true;
  hued.Hue = 90;
  hued.OuterShow = true;
  hued.InnerOpacity = 0.6;
  cells.push_back({hued, 1.5, {90, 90, 100, 255}});  // over a backdrop, like the editor preview

  CrosshairConfig image = DefaultConfig();
  image.CustomLines = false;
  image.Size = 64;
  cells.push_back({image});

  CrosshairConfig imageTurned = image;
  imageTurned.Crosshair = "Circle.png";
  imageTurned.Color = "#ff8000";
  imageTurned.Rotation = -45;
  imageTurned.Opacity = 0.8;
  cells.push_back({imageTurned, 1.5});

  CrosshairConfig chevron = image;
  chevron.Crosshair = "Chevron.png";
  chevron.Color = "#101010";  // dark target colour paints the outline too
  cells.push_back({chevron, 1, {230, 230, 230, 255}});

  const int64_t cols = 5, rows = (static_cast<int64_t>(cells.size()) + cols - 1) / cols;
  RgbaImage sheet(cols * kCell, rows * kCell);
  CrosshairRenderer r(PINMARK_ASSETS_DIR);
  for (size_t i = 0; i < cells.size(); ++i) {
    const int64_t x = static_cast<int64_t>(i) % cols * kCell,
                  y = static_cast<int64_t>(i) / cols * kCell;
    // Each cell is a clipped view of the sheet, as the editor draws its cards.
    const RgbaView cell = sheet.view().sub(Bounds{{x, y}, {x + kCell, y + kCell}});
    FillRectBlend(cell, x, y, kCell, kCell, cells[i].backdrop);
    r.DrawCrosshair(cell, cells[i].cfg, x + kCell / 2, y + kCell / 2, cells[i].scale);
  }
  return sheet;
}

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

TEST(GoldenSheet, MatchesTheCommittedPicture) {
  const RgbaImage sheet = compositeSheet();
  auto png = EncodePngRgba(sheet);
  ASSERT_TRUE(png.ok()) << png.error();
  if (const char* regen = std::getenv("PINMARK_REGEN_GOLDEN"); regen && *regen == '1') {
    fs::create_directories(kGolden.parent_path());
    writeFile(kGolden, *png);
    GTEST_SKIP() << "wrote " << kGolden;
  }
  auto golden = DecodePngStraight(readFile(kGolden));
  ASSERT_TRUE(golden.ok()) << kGolden << ": " << golden.error();
  ASSERT_EQ(golden->width(), sheet.width());
  ASSERT_EQ(golden->height(), sheet.height());
  if (golden->bytes() == sheet.bytes()) return;

  // Leave the picture and a difference map (changed pixels opaque magenta) for inspection.
  RgbaImage diff(sheet.width(), sheet.height());
  int64_t changed = 0;
  for (int64_t y = 0; y < sheet.height(); ++y) {
    for (int64_t x = 0; x < sheet.width(); ++x) {
      if (sheet.pixel(x, y) == golden->pixel(x, y)) continue;
      ++changed;
      FillRectBlend(diff.view(), x, y, 1, 1, {255, 0, 255, 255});
    }
  }
  const fs::path out = fs::temp_directory_path();
  writeFile(out / "composite_sheet.actual.png", *png);
  writeFile(out / "composite_sheet.diff.png", *EncodePngRgba(diff));
  ADD_FAILURE() << changed << " pixels differ from " << kGolden << "; see "
                << out / "composite_sheet.actual.png"
                << " and " << out / "composite_sheet.diff.png";
}

}  // namespace
}  // namespace pinmark
