// Valorant profile codes: the published vectors, defaults and colours, the shortest code
// written back, and refused codes with their reasons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "codes/valorant_code.h"

namespace pinmark::codes {
namespace {

using S = ValorantSection;

// One expected value of a case. Values are compared with exact equality, so a fraction such as
// 0.35 has to be read as the very double the literal here gives.
struct Expect {
  S section;
  const char* key;
  double value;
};

// Reads each vector, checks chosen keys, then writes the code back and reads it again. The listed
// values include keys the text leaves out: the first vector gives 0l as 4 and no 0v, and 0v is
// expected to be 4 as well, while the second gives 0v its own value 2 beside 0l 3.
TEST(ValorantCode, VectorsReadWithTheirDefaults) {
  const struct {
    const char* text;
    Color colour;
    std::vector<Expect> values;
  } cases[] = {
      {"0;P;c;1;o;1;d;1;0l;4;0o;2;0a;1;0f;0;1b;0",
       {0, 255, 0, 255},
       {{S::Primary, "h", 1},
        {S::Primary, "t", 1},
        {S::Primary, "o", 1},
        {S::Primary, "d", 1},
        {S::Primary, "z", 2},
        {S::Primary, "a", 1},
        {S::Primary, "0t", 2},
        {S::Primary, "0l", 4},
        {S::Primary, "0v", 4},
        {S::Primary, "0g", 0},
        {S::Primary, "0o", 2},
        {S::Primary, "0a", 1},
        {S::Primary, "0f", 0},
        {S::Primary, "1b", 0},
        {S::General, "p", 1}}},
      {"0;s;1;P;c;8;u;50C878FF;h;0;b;1;f;0;0l;3;0v;2;0o;0;0a;1;0f;0;1t;0;1l;0;1o;0;1a;1;1m;0;1f;0",
       {0x50, 0xC8, 0x78, 0xFF},
       {{S::General, "s", 1},
        {S::Primary, "h", 0},
        {S::Primary, "0t", 2},
        {S::Primary, "0l", 3},
        {S::Primary, "0v", 2},
        {S::Primary, "0g", 0},
        {S::Primary, "0o", 0},
        {S::Primary, "0a", 1},
        {S::Primary, "1t", 0},
        {S::Primary, "1l", 0},
        {S::Primary, "1v", 0},
        {S::Primary, "1b", 1}}},
      {"0",
       {255, 255, 255, 255},
       {{S::Primary, "h", 1},
        {S::Primary, "t", 1},
        {S::Primary, "o", 0.5},
        {S::Primary, "d", 0},
        {S::Primary, "0t", 2},
        {S::Primary, "0l", 6},
        {S::Primary, "0o", 3},
        {S::Primary, "0a", 0.8},
        {S::Primary, "1t", 2},
        {S::Primary, "1l", 2},
        {S::Primary, "1o", 10},
        {S::Primary, "1a", 0.35},
        {S::Sniper, "c", 7},
        {S::Sniper, "o", 0.75}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto code = decodeValorantCode(c.text);
    ASSERT_TRUE(code.ok()) << code.error();
    // The colour is checked apart from the keys because it is worked out from several of them: c
    // picks 1 in the first vector, while c 8 in the second takes the bytes of u.
    EXPECT_EQ(valorantColor(*code, S::Primary), c.colour);
    for (const Expect& e : c.values)
      EXPECT_EQ(valorantValue(*code, e.section, e.key), e.value)
          << valorantSectionName(e.section) << " " << e.key;
    // Written back with only what differs from the defaults, it reads as the same values.
    auto again = decodeValorantCode(encodeValorantCode(*code));
    // The second reading is compared over every known key of every section, not just the listed
    // ones, so a value dropped by the writer that isn't really a default shows up here.
    ASSERT_TRUE(again.ok()) << again.error();
    for (S section : kValorantSections)
      for (const ValorantKey& k : valorantKeys(section))
        EXPECT_EQ(valorantValue(*again, section, k.key), valorantValue(*code, section, k.key))
            << k.key;
  }
}

// A value equal to what a reader would assume is left out, and a section with nothing left loses
// its letter too. Here h;1 goes as a default and 0v;4 goes because it follows 0l;4, and A and S
// vanish whole since c;0 and d;1 are their defaults.
TEST(ValorantCode, WritesOnlyWhatDiffersFromTheDefaults) {
  auto code = decodeValorantCode("0;P;c;1;h;1;0l;4;0v;4;1b;0;A;c;0;S;d;1");
  ASSERT_TRUE(code.ok()) << code.error();
  EXPECT_EQ(encodeValorantCode(*code), "0;P;c;1;0l;4;1b;0");
  EXPECT_EQ(encodeValorantCode(ValorantCode{}), "0");
  ValorantCode custom;
  // The custom colour is held as one number, red in the highest byte, and is written as eight hex
  // digits. The sniper's c is written although it is 0, because that section's default is 7.
  custom[S::Primary]["u"] = 0x50C878FF;
  custom[S::Primary]["b"] = 1;
  custom[S::Primary]["0a"] = 0.25;
  custom[S::Sniper]["c"] = 0;
  EXPECT_EQ(encodeValorantCode(custom), "0;P;u;50C878FF;b;1;0a;0.25;S;c;0");
}

// The index c picks from the fixed colours unless b is 1 or c is 8; in those cases u supplies all
// four channels, alpha included. Lower-case hex digits are read too.
TEST(ValorantCode, ColourIndexAndCustomColour) {
  const struct {
    const char* text;
    Color colour;
  } cases[] = {
      {"0;P;c;5", {0, 255, 255, 255}},
      {"0;P;c;2", {127, 255, 0, 255}},
      {"0;P;c;3", {223, 255, 0, 255}},
      {"0;P;c;7;u;11223344", {255, 0, 0, 255}},  // a stored colour without b is not used
      {"0;P;c;7;u;11223344;b;1", {0x11, 0x22, 0x33, 0x44}},
      {"0;P;c;8;u;aabbccdd", {0xAA, 0xBB, 0xCC, 0xDD}},
  };
  for (const auto& c : cases) {
    auto code = decodeValorantCode(c.text);
    ASSERT_TRUE(code.ok()) << c.text << ": " << code.error();
    EXPECT_EQ(valorantColor(*code, S::Primary), c.colour) << c.text;
  }
  // The sniper section has its own default index, 7, so an empty code gives red there while the
  // primary crosshair is white.
  auto code = decodeValorantCode("0");
  ASSERT_TRUE(code.ok());
  EXPECT_EQ(valorantColor(*code, S::Sniper), (Color{255, 0, 0, 255}));
}

// Blanks around the code and a closing semicolon are accepted. A section counts as present once
// its letter appears, even when its sole key is unknown, as with A;qq;x.
TEST(ValorantCode, UnknownKeysAreIgnoredAndALaterValueWins) {
  auto code = decodeValorantCode(" 0;P;zz;7;0l;4;0l;5;A;qq;x; \n");
  ASSERT_TRUE(code.ok()) << code.error();
  EXPECT_EQ(valorantValue(*code, S::Primary, "0l"), 5);
  EXPECT_EQ((*code)[S::Primary].count("zz"), 0u);
  EXPECT_TRUE(code->present[static_cast<size_t>(S::Ads)]);
  EXPECT_FALSE(code->present[static_cast<size_t>(S::Sniper)]);
}

// Numbers are plain digits with an optional point, so a sign, an exponent or inf is refused as not
// a number before any range is looked at. A repeated section is refused even when empty, and
// lower-case p is a key of the general section rather than the section P.
TEST(ValorantCode, RefusedCodesSayWhy) {
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"1;P;c;1", "unknown Valorant code version 1"},
      {"CSGO-abc", "not a Valorant crosshair code"},
      {"", "not a Valorant crosshair code"},
      {"0;P;c;1;P;c;2", "section P appears twice"},
      {"0;S;S", "section S appears twice"},
      {"0;P;c;9", "bad value for \"c\" in section P: \"9\" (want a whole number 0..8)"},
      {"0;P;c;1.5", "want a whole number"},
      {"0;P;0a;1.5", "want a number from 0 to 1"},
      {"0;P;0l;abc", "bad value for \"0l\" in section P: \"abc\" (not a number)"},
      {"0;P;0l;-1", "not a number"},
      {"0;P;0l;1e3", "not a number"},
      {"0;P;0l;inf", "not a number"},
      {"0;P;0l;1..2", "not a number"},
      {"0;P;u;FFFFFF", "want RRGGBBAA"},
      {"0;P;u;GGFFFFFF", "want RRGGBBAA"},
      {"0;P;d", "the key \"d\" has no value"},
      {"0;;1", "an empty key"},
      {"0;P;0l;" + std::string(5000, '1'), "too long"},
      {"0;p;2", "bad value for \"p\" in section general"},
  };
  for (const auto& c : cases) {
    auto code = decodeValorantCode(c.text);
    ASSERT_FALSE(code.ok()) << c.text;
    // A search rather than an equality, so a row can hold just the telling part of a longer
    // message.
    EXPECT_NE(code.error().find(c.reason), std::string::npos) << c.text << ": " << code.error();
  }
}

}  // namespace
}  // namespace pinmark::codes
