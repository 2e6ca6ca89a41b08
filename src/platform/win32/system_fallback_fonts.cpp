// Windows fallback fonts: the script and symbol faces of the fonts folder.
#include "platform/fallback_fonts.h"
#include "platform/font_directory.h"

namespace pinmark {

std::vector<FontFile> systemFallbackFonts() {
  return fallbackFontsInDirectory(fontDirectory());
}

}  // namespace pinmark
