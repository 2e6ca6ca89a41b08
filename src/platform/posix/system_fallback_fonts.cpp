// Fallback fonts through fontconfig: its sorted sans-serif list, trimmed to the fonts that
// add coverage.
#include <fontconfig/fontconfig.h>

#include "platform/fallback_fonts.h"

namespace pinmark {

// Collects the font files that fontconfig sorts for sans-serif, best match first. The config,
// pattern and font set are created in that order and destroyed in reverse; if one of them cannot
// be made, the list comes back empty.
std::vector<FontFile> systemFallbackFonts() {
  std::vector<FontFile> out;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return out;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        // The string stays owned by the pattern, so it is not freed here; a font without a file
        // name is skipped.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
          continue;
        if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        out.push_back(FontFile{reinterpret_cast<const char*>(file), index});
      }
      FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return out;
}

}  // namespace pinmark
