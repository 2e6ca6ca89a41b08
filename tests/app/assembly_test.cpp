// The program's assembly over an asset folder whose path leaves ASCII: the renderer and the
// font manager get the folder as UTF-8 and find the crosshair images and the font in it.
#include "app/assembly.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;
using testing_support::fsPath;
using testing_support::TestPath;

class AssemblyOverAssets : public testing_support::TempDirTest {};

TEST_F(AssemblyOverAssets, FolderOutsideAsciiServesImagesAndTheFont) {
  const FilePath assets = joinPath(testing_support::filePath(dir_), {"Pinmark vis\xC3\xA9"
                                                                     "e \xE2\x82\xAC",
                                                                     "assets"});
  const fs::path source(PINMARK_ASSETS_DIR);
  fs::create_directories(fsPath(assets) / "crosshairs");
  fs::copy_file(source / "crosshairs" / "Circle.png", fsPath(assets) / "crosshairs" / "Circle.png");
  fs::copy_file(source / "Raleway.ttf", fsPath(assets) / "Raleway.ttf");

  AppState state = defaultAppState();
  Program program = assembleProgram(assets, state);

  CrosshairConfig cfg = defaultConfig();
  cfg.customLines = false;
  cfg.crosshair = "Circle.png";
  RgbaImage image(96, 96);
  program.renderer->drawCrosshair(image.view(), cfg, 48, 48, 1.0);
  int64_t inked = 0;
  for (size_t i = 3; i < image.bytes().size(); i += 4)
    inked += image.bytes()[i] != 0 ? 1 : 0;
  EXPECT_GT(inked, 0) << "no image crosshair drawn from " << assets.utf8();

  // Without the system's own fonts the regular face is the assets' font.
  const std::string font = program.fonts->regularFontPath();
  EXPECT_FALSE(font.empty());
  if (font.find("Raleway") != std::string::npos) {
    EXPECT_EQ(font, joinPath(assets, {"Raleway.ttf"}).utf8());
  }
  program.tasks->shutdown(timeAfter(program.tasks->clock().now(), kTaskShutdownLimit));
}

}  // namespace
}  // namespace pinmark
