// Helpers shared by the toolkit tests: font managers over the shipped font, a kerned copy of it
// or no font at all.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "file_io.h"
#include "ui/font_manager.h"

namespace pinmark::testing_support {

inline const std::string kRalewayPath = PINMARK_ASSETS_DIR "/Raleway.ttf";

// Regular and bold both from the shipped fallback font.
inline std::unique_ptr<FontManager> ralewayFonts() {
  FontSearchLists lists;
  lists.regular = {kRalewayPath};
  lists.bold = {kRalewayPath};
  return FontManager::fromSearchLists(lists);
}

// No font at all: every string in the built-in 7 x 13 face.
inline std::unique_ptr<FontManager> bitmapOnlyFonts() {
  return FontManager::fromSearchLists(FontSearchLists{});
}

// A copy of the shipped font with a kerning table added (Raleway itself has none), written to
// the temporary directory: pairs of characters and their kerning in font units.
inline std::string writeKernedFont(
    const std::vector<std::tuple<char32_t, char32_t, int16_t>>& pairs) {
  const std::vector<uint8_t> font = readFileBytes(kRalewayPath);
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(font[at] << 8 | font[at + 1]); };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2); };
  auto put16 = [](std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
  };
  auto put32 = [&](std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x >> 16);
    put16(v, x & 0xFFFF);
  };

  // Glyph indices of the characters, from FreeType.
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  FT_New_Memory_Face(lib, font.data(), static_cast<FT_Long>(font.size()), 0, &face);
  std::vector<std::tuple<uint16_t, uint16_t, int16_t>> glyphPairs;
  for (const auto& [l, r, v] : pairs) {
    glyphPairs.emplace_back(static_cast<uint16_t>(FT_Get_Char_Index(face, l)),
                            static_cast<uint16_t>(FT_Get_Char_Index(face, r)), v);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  std::sort(glyphPairs.begin(), glyphPairs.end());

  // kern table, version 0, one horizontal format 0 subtable.
  std::vector<uint8_t> kern;
  const uint32_t n = static_cast<uint32_t>(glyphPairs.size());
  uint32_t searchRange = 1, entrySelector = 0;
  while (searchRange * 2 <= n)
    searchRange *= 2, ++entrySelector;
  put16(kern, 0);
  put16(kern, 1);
  put16(kern, 0);
  put16(kern, 14 + 6 * n);
  put16(kern, 0x0001);
  put16(kern, n);
  put16(kern, searchRange * 6);
  put16(kern, entrySelector);
  put16(kern, (n - searchRange) * 6);
  for (const auto& [l, r, v] : glyphPairs) {
    put16(kern, l);
    put16(kern, r);
    put16(kern, static_cast<uint16_t>(v));
  }

  // New table directory with one more record; every table moves down by 16 bytes and the kern
  // table goes at the end.
  const uint32_t numTables = u16(4);
  std::vector<uint8_t> out(font.begin(), font.begin() + 12);
  out[4] = static_cast<uint8_t>((numTables + 1) >> 8);
  out[5] = static_cast<uint8_t>(numTables + 1);
  std::vector<std::vector<uint8_t>> records;
  for (uint32_t i = 0; i < numTables; ++i) {
    const size_t rec = 12 + 16 * i;
    std::vector<uint8_t> r(font.begin() + static_cast<std::ptrdiff_t>(rec),
                           font.begin() + static_cast<std::ptrdiff_t>(rec + 8));
    put32(r, u32(rec + 8) + 16);
    put32(r, u32(rec + 12));
    records.push_back(r);
  }
  std::vector<uint8_t> body(font.begin() + 12 + 16 * numTables, font.end());
  while (body.size() % 4)
    body.push_back(0);
  std::vector<uint8_t> kernRecord = {'k', 'e', 'r', 'n'};
  put32(kernRecord, 0);
  put32(kernRecord, static_cast<uint32_t>(12 + 16 * (numTables + 1) + body.size()));
  put32(kernRecord, static_cast<uint32_t>(kern.size()));
  records.push_back(kernRecord);
  std::sort(records.begin(), records.end(), [](const auto& x, const auto& y) {
    return std::string_view(reinterpret_cast<const char*>(x.data()), 4) <
           std::string_view(reinterpret_cast<const char*>(y.data()), 4);
  });  // tags in order
  for (const auto& r : records)
    out.insert(out.end(), r.begin(), r.end());
  out.insert(out.end(), body.begin(), body.end());
  out.insert(out.end(), kern.begin(), kern.end());

  const std::string path =
      (std::filesystem::temp_directory_path() / "pinmark_kerned_font.ttf").string();
  writeFile(path, out);
  return path;
}

inline std::unique_ptr<FontManager> fontsFrom(const std::string& path) {
  FontSearchLists lists;
  lists.regular = {path};
  lists.bold = {path};
  return FontManager::fromSearchLists(lists);
}

}  // namespace pinmark::testing_support
