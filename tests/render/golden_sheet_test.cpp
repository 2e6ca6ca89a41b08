// A composite sheet of crosshairs compared with a committed golden picture
// (scripts/regen_render_golden.sh rewrites it on purpose).
#include <gtest/gtest.h>

#include <filesystem>

#include "golden_image.h"
#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;
using testing_support::compareWithGolden;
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
  const PresetMap presets = defaultPresets();
  for (std::string_view name : DefaultPresetOrder)
    cells.push_back({presets.at(std::string(name))});

  CrosshairConfig rotated = presets.at("Tactical Dual");
  rotated.rotation = 30;
  rotated.centerDot = true;
  cells.push_back({rotated});

  CrosshairConfig hued = defaultConfig();
  hued.enableHue = true;
  hued.hue = 90;
  hued.outerShow = true;
  hued.innerOpacity = 0.6;
  cells.push_back({hued, 1.5, {90, 90, 100, 255}});  // over a backdrop, like the editor preview

  CrosshairConfig image = defaultConfig();
  image.customLines = false;
  image.size = 64;
  cells.push_back({image});

  CrosshairConfig imageTurned = image;
  imageTurned.crosshair = "Circle.png";
  imageTurned.color = "#ff8000";
  imageTurned.rotation = -45;
  imageTurned.opacity = 0.8;
  cells.push_back({imageTurned, 1.5});

  CrosshairConfig chevron = image;
  chevron.crosshair = "Chevron.png";
  chevron.color = "#101010";  // dark target colour paints the outline too
  cells.push_back({chevron, 1, {230, 230, 230, 255}});

  const int64_t cols = 5, rows = (static_cast<int64_t>(cells.size()) + cols - 1) / cols;
  RgbaImage sheet(cols * kCell, rows * kCell);
  CrosshairRenderer r(PINMARK_ASSETS_DIR);
  for (size_t i = 0; i < cells.size(); ++i) {
    const int64_t x = static_cast<int64_t>(i) % cols * kCell,
                  y = static_cast<int64_t>(i) / cols * kCell;
    // Each cell is a clipped view of the sheet, as the editor draws its cards.
    const RgbaView cell = sheet.view().sub(Bounds{{x, y}, {x + kCell, y + kCell}});
    fillRectBlend(cell, x, y, kCell, kCell, cells[i].backdrop);
    r.drawCrosshair(cell, cells[i].cfg, x + kCell / 2, y + kCell / 2, cells[i].scale);
  }
  return sheet;
}

TEST(GoldenSheet, MatchesTheCommittedPicture) {
  const RgbaImage sheet = compositeSheet();
  if (compareWithGolden(sheet, kGolden) == GoldenOutcome::Rewritten) {
    GTEST_SKIP() << "wrote " << kGolden;
  }
}

}  // namespace
}  // namespace pinmark
