// The Windows fallback font names and their lookup in a fonts folder.
#include "platform/fallback_fonts.h"

#include <filesystem>
#include <system_error>

#include "base/file_path.h"

namespace pinmark {

std::vector<FontFile> fallbackFontsInDirectory(std::string_view dir) {
  // Latin, Greek, Cyrillic, Hebrew and Arabic first, then emoji in colour before the
  // monochrome symbols, then East Asian, Indic and the remaining scripts.
  static constexpr const char* kNames[] = {
      "segoeui.ttf", "tahoma.ttf",   "seguiemj.ttf", "seguisym.ttf", "msyh.ttc",     "YuGothR.ttc",
      "malgun.ttf",  "msjh.ttc",     "simsun.ttc",   "Nirmala.ttf",  "leelawui.ttf", "ebrima.ttf",
      "gadugi.ttf",  "himalaya.ttf", "mmrtext.ttf",  "javatext.ttf", "seguihis.ttf", "arial.ttf",
  };
  const std::filesystem::path base = pathFromUtf8(dir);
  std::vector<FontFile> out;
  for (const char* name : kNames) {
    const std::filesystem::path p = joinPath(base, {name});
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) out.push_back(FontFile{pathToUtf8(p), 0});
  }
  return out;
}

}  // namespace pinmark
