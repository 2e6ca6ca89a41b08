// The Windows fallback font names and their lookup in a fonts folder.
#include "platform/fallback_fonts.h"

#include "base/file_path.h"
#include "platform/file_system.h"

namespace pinmark {

std::vector<FontFile> fallbackFontsInDirectory(std::string_view dir) {
  // Latin, Greek, Cyrillic, Hebrew and Arabic first, then emoji in colour before the
  // monochrome symbols, then East Asian, Indic and the remaining scripts.
  static constexpr const char* kNames[] = {
      "segoeui.ttf", "tahoma.ttf",   "seguiemj.ttf", "seguisym.ttf", "msyh.ttc",     "YuGothR.ttc",
      "malgun.ttf",  "msjh.ttc",     "simsun.ttc",   "Nirmala.ttf",  "leelawui.ttf", "ebrima.ttf",
      "gadugi.ttf",  "himalaya.ttf", "mmrtext.ttf",  "javatext.ttf", "seguihis.ttf", "arial.ttf",
  };
  const FilePath base = pathFromUtf8(dir);
  std::vector<FontFile> out;
  for (const char* name : kNames) {
    const FilePath p = joinPath(base, {name});
    if (isRegularFile(p)) out.push_back(FontFile{pathToUtf8(p), 0});
  }
  return out;
}

}  // namespace pinmark
