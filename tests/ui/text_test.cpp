// Fonts and text: font search order, metrics and pen positions with the shipped font and the
// built-in face, glyph compositing, and the number, truncation and wrapping utilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "ink_extent.h"
#include "render/pixels.h"
#include "test_env.h"
#include "ui/font_face.h"
#include "ui/font_manager.h"
#include "ui/text_fit.h"
#include "ui_test_support.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;
using testing_support::bitmapOnlyFonts;
using testing_support::inkBox;
using testing_support::ralewayFonts;

constexpr Color kWhite{255, 255, 255, 255};

#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif

using testing_support::setEnv;

// Sets WINDIR for one test and puts the old value back.
class ScopedWindir {
 public:
  explicit ScopedWindir(const char* value) {
    if (const char* old = std::getenv("WINDIR")) old_ = old;
    setEnv("WINDIR", value);
  }
  ~ScopedWindir() { setEnv("WINDIR", old_ ? old_->c_str() : nullptr); }

 private:
  std::optional<std::string> old_;
};

// ---------------------------------------------------------------------------------------------
// Font search

TEST(FontSearch, WindowsDirectoryDefaultsWhenWindirUnsetOrEmpty) {
  const std::string expected = std::string("C:\\Windows") + kSep + "Fonts";
  {
    ScopedWindir unset(nullptr);
    EXPECT_EQ(fontDirectory(), expected);
  }
  {
    ScopedWindir empty("");
    EXPECT_EQ(fontDirectory(), expected);
  }
}

TEST(FontSearch, TakesFirstUsableFontOfEachListFromWindir) {
  const fs::path windir = fs::temp_directory_path() / "pinmark_ui_windir";
  const std::string fonts = windir.string() + kSep + "Fonts";
  const std::string missingFallback = (windir / "no_such_font.ttf").string();
  enum Kind { kValid, kBroken };
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, Kind>> files;
    bool fallbackExists;
    const char* wantRegular;  // file name in Fonts, "fallback", or "" for none
    const char* wantBold;
  };
  const Case cases[] = {
      {"all three",
       {{"seguisb.ttf", kValid}, {"segoeui.ttf", kValid}, {"segoeuib.ttf", kValid}},
       true,
       "seguisb.ttf",
       "segoeuib.ttf"},
      {"no semibold",
       {{"segoeui.ttf", kValid}, {"segoeuib.ttf", kValid}},
       true,
       "segoeui.ttf",
       "segoeuib.ttf"},
      {"semibold only", {{"seguisb.ttf", kValid}}, true, "seguisb.ttf", "seguisb.ttf"},
      {"broken semibold skipped",
       {{"seguisb.ttf", kBroken}, {"segoeui.ttf", kValid}},
       true,
       "segoeui.ttf",
       "fallback"},
      {"broken bold skipped",
       {{"segoeuib.ttf", kBroken}, {"seguisb.ttf", kValid}},
       true,
       "seguisb.ttf",
       "seguisb.ttf"},
      {"nothing installed", {}, true, "fallback", "fallback"},
      {"regular only", {{"segoeui.ttf", kValid}}, false, "segoeui.ttf", ""},
      {"no font anywhere", {}, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(windir);
    fs::create_directories(windir / "Fonts");
    for (const auto& [name, kind] : c.files) {
      if (kind == kValid) {
        fs::copy_file(testing_support::kRalewayPath, windir / "Fonts" / name);
      } else {
        std::ofstream(windir / "Fonts" / name, std::ios::binary) << "not a font at all";
      }
    }
    const std::string fallback = c.fallbackExists ? testing_support::kRalewayPath : missingFallback;
    auto expect = [&](const char* want) -> std::string {
      if (std::string_view(want) == "fallback") return fallback;
      if (*want == 0) return "";
      return fonts + kSep + want;
    };
    ScopedWindir env(windir.string().c_str());
    Result<std::unique_ptr<FontManager>> fm = FontManager::makeFontManager(fallback);
    ASSERT_TRUE(fm.ok());
    EXPECT_EQ((*fm)->regularFontPath(), expect(c.wantRegular));
    EXPECT_EQ((*fm)->boldFontPath(), expect(c.wantBold));
    const TextSize regular = (*fm)->measureStyled("abc", 12, false);
    if (*c.wantRegular == 0) {
      EXPECT_EQ(regular, (TextSize{21, 13}));  // the built-in face
    } else {
      EXPECT_NE(regular, (TextSize{21, 13}));
      // Without a bold font bold text uses the regular one.
      if (*c.wantBold == 0) {
        EXPECT_EQ((*fm)->measureStyled("abc", 12, true), regular);
      }
    }
  }
  fs::remove_all(windir);
}

TEST(FontSearch, LoadsFontsFromNonAsciiPaths) {
  const fs::path dir = fs::temp_directory_path() / fs::path(u8"pinmark_ui_f\u00f6nts_\u6587");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path font = dir / fs::path(u8"R\u00e4leway.ttf");
  fs::copy_file(testing_support::kRalewayPath, font);
  const std::u8string utf8 = font.u8string();
  const std::string path(utf8.begin(), utf8.end());
  auto fm = testing_support::fontsFrom(path);
  EXPECT_EQ(fm->regularFontPath(), path);
  EXPECT_EQ(fm->measureStyled("abc", 12, false), ralewayFonts()->measureStyled("abc", 12, false));
  fs::remove_all(dir);
}

// ---------------------------------------------------------------------------------------------
// Metrics and pen positions

// The last row holding ink of text drawn with draw(img).
template <class Draw>
int64_t lowestInkRow(Draw draw) {
  RgbaImage img(200, 80);
  draw(img.view());
  const Rect box = inkBox(img);
  return box.y + box.h - 1;
}

TEST(TextMetrics, ShippedFontBaselinesAndLineHeights) {
  auto fm = ralewayFonts();
  // Raleway: ascender 940, line height 1174 units per 1000. Size 12 is 16 px per em, size 13
  // is 17 1/3 px: ascents 15.04 -> 16 and 16.29 -> 17, line heights 18.8 -> 19, 20.3 -> 21.
  // "H" stands on the baseline, so its lowest ink row is the one above it.
  struct Case {
    double size;
    int64_t ascent, lineHeight, midYOffset;
  };
  for (const Case& c : {Case{12, 16, 19, 4}, Case{13, 17, 21, 4}, Case{15, 19, 24, 5}}) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(lowestInkRow(
                  [&](const RgbaView& v) { fm->drawStyled(v, "H", c.size, false, 5, 10, kWhite); }),
              10 + c.ascent - 1);
    EXPECT_EQ(lowestInkRow([&](const RgbaView& v) {
                fm->drawTextMidY(v, "H", c.size, true, 5, 40, kWhite);
              }),
              40 + c.midYOffset - 1);
    EXPECT_EQ(fm->measureStyled("H", c.size, false).h, c.lineHeight);
  }
}

TEST(TextMetrics, PenPositionsAreWholePixels) {
  auto fm = ralewayFonts();
  const std::string text = "Quick fox 09";
  RgbaImage a(160, 30), b(160, 30);
  fm->drawText(a.view(), text, 12, 10, 4, kWhite);
  fm->drawText(b.view(), text, 12, 11, 4, kWhite);
  // Moving the pen one pixel moves every pixel one column: nothing is re-rasterised at a
  // sub-pixel offset.
  for (int64_t y = 0; y < a.height(); ++y) {
    for (int64_t x = 0; x + 1 < a.width(); ++x)
      ASSERT_EQ(a.pixel(x, y), b.pixel(x + 1, y));
  }
  // Advances add up: a string measures as the sum of its parts (the font has no kerning).
  EXPECT_EQ(fm->measureStyled("HH", 12, false).w, 2 * fm->measureStyled("H", 12, false).w);
  EXPECT_EQ(fm->measureStyled("", 12, false).w, 0);
}

// The shipped font with kerning pairs added, for the tests that must see kerning at work.
std::unique_ptr<FontManager> kernedFonts() {
  static const std::string path = testing_support::writeKernedFont({{U'A', U'V', -120},
                                                                    {U'V', U'A', -120},
                                                                    {U'V', U'.', -150},
                                                                    {U'.', U'.', 60},
                                                                    {U'A', U' ', -80},
                                                                    {U' ', U'V', -80},
                                                                    {U'o', U'.', -40}});
  return testing_support::fontsFrom(path);
}

TEST(TextMetrics, KerningMovesThePenBetweenNeighbours) {
  auto fm = kernedFonts();
  // -120 units at 16 pixels per em is -1.92 pixels, grid-fitted to -2.
  const int64_t a = fm->measureStyled("A", 12, false).w, v = fm->measureStyled("V", 12, false).w;
  EXPECT_EQ(fm->measureStyled("AV", 12, false).w, a + v - 2);
  EXPECT_EQ(fm->measureStyled("VA", 12, false).w, a + v - 2);
  EXPECT_EQ(fm->measureStyled("AA", 12, false).w, 2 * a);
  RgbaImage pair(100, 30), apart(100, 30);
  fm->drawText(pair.view(), "AV", 12, 10, 5, kWhite);
  fm->drawText(apart.view(), "A", 12, 10, 5, kWhite);
  fm->drawText(apart.view(), "V", 12, 10 + a - 2, 5, kWhite);
  EXPECT_EQ(pair.bytes(), apart.bytes());
}

TEST(TextMetrics, CachedGlyphsDrawTheSamePixelsAsFreshOnes) {
  auto warm = ralewayFonts();
  RgbaImage first(300, 40), again(300, 40), fresh(300, 40);
  warm->drawStyled(first.view(), "Glyph cache: ABC abc 123", 14, true, 3, 5, kWhite);
  warm->drawStyled(again.view(), "Glyph cache: ABC abc 123", 14, true, 3, 5, kWhite);
  ralewayFonts()->drawStyled(fresh.view(), "Glyph cache: ABC abc 123", 14, true, 3, 5, kWhite);
  EXPECT_EQ(first.bytes(), again.bytes());
  EXPECT_EQ(first.bytes(), fresh.bytes());
}

TEST(TextMetrics, BitmapFaceAtEverySize) {
  auto fm = bitmapOnlyFonts();
  for (double size : {9.0, 12.0, 40.0}) {
    EXPECT_EQ(fm->measureStyled("abc", size, false), (TextSize{21, 13}));
    EXPECT_EQ(fm->measureStyled("abc", size, true), (TextSize{21, 13}));
  }
  EXPECT_EQ(fm->measureStyled("\xC3\xA9t\xC3\xA9", 12, false).w, 21);  // characters, not bytes
  // "H" covers rows 2..10 of its cell, so its lowest ink is one row above the baseline at y+11.
  EXPECT_EQ(
      lowestInkRow([&](const RgbaView& v) { fm->drawStyled(v, "H", 12, false, 5, 10, kWhite); }),
      10 + 11 - 1);
  // A character outside printable ASCII shows as a box in columns 1..5, rows 2..10.
  RgbaImage img(20, 20);
  fm->drawText(img.view(), "\xE2\x82\xAC", 12, 3, 4, kWhite);
  EXPECT_EQ(inkBox(img), (Rect{4, 6, 5, 9}));
}

TEST(TextMetrics, CenteredTextWiderThanItsBoxStartsLeftOfIt) {
  auto fm = bitmapOnlyFonts();
  RgbaImage centred(120, 40), direct(120, 40);
  // 42 pixels of text in a 20-pixel box at x 50: it starts at 50 + (20 - 42) / 2 = 39.
  fm->drawTextCentered(centred.view(), "abcdef", 12, false, 50, 10, 20, 16, kWhite);
  fm->drawTextMidY(direct.view(), "abcdef", 12, false, 39, 18, kWhite);
  EXPECT_EQ(centred.bytes(), direct.bytes());
  EXPECT_LT(inkBox(centred).x, 50);
}

TEST(TextMetrics, MeasuringOnAnotherThreadWhileDrawing) {
  auto fm = ralewayFonts();
  const TextSize want13 = fm->measureStyled("Background measure 0123", 13, false);
  const TextSize want17 = ralewayFonts()->measureStyled("Background measure 0123", 17, true);
  std::thread measurer([&] {
    for (int i = 0; i < 300; ++i) {
      EXPECT_EQ(fm->measureStyled("Background measure 0123", 13, false), want13);
      EXPECT_EQ(fm->measureStyled("Background measure 0123", 17, true), want17);
    }
  });
  RgbaImage img(300, 40);
  for (int i = 0; i < 300; ++i) {
    fm->drawStyled(img.view(), "Frame text on the window thread", 13 + i % 6, i % 2 == 0, 0, 0,
                   kWhite);
  }
  measurer.join();
}

// ---------------------------------------------------------------------------------------------
// Compositing and clipping

TEST(TextCompositing, MasksTheColourAsPremultipliedSourceOver) {
  auto fm = bitmapOnlyFonts();
  struct Case {
    const char* name;
    Color text, under, want;
  };
  const Case cases[] = {
      {"opaque text replaces", {200, 100, 50, 255}, {0, 0, 200, 255}, {200, 100, 50, 255}},
      {"premultiplied half", {100, 0, 0, 128}, {0, 0, 200, 255}, {100, 0, 100, 255}},
      {"over transparent", {64, 64, 64, 128}, {0, 0, 0, 0}, {64, 64, 64, 128}},
      // A colour brighter than its alpha is no premultiplied colour; the sum is held at 255
      // instead of wrapping round to a dark value.
      {"out of range held", {255, 255, 255, 64}, {200, 200, 200, 255}, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RgbaImage img(10, 16);
    fillRectBlend(img.view(), 0, 0, 10, 16, c.under);
    if (c.under.a == 0) clearRect(img.view(), 0, 0, 10, 16);
    fm->drawText(img.view(), "H", 12, 0, 0, c.text);
    EXPECT_EQ(img.pixel(0, 5), c.want);   // column 0 of "H" is fully covered
    EXPECT_EQ(img.pixel(3, 5), c.under);  // between the stems nothing changes
  }
}

TEST(TextCompositing, ClipsToTheDestinationView) {
  auto fm = ralewayFonts();
  RgbaImage img(100, 40);
  const RgbaView inner = img.view().sub(Bounds{{20, 10}, {60, 30}});
  fm->drawText(inner, "Clipped text runs past both edges", 16, 5, 5, kWhite);
  ASSERT_GT(testing_support::countInked(img), 0);
  const Rect box = inkBox(img);
  EXPECT_GE(box.x, 20);
  EXPECT_GE(box.y, 10);
  EXPECT_LE(box.x + box.w, 60);
  EXPECT_LE(box.y + box.h, 30);
}

TEST(TextCompositing, LinesCutByTheTopOrBottomEdgeStillShowTheirVisibleRows) {
  // Baseline one row above the image: only the descender of "g" shows. Top of the line four
  // rows above the bottom edge: only the top of "H" shows (Raleway has 4 rows above its
  // capitals at size 12, the bitmap face 2).
  struct Case {
    bool bitmap;
    int64_t ascent;
  };
  for (const Case& c : {Case{true, 11}, Case{false, 16}}) {
    auto fm = c.bitmap ? bitmapOnlyFonts() : ralewayFonts();
    for (int64_t y : {-c.ascent - 1, int64_t{30 - 8}}) {
      RgbaImage img(60, 30);
      fm->drawText(img.view(), "Hg", 12, 2, y, kWhite);
      EXPECT_GT(testing_support::countInked(img), 0)
          << (c.bitmap ? "bitmap" : "raleway") << " at " << y;
    }
  }
}

TEST(TextCompositing, AbsurdInputsStayInsideTheDestination) {
  auto fm = ralewayFonts();
  RgbaImage img(64, 24);
  const std::string huge(100 * 1024, 'W');
  const std::string broken = "\xFF\xC3(\xE2\x82 \xF0\x9F\x98";
  const int64_t far = std::numeric_limits<int64_t>::max();
  fm->drawText(img.view(), huge, 12, -50, 2, kWhite);
  fm->drawText(img.view(), broken, 12, 0, 0, kWhite);
  fm->drawText(img.view(), huge, 12, far, far, kWhite);
  fm->drawText(img.view(), huge, 12, -far, -far, kWhite);
  fm->drawTextCentered(img.view(), huge, 1e300, true, -far, -far, far, far, kWhite);
  fm->drawTextMidY(img.view(), "NaN size", std::nan(""), false, 0, 12, kWhite);
  EXPECT_GT(testing_support::countInked(img), 0);
  EXPECT_EQ(fm->measureStyled(huge, 12, false).w, 100 * 1024 * fm->measureStyled("W", 12, false).w);
}

// ---------------------------------------------------------------------------------------------
// formatFloatCompact, truncateText, wrapTextLines

TEST(FormatFloatCompact, Table) {
  struct Case {
    double v;
    const char* want;
  };
  const Case cases[] = {
      {0.5, "0.5"},     {1, "1"},       {0.05, "0.05"}, {0.1 + 0.2, "0.3"},
      {-0.001, "0"},    {-0.0004, "0"}, {100, "100"},   {10, "10"},
      {-50, "-50"},     {1.25, "1.25"}, {0.999, "1"},   {2.5049, "2.5"},
      {-3.75, "-3.75"}, {0, "0"},       {-0.0, "0"},    {1e9, "1000000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatFloatCompact(c.v), c.want) << c.v;
}

TEST(TruncateText, BitmapFaceTable) {
  auto fm = bitmapOnlyFonts();
  struct Case {
    std::string text;
    int64_t maxWidth;
    std::string want;
  };
  const Case cases[] = {
      {"abcdef", 42, "abcdef"},  // fits exactly
      {"abcdef", 41, "ab..."},   // "abc..." is 42
      {"abcdef", 20, "..."},     // nothing fits, "..." even though it is wider
      {"ab", 13, "..."},         // "a..." does not fit either
      {"abcde", 28, "a..."},     // first character and dots fit
      {"a", 0, "..."},           // a single character has no shorter prefix
      {"", 0, ""},               // empty text always fits
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 28, "\xC3\xA9..."},  // whole characters kept
      {std::string(100 * 1024, 'x'), 70, "xxxxxxx..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(truncateText(*fm, c.text, 12, false, c.maxWidth), c.want)
        << c.text.substr(0, 20) << " in " << c.maxWidth;
  }
}

// The plain algorithm measuring every candidate whole, to check the linear one against.
std::string naiveTruncate(FontManager& fm, const std::string& text, double size, bool bold,
                          int64_t maxWidth) {
  if (fm.measureStyled(text, size, bold).w <= maxWidth) return text;
  std::vector<size_t> ends;  // byte end of each character (an invalid byte is one character)
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    decodeUtf8(text, i, len);
    i += len;
    ends.push_back(i);
  }
  for (size_t n = ends.size() - 1; n >= 1; --n) {
    const std::string candidate = text.substr(0, ends[n - 1]) + "...";
    if (fm.measureStyled(candidate, size, bold).w <= maxWidth) return candidate;
  }
  return "...";
}

std::vector<std::string> naiveWrap(FontManager& fm, const std::string& text, double size,
                                   int64_t maxWidth, int64_t maxLines) {
  std::vector<std::string> words;
  for (size_t start = 0;;) {
    const size_t end = text.find(' ', start);
    words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string candidate = cur.empty() ? words[i] : cur + " " + words[i];
    if (fm.measureStyled(candidate, size, false).w > maxWidth && !cur.empty()) {
      if (static_cast<int64_t>(lines.size()) == maxLines - 1) {
        std::string rest = cur;
        for (size_t j = i; j < words.size(); ++j)
          rest += " " + words[j];
        lines.push_back(naiveTruncate(fm, rest, size, false, maxWidth));
        return lines;
      }
      lines.push_back(cur);
      cur = words[i];
    } else {
      cur = candidate;
    }
  }
  if (!cur.empty() && static_cast<int64_t>(lines.size()) < maxLines)
    lines.push_back(naiveTruncate(fm, cur, size, false, maxWidth));
  return lines;
}

TEST(TruncateText, AgreesWithMeasuringEveryCandidate) {
  const std::string texts[] = {
      "Tactical Dual",   "AVAVAV WWW.iii", "Ölçü été ½ ∞ test", "x", "Night Owl Crosshair Deluxe",
      "VA V.V. Volvo AV"};
  std::unique_ptr<FontManager> managers[] = {ralewayFonts(), kernedFonts()};
  for (auto& fm : managers) {
    for (const std::string& text : texts) {
      for (bool bold : {false, true}) {
        for (int64_t width = 0; width <= 200; width += 3) {
          EXPECT_EQ(truncateText(*fm, text, 12, bold, width),
                    naiveTruncate(*fm, text, 12, bold, width))
              << text << " in " << width;
        }
      }
    }
  }
}

TEST(WrapTextLines, BitmapFaceTable) {
  auto fm = bitmapOnlyFonts();
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    int64_t maxWidth, maxLines;
    Lines want;
  };
  const Case cases[] = {
      // Room for two words but one line: the whole text through truncateText.
      {"aa bb cc", 35, 1, {"aa..."}},
      {"aa bb cc", 35, 2, {"aa bb", "cc"}},
      {"aa bb cc", 56, 3, {"aa bb cc"}},
      // Two spaces make an empty word, which keeps its space.
      {"aa  bb", 28, 3, {"aa ", "bb"}},
      // A long word stands alone, shortened only on the last line.
      {"a verylongword b", 35, 3, {"a", "verylongword", "b"}},
      {"a verylongword b", 35, 2, {"a", "ve..."}},
      {"verylongword", 35, 1, {"ve..."}},
      {"", 35, 3, {}},
      {"aa bb", 35, 0, {}},  // no line budget, no lines
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapTextLines(*fm, c.text, 12, c.maxWidth, c.maxLines), c.want)
        << "\"" << c.text << "\" " << c.maxWidth << " x " << c.maxLines;
  }
}

TEST(WrapTextLines, AgreesWithMeasuringEveryCandidate) {
  const std::string text =
      "Share your crosshair with the community  and let others import it by code; "
      "a verylongwordthatneverfits stays whole AV VA A V V. Volvo";
  std::unique_ptr<FontManager> managers[] = {ralewayFonts(), kernedFonts()};
  for (auto& fm : managers) {
    for (int64_t width = 20; width <= 400; width += 7) {
      for (int64_t lines = 1; lines <= 5; ++lines) {
        EXPECT_EQ(wrapTextLines(*fm, text, 12, width, lines),
                  naiveWrap(*fm, text, 12, width, lines))
            << width << " x " << lines;
      }
    }
  }
}

TEST(TextLayout, RandomTextsAgreeWithMeasuringEveryCandidate) {
  // Texts from pieces that kern with each other, spaces, several-byte characters and broken
  // UTF-8, at random widths and line budgets.
  const char* pieces[] = {"A",    "V",        ".",
                          " ",    "  ",       "o",
                          "Vo",   "\xC3\xA9", "\xE2\x82\xAC",
                          "\xFF", "\xC3",     "\xF0\x9F\x98\x80",
                          "W",    "i",        "word"};
  auto fm = kernedFonts();
  std::mt19937 rng(20261214);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const unsigned count = rng() % 14;
    for (unsigned k = 0; k < count; ++k)
      text += pieces[rng() % std::size(pieces)];
    const int64_t width = static_cast<int64_t>(rng() % 120);
    const int64_t lines = 1 + static_cast<int64_t>(rng() % 4);
    const bool bold = rng() % 2 == 0;
    ASSERT_EQ(truncateText(*fm, text, 12, bold, width), naiveTruncate(*fm, text, 12, bold, width))
        << "round " << round;
    ASSERT_EQ(wrapTextLines(*fm, text, 12, width, lines), naiveWrap(*fm, text, 12, width, lines))
        << "round " << round;
  }
}

TEST(WrapTextLines, HundredKilobyteTextKeepsItsBudget) {
  auto fm = bitmapOnlyFonts();
  std::string text;
  while (text.size() < 100 * 1024)
    text += "word ";
  const auto lines = wrapTextLines(*fm, text, 12, 70, 2);  // ten characters per line
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "word word");
  EXPECT_EQ(lines[1], "word wo...");
}

// Glyph coverage blended over backgrounds where old pixels repeat (what the per-coverage memo
// reuses) and where they do not, in two colours taken in turn and with a translucent one: every
// byte must equal the blend computed on its own.
TEST(CoverageCompositing, EqualsTheBlendOfEachPixel) {
  const auto reference = [](uint8_t d, uint32_t src, uint32_t cov, uint32_t ca) {
    constexpr uint32_t kOne = 255 * 255;
    const uint32_t v = (src * cov * 255 + d * (kOne - ca * cov) + kOne / 2) / kOne;
    return static_cast<uint8_t>(std::min<uint32_t>(v, 255));
  };
  std::mt19937 rng(7);
  constexpr int64_t kSize = 24;
  std::vector<uint8_t> mask(kSize * kSize);
  for (uint8_t& m : mask)
    m = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng() % 256);
  const Color colours[] = {{240, 240, 240, 255}, {20, 120, 220, 255}, {200, 40, 40, 128}};
  for (const int distinctBackgrounds : {1, 3, 1000}) {
    RgbaImage img(kSize, kSize);
    for (int64_t i = 0; i < kSize * kSize; ++i) {
      const auto v =
          static_cast<uint8_t>((rng() % static_cast<uint32_t>(distinctBackgrounds)) * 37);
      img.data()[i * 4 + 0] = v;
      img.data()[i * 4 + 1] = static_cast<uint8_t>(255 - v);
      img.data()[i * 4 + 2] = 30;
      img.data()[i * 4 + 3] = 255;
    }
    for (const Color& c : colours) {
      const RgbaImage before = img;
      compositeCoverage(img.view(), 0, 0, mask.data(), kSize, kSize, c);
      for (int64_t i = 0; i < kSize * kSize; ++i) {
        const uint32_t cov = mask[static_cast<size_t>(i)];
        const uint8_t* d = before.data() + i * 4;
        const uint8_t want[4] = {cov == 0                   ? d[0]
                                 : cov == 255 && c.a == 255 ? c.r
                                                            : reference(d[0], c.r, cov, c.a),
                                 cov == 0                   ? d[1]
                                 : cov == 255 && c.a == 255 ? c.g
                                                            : reference(d[1], c.g, cov, c.a),
                                 cov == 0                   ? d[2]
                                 : cov == 255 && c.a == 255 ? c.b
                                                            : reference(d[2], c.b, cov, c.a),
                                 cov == 0                   ? d[3]
                                 : cov == 255 && c.a == 255 ? uint8_t{255}
                                                            : reference(d[3], c.a, cov, c.a)};
        ASSERT_EQ(0, std::memcmp(img.data() + i * 4, want, 4))
            << "pixel " << i << ", " << distinctBackgrounds << " backgrounds";
      }
    }
  }
}

}  // namespace
}  // namespace pinmark
