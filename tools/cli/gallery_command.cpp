// pinmark-cli gallery: draws the interface toolkit's review sheet (palette, primitives, icons,
// widgets in each state, text sizes) and writes it as a PNG.
#include <optional>
#include <string>

#include "app/startup.h"
#include "commands.h"
#include "platform/atomic_file.h"
#include "render/png_image.h"
#include "ui/font_manager.h"
#include "ui/gallery_sheet.h"

namespace pinmark::cli {
namespace {

constexpr std::string_view kGalleryUsage =
    "usage: gallery [-o OUT.png] [--fonts-dir DIR] [--assets DIR]";

}  // namespace

int runGalleryCommand(std::span<const std::string> args, Io& io) {
  std::optional<std::string> out, fontsDir, assetsDir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::optional<std::string>* target = nullptr;
    if (a == "-o") {
      target = &out;
    } else if (a == "--fonts-dir") {
      target = &fontsDir;
    } else if (a == "--assets") {
      target = &assetsDir;
    } else {
      return usageError(io, "unexpected argument " + a + "; " + std::string(kGalleryUsage));
    }
    if (*target) return usageError(io, a + " given twice");
    if (i + 1 == args.size() || args[i + 1].empty()) return usageError(io, a + " needs a value");
    *target = args[++i];
  }

  // Without --assets, the asset directory the program itself would use.
  const FilePath assets = assetsDir ? pathFromUtf8(*assetsDir) : findStartupPaths().assetsDir;
  const std::string fallback = pathToUtf8(joinPath(assets, {"Raleway.ttf"}));
  // With --fonts-dir the Windows fonts are looked up there instead of in WINDIR's Fonts, so an
  // empty directory gives a sheet that does not depend on the machine's fonts.
  const std::string fonts = fontsDir ? *fontsDir : fontDirectory();
  std::unique_ptr<FontManager> fm =
      FontManager::fromSearchLists(buildFontSearchLists(fonts, fallback));

  RgbaImage sheet;
  drawGallerySheet(sheet, *fm);
  Result<std::vector<uint8_t>> png = encodePngRgba(sheet);
  if (!png.ok()) return failure(io, png.error());
  const FilePath target = pathFromUtf8(out ? *out : "gallery.png");
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  if (Status s = writeFileAtomically(target, bytes); !s.ok()) return failure(io, s.error());
  return kExitOk;
}

}  // namespace pinmark::cli
