// Grapheme clusters: the count that character limits use, boundaries and prefixes.
#include <gtest/gtest.h>

#include <string>

#include "base/grapheme.h"

namespace pinmark {
namespace {

// Inputs are bytes and results are clusters, so the table covers both decoding and joining. A byte
// that is no valid UTF-8 counts as a cluster of its own and takes no following mark: FF CC 81
// gives 2, while "e" CC 81 gives 1. The ksha row expects 2, as the virama joins the letter before
// it but does not pull in the letter after it.
TEST(Graphemes, CountTable) {
  struct Case {
    const char* name;
    std::string text;
    size_t want;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"ascii", "Custom 1", 8},
      {"e acute composed", "\xC3\xA9", 1},
      {"e acute decomposed", "e\xCC\x81", 1},
      {"forty composed e acute", std::string(80, '\0'), 40},  // filled below
      {"two combining marks", "a\xCC\x81\xCC\xA3", 1},
      {"CR LF", "\r\n", 1},
      {"LF CR", "\n\r", 2},
      {"flag France", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1},
      {"two flags", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 2},
      {"three regional indicators", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9", 2},
      {"woman technologist ZWJ", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", 1},
      {"family ZWJ", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},
      {"thumbs up with skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},
      {"heart with emoji selector", "\xE2\x9D\xA4\xEF\xB8\x8F", 1},
      {"keycap one", "1\xEF\xB8\x8F\xE2\x83\xA3", 1},
      {"ZWJ between letters breaks",
       "a\xE2\x80\x8D"
       "b",
       2},
      {"Hangul syllable", "\xED\x95\x9C", 1},
      {"Hangul jamo L V T", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 1},
      {"Hangul jamo L V then L V", "\xE1\x84\x92\xE1\x85\xA1\xE1\x84\x80\xE1\x85\xA1", 2},
      {"Devanagari ksha with virama", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7", 2},
      {"Arabic marhaba", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", 5},
      {"Hebrew with point", "\xD7\xA9\xD6\xB8", 1},
      {"Chinese", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", 3},
      {"invalid bytes each count", "a\xFF\xC3", 3},
      {"mark after invalid byte", "\xFF\xCC\x81", 2},
      {"emoji then letter",
       "\xF0\x9F\x98\x80"
       "a",
       2},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // This row's table text is only a placeholder of 80 NUL bytes. It is replaced here by 40
    // copies of the two-byte é, so 80 bytes must count as 40 clusters. The match is by name, so
    // renaming the row without changing this test would count the NULs instead.
    if (std::string(c.name) == "forty composed e acute") {
      text.clear();
      for (int i = 0; i < 40; ++i)
        text += "\xC3\xA9";
    }
    EXPECT_EQ(countGraphemes(text), c.want) << c.name;
  }
}

TEST(Graphemes, BoundariesAndPrefixes) {
  // "e" + acute, flag, "x": clusters [0,3) [3,11) [11,12).
  const std::string text = "e\xCC\x81\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7x";
  EXPECT_EQ(nextGraphemeBoundary(text, 0), 3u);
  EXPECT_EQ(nextGraphemeBoundary(text, 3), 11u);
  EXPECT_EQ(nextGraphemeBoundary(text, 11), 12u);
  // The end of the text is its own next boundary, and an offset beyond it is clamped to the size,
  // so 99 also gives 12.
  EXPECT_EQ(nextGraphemeBoundary(text, 12), 12u);
  EXPECT_EQ(nextGraphemeBoundary(text, 99), 12u);
  EXPECT_EQ(previousGraphemeBoundary(text, 12), 11u);
  EXPECT_EQ(previousGraphemeBoundary(text, 11), 3u);
  EXPECT_EQ(previousGraphemeBoundary(text, 7), 3u);  // inside the flag
  EXPECT_EQ(previousGraphemeBoundary(text, 3), 0u);
  EXPECT_EQ(previousGraphemeBoundary(text, 0), 0u);
  // The sweep includes offsets inside a UTF-8 sequence, such as 2 within the acute, and offset 7
  // between the two halves of the flag. Both must be refused.
  for (size_t i = 0; i <= text.size(); ++i)
    EXPECT_EQ(isGraphemeBoundary(text, i), i == 0 || i == 3 || i == 11 || i == 12) << i;
  // Here an offset past the end is not clamped as in nextGraphemeBoundary.
  EXPECT_FALSE(isGraphemeBoundary(text, 13));
  // The limit is in clusters and the result in bytes: two clusters take 3 + 8 = 11 bytes. A limit
  // above the count gives the whole text.
  EXPECT_EQ(graphemePrefixBytes(text, 0), 0u);
  EXPECT_EQ(graphemePrefixBytes(text, 1), 3u);
  EXPECT_EQ(graphemePrefixBytes(text, 2), 11u);
  EXPECT_EQ(graphemePrefixBytes(text, 40), 12u);
}

TEST(Graphemes, PropertyLookupAtRangeEdges) {
  EXPECT_EQ(graphemeBreakOf('a'), GraphemeBreak::kOther);
  EXPECT_EQ(graphemeBreakOf(0x0D), GraphemeBreak::kCR);
  // 0x0300 and 0x036F are the first and last code points of a run of combining marks and 0x0370
  // lies just past it, so an off-by-one in the range search shows up here.
  EXPECT_EQ(graphemeBreakOf(0x0300), GraphemeBreak::kExtend);
  EXPECT_EQ(graphemeBreakOf(0x036F), GraphemeBreak::kExtend);
  EXPECT_EQ(graphemeBreakOf(0x0370), GraphemeBreak::kOther);
  EXPECT_EQ(graphemeBreakOf(0x200D), GraphemeBreak::kZWJ);
  EXPECT_EQ(graphemeBreakOf(0x1F1E6), GraphemeBreak::kRegionalIndicator);
  EXPECT_EQ(graphemeBreakOf(0x1F600), GraphemeBreak::kExtendedPictographic);
  EXPECT_EQ(graphemeBreakOf(0xAC00), GraphemeBreak::kLV);
  EXPECT_EQ(graphemeBreakOf(0xAC01), GraphemeBreak::kLVT);
  // A negative value must be answered with kOther, not used as an index.
  EXPECT_EQ(graphemeBreakOf(-1), GraphemeBreak::kOther);
  EXPECT_EQ(graphemeBreakOf(0x10FFFF), GraphemeBreak::kOther);
}

}  // namespace
}  // namespace pinmark
