// The Windows fallback fonts found in a fonts folder: those present, in the order to try them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_path.h"
#include "platform/fallback_fonts.h"
#include "test_path.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

TEST(FallbackFonts, PresentFontsInTheirOrderOthersIgnored) {
  const fs::path dir = fs::temp_directory_path() / "pinmark_fallback_fonts";
  fs::remove_all(dir);
  fs::create_directories(dir / "seguisym.ttf");  // a folder of that name is no font
  for (const char* name : {"malgun.ttf", "segoeui.ttf", "msyh.ttc", "unrelated.ttf"})
    std::ofstream(dir / name) << "x";
  const std::vector<FontFile> got = fallbackFontsInDirectory(pathToUtf8(dir));
  const std::vector<FontFile> want = {FontFile{pathToUtf8(dir / "segoeui.ttf"), 0},
                                      FontFile{pathToUtf8(dir / "msyh.ttc"), 0},
                                      FontFile{pathToUtf8(dir / "malgun.ttf"), 0}};
  EXPECT_EQ(got, want);
  EXPECT_TRUE(fallbackFontsInDirectory(pathToUtf8(dir / "missing")).empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pinmark
