// A composite sheet of crosshairs compared with a committed golden picture
// (scripts/regen_render_golden.sh rewrites it on purpose).
#include <gtest/gtest.h>

#include <filesystem>

#include "golden_image.h"
#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;
using testing_support::CompareWithGolden;
using testing_support::GoldenOutcome;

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

TEST(GoldenSheet, MatchesTheCommittedPicture) {
  const RgbaImage sheet = compositeSheet();
  if (CompareWithGolden(sheet, kGolden) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "wrote " << kGolden;
  }
}

}  // namespace
}  // namespace pinmark
