// TrueType faces on FreeType: fonts checked at load time and sized faces made from them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/font_face.h"

struct FT_LibraryRec_;

namespace pinmark {

// True when bytes hold a font FreeType can open.
bool parsesAsFont(FT_LibraryRec_* library, const std::vector<uint8_t>& bytes);

// Prepares font bytes for sizing at exact fractional pixel sizes: clears the TrueType header
// flag that asks for pixel sizes rounded to whole pixels per em.
void allowFractionalPixelSizes(std::vector<uint8_t>& bytes);

// A face of the font in bytes (which must outlive it) at `points` and 96 dots per inch, with
// full hinting: FreeType scales it by truncate(0.5 + points * 96 * 64 / 72) / 64 pixels per em.
// Null when FreeType refuses the size. Callers serialise calls that share a library.
std::unique_ptr<Face> makeTrueTypeFace(FT_LibraryRec_* library, const std::vector<uint8_t>& bytes,
                                       double points);

}  // namespace pinmark
