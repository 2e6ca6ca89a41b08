// Shaped text: fallback per character, right-to-left order, Arabic joining, combining marks,
// boxes for missing glyphs, colour emoji, and caret, selection, eliding and wrapping on
// mixed-direction text, with the shipped font and Debian's test fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/pixels.h"
#include "shaped_text_support.h"
#include "ui/font_manager.h"
#include "ui/text_fit.h"
#include "ui/text_layout.h"

namespace pinmark {
namespace {

using testing_support::fallbackFonts;
using testing_support::missingTestFonts;
using testing_support::ralewayFonts;

constexpr Color kWhite{255, 255, 255, 255};

// Hebrew "shalom", Arabic "marhaba", Chinese, an emoji.
const std::string kShalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
const std::string kMarhaba = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
const std::string kChinese = "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E";
const std::string kGrin = "\xF0\x9F\x98\x80";

class ShapedText : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missingTestFonts();
    ASSERT_TRUE(missing.empty()) << "test fonts missing (Debian font packages): " << missing;
    fm = fallbackFonts();
  }

  ShapedLine lineOf(const std::string& text, double size = 12) {
    ShapedLine out;
    fm->withLine(text, size, false, [&out](const ShapedLine& l) { out = l; });
    return out;
  }

  // Ink pixels (alpha above zero) of text drawn at (4, 4) on a transparent canvas.
  struct Ink {
    int64_t count = 0, colored = 0, minX = INT64_MAX, maxX = -1;
  };
  Ink inkOf(FontManager& m, const std::string& text, double size = 16) {
    RgbaImage img(400, 60);
    m.drawStyled(img.view(), text, size, false, 4, 4, kWhite);
    Ink ink;
    for (int64_t y = 0; y < img.height(); ++y) {
      for (int64_t x = 0; x < img.width(); ++x) {
        const uint8_t* p = img.view().at(x, y);
        if (p[3] == 0) continue;
        ++ink.count;
        if (p[0] != p[1] || p[1] != p[2]) ++ink.colored;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
      }
    }
    return ink;
  }

  std::unique_ptr<FontManager> fm;
};

TEST_F(ShapedText, LatinTakesThePlainWalk) {
  const ShapedLine line = lineOf("Custom 1 \xC3\xA9t\xC3\xA9");
  EXPECT_FALSE(line.shaped);
  ASSERT_EQ(line.clusters.size(), 12u);
  EXPECT_EQ((line.width + 63) >> 6, fm->measureStyled("Custom 1 \xC3\xA9t\xC3\xA9", 12, false).w);
}

TEST_F(ShapedText, EveryScriptDrawsInkAndNoBoxWhereAFontHasIt) {
  const std::string texts[] = {"\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9",
                               "\xCE\x93\xCE\xB9\xCF\x8E\xCF\x81\xCE\xB3\xCE\xBF\xCF\x82",
                               kShalom,
                               kMarhaba,
                               kChinese,
                               "\xE3\x82\x86\xE3\x81\x86\xE3\x81\x8D",
                               "\xEA\xB9\x80\xEB\xAF\xBC\xEC\x88\x98",
                               kGrin};
  for (const std::string& t : texts) {
    const ShapedLine line = lineOf(t);
    for (const ShapedGlyph& g : line.glyphs)
      EXPECT_NE(g.font, ShapedGlyph::kBoxFont) << t;
    EXPECT_GT(inkOf(*fm, t).count, 20) << t;
  }
}

TEST_F(ShapedText, MissingCharacterIsAVisibleBox) {
  // Ethiopic "selam": none of the test fonts has it.
  const std::string ethiopic = "\xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D";
  const ShapedLine line = lineOf(ethiopic);
  ASSERT_EQ(line.glyphs.size(), 3u);
  for (const ShapedGlyph& g : line.glyphs)
    EXPECT_EQ(g.font, ShapedGlyph::kBoxFont);
  EXPECT_GT(inkOf(*fm, ethiopic).count, 30);
  // Without fallback fonts Chinese is boxes too, never nothing.
  auto plain = ralewayFonts();
  EXPECT_GT(inkOf(*plain, kChinese).count, 30);
  EXPECT_GT(plain->measureStyled(kChinese, 12, false).w, 10);
}

TEST_F(ShapedText, RightToLeftRunsInVisualOrder) {
  // Hebrew alone: the first letter (byte 0) is the rightmost.
  const ShapedLine hebrew = lineOf(kShalom);
  EXPECT_TRUE(hebrew.rtl);
  ASSERT_EQ(hebrew.clusters.size(), 4u);
  for (size_t i = 1; i < hebrew.clusters.size(); ++i) {
    EXPECT_LT(hebrew.clusters[i].right, hebrew.clusters[i - 1].right + 1) << i;
    EXPECT_TRUE(hebrew.clusters[i].rtl);
  }
  // "abc " then Hebrew in a left-to-right paragraph: Latin first, Hebrew reversed after it.
  const std::string mixed = "abc " + kShalom;
  const ShapedLine line = lineOf(mixed);
  EXPECT_FALSE(line.rtl);
  ASSERT_EQ(line.clusters.size(), 8u);
  EXPECT_LT(line.clusters[2].right, line.clusters[4].left + 1);
  EXPECT_GT(line.clusters[4].left, line.clusters[7].left);  // shin right of mem
}

TEST_F(ShapedText, ParagraphDirectionIsThatOfTheFirstStrongLetter) {
  const struct {
    std::string text;
    TextDirection want;
  } cases[] = {
      {"", TextDirection::Auto},
      {"123 !?", TextDirection::Auto},  // digits and punctuation are not strong
      {"abc " + kShalom, TextDirection::LeftToRight},
      {"12 " + kShalom + " abc", TextDirection::RightToLeft},
      {kMarhaba, TextDirection::RightToLeft},
      {"(" + kChinese + ")", TextDirection::LeftToRight},
      {"\xFF" + kShalom, TextDirection::RightToLeft},  // a broken byte is skipped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paragraphDirection(c.text), c.want) << c.text;
  }
}

// A line of a right-to-left paragraph that starts with a Latin word keeps the paragraph's
// direction: its Hebrew stands left of the Latin word, as it does in the line above. Laid out on
// its own the same text runs left to right; the cache keeps both.
TEST_F(ShapedText, ALineTakesItsParagraphsDirection) {
  const std::string text = "abc " + kShalom;  // clusters a b c space, then shin ... mem
  const auto layOut = [&](TextDirection d) {
    ShapedLine out;
    fm->withLine(
        text, 12, false, [&out](const ShapedLine& l) { out = l; }, d);
    return out;
  };
  for (int round = 0; round < 2; ++round) {
    const ShapedLine own = layOut(TextDirection::Auto);
    ASSERT_EQ(own.clusters.size(), 8u);
    EXPECT_FALSE(own.rtl);
    EXPECT_LT(own.clusters[0].left, own.clusters[4].left) << "Latin first";

    const ShapedLine inRtl = layOut(TextDirection::RightToLeft);
    ASSERT_EQ(inRtl.clusters.size(), 8u);
    EXPECT_TRUE(inRtl.rtl);
    for (size_t k = 4; k < 8; ++k) {
      EXPECT_LT(inRtl.clusters[k].right, inRtl.clusters[0].left + 1) << "Hebrew left, " << k;
    }
    EXPECT_LT(inRtl.clusters[0].left, inRtl.clusters[2].left) << "the Latin word still reads on";
    EXPECT_EQ(inRtl.width, own.width);
  }
  // The caret follows the same layout: before the Hebrew word it stands left of the caret before
  // "abc", for in the right-to-left paragraph the Hebrew lies left of the Latin word.
  EXPECT_LT(caretX(*fm, text, 12, false, 4, TextDirection::RightToLeft),
            caretX(*fm, text, 12, false, 0, TextDirection::RightToLeft));
  EXPECT_GT(caretX(*fm, text, 12, false, 4), caretX(*fm, text, 12, false, 0));

  // Plain Latin in a right-to-left paragraph: the closing "!" goes to its left end.
  ShapedLine bang;
  fm->withLine(
      "abc!", 12, false, [&bang](const ShapedLine& l) { bang = l; }, TextDirection::RightToLeft);
  ASSERT_EQ(bang.clusters.size(), 4u);
  EXPECT_LT(bang.clusters[3].left, bang.clusters[0].left);
}

TEST_F(ShapedText, ArabicLettersJoin) {
  // Beh alone and beh twice: the joined forms are other glyphs than the isolated one.
  const ShapedLine one = lineOf("\xD8\xA8");
  const ShapedLine two = lineOf("\xD8\xA8\xD8\xA8");
  ASSERT_EQ(one.glyphs.size(), 1u);
  ASSERT_EQ(two.glyphs.size(), 2u);
  EXPECT_NE(two.glyphs[0].index, one.glyphs[0].index);
  EXPECT_NE(two.glyphs[1].index, one.glyphs[0].index);
  EXPECT_NE(two.glyphs[0].index, two.glyphs[1].index);  // final and initial forms
}

TEST_F(ShapedText, CombiningMarkStaysOneClusterOverItsLetter) {
  const ShapedLine line = lineOf("xe\xCC\x81y");
  ASSERT_EQ(line.clusters.size(), 3u);
  EXPECT_EQ(line.clusters[1].begin, 1u);
  EXPECT_EQ(line.clusters[1].end, 4u);
  const int64_t plainWidth = fm->measureStyled("xey", 12, false).w;
  EXPECT_NEAR(static_cast<double>((line.width + 63) >> 6), static_cast<double>(plainWidth), 1.0);
}

TEST_F(ShapedText, ColourEmojiKeepsItsColours) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows FreeType is built without PNG, which the test's emoji font needs";
#endif
  const Ink ink = inkOf(*fm, kGrin, 24);
  EXPECT_GT(ink.colored, 50);
  EXPECT_LE(ink.maxX - ink.minX, 40);  // scaled from the 109-pixel strike
}

TEST_F(ShapedText, CaretTableOnMixedDirectionText) {
  // "ab" then Hebrew alef bet: clusters a[0,1) b[1,2) alef[2,4) bet[4,6).
  const std::string text = "ab\xD7\x90\xD7\x91";
  const ShapedLine line = lineOf(text);
  ASSERT_EQ(line.clusters.size(), 4u);
  auto px = [](int64_t v) { return (v + 32) >> 6; };
  const int64_t aL = px(line.clusters[0].left), bR = px(line.clusters[1].right);
  const int64_t alefR = px(line.clusters[2].right), betL = px(line.clusters[3].left);
  EXPECT_EQ(caretX(*fm, text, 12, false, 0), aL);
  EXPECT_EQ(caretX(*fm, text, 12, false, 2), alefR);  // before alef: its right edge
  EXPECT_EQ(caretX(*fm, text, 12, false, 3), alefR);  // inside alef: its start
  EXPECT_EQ(caretX(*fm, text, 12, false, 4), px(line.clusters[3].right));
  EXPECT_EQ(caretX(*fm, text, 12, false, 6), betL);  // after bet: its left edge
  EXPECT_EQ(caretX(*fm, text, 12, false, 99), betL);
  EXPECT_LE(bR, betL);
  // Hit tests at the edges give back those offsets.
  EXPECT_EQ(caretAtX(*fm, text, 12, false, -50), 0u);
  EXPECT_EQ(caretAtX(*fm, text, 12, false, alefR + 50), 2u);
  // Where bet meets alef both sides mean offset 4; where b meets bet, the first in reading
  // order (after b) wins over after bet.
  EXPECT_EQ(caretAtX(*fm, text, 12, false, px(line.clusters[2].left)), 4u);
  EXPECT_EQ(caretAtX(*fm, text, 12, false, betL), 2u);
  EXPECT_EQ(caretAtX(*fm, text, 12, false, px(line.clusters[1].right) - 1), 2u);
  // Next and previous step over whole clusters.
  EXPECT_EQ(nextCaret(text, 2), 4u);
  EXPECT_EQ(previousCaret(text, 6), 4u);
  // Selecting b and alef gives two spans (they are not adjacent on screen).
  const std::vector<PixelSpan> spans = selectionSpans(*fm, text, 12, false, 1, 4);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].left, px(line.clusters[1].left));
  EXPECT_EQ(spans[1].right, alefR);
}

TEST_F(ShapedText, EmptyTextHasItsCaretAtZero) {
  EXPECT_EQ(caretX(*fm, "", 12, false, 0), 0);
  EXPECT_EQ(caretAtX(*fm, "", 12, false, 40), 0u);
  EXPECT_TRUE(selectionSpans(*fm, "", 12, false, 0, 5).empty());
  EXPECT_EQ(elideText(*fm, "", 12, false, 0), "");
  EXPECT_TRUE(wrapText(*fm, "", 12, false, 50, 3).empty());
}

TEST_F(ShapedText, ElideTable) {
  const std::string ellipsis = "\xE2\x80\xA6";
  struct Case {
    std::string text;
    size_t keptClusters;  // clusters before the ellipsis; SIZE_MAX: the whole text
  };
  const std::string flagged = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7" + kChinese + "e\xCC\x81" + kShalom;
  const Case cases[] = {{kChinese, SIZE_MAX}, {flagged, 0}, {kMarhaba + " " + kShalom, 0}};
  for (const Case& c : cases) {
    const int64_t full = fm->measureStyled(c.text, 12, false).w;
    EXPECT_EQ(elideText(*fm, c.text, 12, false, full), c.text);
    for (int64_t w = full - 1; w >= 0; w -= 3) {
      const std::string got = elideText(*fm, c.text, 12, false, w);
      EXPECT_LE(fm->measureStyled(got, 12, false).w,
                std::max(w, fm->measureStyled(ellipsis, 12, false).w));
      ASSERT_GE(got.size(), ellipsis.size()) << w;
      const std::string kept = got.substr(0, got.size() - ellipsis.size());
      EXPECT_EQ(got.substr(kept.size()), ellipsis);
      // Cut between clusters only, and the next cluster would not have fitted.
      EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0);
      EXPECT_TRUE(kept.empty() ||
                  nextCaret(c.text, previousCaret(c.text, kept.size())) == kept.size())
          << w;
      if (kept.size() < c.text.size()) {
        const std::string longer = c.text.substr(0, nextCaret(c.text, kept.size())) + ellipsis;
        if (longer.size() - ellipsis.size() < c.text.size()) {
          EXPECT_GT(fm->measureStyled(longer, 12, false).w, w) << w;
        }
      }
    }
  }
  // truncateText keeps its "..." and cuts shaped text between clusters too.
  EXPECT_EQ(truncateText(*fm,
                         "e\xCC\x81"
                         "e\xCC\x81"
                         "e\xCC\x81"
                         "e\xCC\x81"
                         "e\xCC\x81",
                         12, false,
                         fm->measureStyled("e\xCC\x81"
                                           "e\xCC\x81...",
                                           12, false)
                             .w),
            "e\xCC\x81"
            "e\xCC\x81...");
}

TEST_F(ShapedText, WrapTable) {
  using Lines = std::vector<std::string>;
  const int64_t chineseWidth = fm->measureStyled(kChinese, 12, false).w;
  const int64_t twoChars = fm->measureStyled("\xE7\x8E\x8B\xE5\xB0\x8F", 12, false).w;
  struct Case {
    std::string text;
    int64_t width, lines;
    Lines want;
  };
  const Case cases[] = {
      // Words of both directions wrap at spaces.
      {kShalom + " " + kShalom, fm->measureStyled(kShalom, 12, false).w, 3, {kShalom, kShalom}},
      // Chinese has no spaces: broken between characters.
      {kChinese + kChinese, chineseWidth, 3, {kChinese, kChinese}},
      {kChinese, twoChars, 3, {"\xE7\x8E\x8B\xE5\xB0\x8F", "\xE6\x98\x8E"}},
      // Only the last line is elided.
      {kChinese + kChinese,
       twoChars,
       2,
       {"\xE7\x8E\x8B\xE5\xB0\x8F",
        elideText(*fm, "\xE6\x98\x8E" + kChinese, 12, false, twoChars)}},
      {kGrin + " " + kGrin, 200, 1, {kGrin + " " + kGrin}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapText(*fm, c.text, 12, false, c.width, c.lines), c.want) << c.text;
  }
  // wrapTextLines leaves a long word whole, as for Latin text.
  EXPECT_EQ(wrapTextLines(*fm, kChinese + " " + kGrin, 12, twoChars, 3), (Lines{kChinese, kGrin}));
}

TEST_F(ShapedText, EditableWrapTable) {
  // Byte ranges of every line: nothing elided, no line limit, the space at a break in no line.
  using Ranges = std::vector<LineRange>;
  const int64_t twoChars = fm->measureStyled("\xE7\x8E\x8B\xE5\xB0\x8F", 12, false).w;
  const int64_t shalom = fm->measureStyled(kShalom, 12, false).w;
  const size_t s = kShalom.size(), c = kChinese.size();
  struct Case {
    std::string text;
    int64_t width;
    Ranges want;
  };
  const Case cases[] = {
      {"", 100, {{0, 0}}},
      {kShalom + " " + kShalom + " " + kShalom,
       shalom,
       {{0, s}, {s + 1, 2 * s + 1}, {2 * s + 2, 3 * s + 2}}},
      // Three Chinese characters (3 bytes each) in lines of two, then a short word after.
      {kChinese + kChinese, twoChars, {{0, 6}, {6, 12}, {12, 2 * c}}},
      {kShalom + " ", 500, {{0, s + 1}}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(wrapLineRanges(*fm, k.text, 12, false, k.width), k.want) << k.text;
  }
}

TEST_F(ShapedText, MeasureDrawAndCachedLineAgree) {
  const std::string text = kGrin + " " + kMarhaba + " " + kShalom + " " + kChinese;
  const ShapedLine a = lineOf(text);
  const ShapedLine b = lineOf(text);  // from the cache
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.glyphs.size(), b.glyphs.size());
  EXPECT_EQ(fm->measureStyled(text, 12, false).w, (a.width + 63) >> 6);
  // Many other lines push it out of the cache; laid out again it is the same.
  for (int i = 0; i < 2000; ++i)
    fm->measureStyled(kShalom + std::to_string(i), 12, false);
  EXPECT_EQ(lineOf(text).width, a.width);
}

}  // namespace
}  // namespace pinmark
