// CS share codes: the published vectors decode to exactly their fields and bytes and encode
// back to the same text; malformed and foreign codes are refused with their reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "codes/base57.h"
#include "codes/cs_code.h"

namespace pinmark::codes {
namespace {

struct CsVector {
  const char* text;
  CsLayout layout;
  // Compared as a prefix, so a vector may stop before the end: the current one below lists 24 of
  // its 32 bytes.
  const char* bytesHex;  // the leading bytes, or "" when not published
  // Only the fields listed are checked, so a vector need not name every cvar of its layout. The
  // values are those csValue returns, with fractions already scaled, not the raw integers of the
  // code.
  std::vector<std::pair<const char*, double>> fields;
};

// Two digits per byte keep the text aligned with the published hex: a byte of 6 has to give "06",
// or every later digit would shift. The buffer holds both digits and the terminating zero.
std::string hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  char buf[4];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}

// Built on the first call and kept for the whole run, so the reference stays valid. Cvar names
// depend on the layout: the size is cl_crosshairsize in legacy v1 but cl_crosshair_length in the
// others.
const std::vector<CsVector>& vectors() {
  static const std::vector<CsVector> v = {
      {"CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkG",
       CsLayout::LegacyV1,
       "6901f304af51d589061e6d540cf42e000000",
       {{"cl_crosshairgap", -1.3},
        {"cl_crosshair_outlinethickness", 2},
        {"cl_crosshaircolor_r", 175},
        {"cl_crosshaircolor_g", 81},
        {"cl_crosshaircolor_b", 213},
        {"cl_crosshairalpha", 137},
        {"cl_crosshair_dynamic_splitdist", 6},
        {"cl_crosshair_recoil", 0},
        {"cl_fixedcrosshairgap", 3},
        {"cl_crosshaircolor", 5},
        {"cl_crosshair_drawoutline", 1},
        {"cl_crosshair_dynamic_splitalpha_innermod", 0.6},
        {"cl_crosshair_dynamic_splitalpha_outermod", 0.4},
        {"cl_crosshair_dynamic_maxdist_splitratio", 0.5},
        {"cl_crosshairthickness", 1.2},
        {"cl_crosshairstyle", 2},
        {"cl_crosshairdot", 1},
        {"cl_crosshairgap_useweaponvalue", 1},
        {"cl_crosshairusealpha", 1},
        {"cl_crosshair_t", 1},
        {"cl_crosshairsize", 4.6}}},
      {"CSGO-LibdP-VCVEd-ESayK-rSivi-2UBtG",
       CsLayout::LegacyV1,
       "",
       {{"cl_crosshairgap", 1},
        {"cl_crosshair_outlinethickness", 1},
        {"cl_crosshaircolor_r", 50},
        {"cl_crosshaircolor_g", 250},
        {"cl_crosshaircolor_b", 50},
        {"cl_crosshairalpha", 200},
        {"cl_crosshair_dynamic_splitdist", 7},
        {"cl_crosshair_recoil", 0},
        {"cl_fixedcrosshairgap", 3},
        {"cl_crosshaircolor", 1},
        {"cl_crosshair_drawoutline", 0},
        {"cl_crosshair_dynamic_splitalpha_innermod", 1},
        {"cl_crosshair_dynamic_splitalpha_outermod", 0.5},
        {"cl_crosshair_dynamic_maxdist_splitratio", 0.3},
        {"cl_crosshairthickness", 0.5},
        {"cl_crosshairstyle", 3},
        {"cl_crosshairdot", 0},
        {"cl_crosshairgap_useweaponvalue", 0},
        {"cl_crosshairusealpha", 0},
        {"cl_crosshair_t", 0},
        {"cl_crosshairsize", 5}}},
      {"CSGO-WsnnD-eHaMw-QNDf9-oxuDh-ydOUD",
       CsLayout::LegacyV1,
       "",
       {{"cl_crosshairgap", -2.2},
        {"cl_crosshair_outlinethickness", 1},
        {"cl_crosshaircolor_r", 50},
        {"cl_crosshaircolor_g", 250},
        {"cl_crosshaircolor_b", 50},
        {"cl_crosshairalpha", 200},
        {"cl_crosshair_dynamic_splitdist", 3},
        {"cl_crosshair_recoil", 1},
        {"cl_fixedcrosshairgap", 3},
        {"cl_crosshaircolor", 1},
        {"cl_crosshair_drawoutline", 1},
        {"cl_crosshair_dynamic_splitalpha_innermod", 0},
        {"cl_crosshair_dynamic_splitalpha_outermod", 1},
        {"cl_crosshair_dynamic_maxdist_splitratio", 1},
        {"cl_crosshairthickness", 0.6},
        {"cl_crosshairstyle", 2},
        {"cl_crosshairdot", 0},
        {"cl_crosshairgap_useweaponvalue", 1},
        {"cl_crosshairusealpha", 1},
        {"cl_crosshair_t", 0},
        {"cl_crosshairsize", 10}}},
      {"CSGO-rUuMj-MY8W3-85qXc-xVDi5-L9ksF",
       CsLayout::LegacyV1,
       "",
       {{"cl_crosshairstyle", 5},
        {"cl_crosshairsize", 2.5},
        {"cl_crosshairthickness", 0.5},
        {"cl_crosshairgap", -2.6},
        {"cl_crosshair_drawoutline", 0},
        {"cl_crosshair_outlinethickness", 0},
        {"cl_crosshaircolor", 5},
        {"cl_crosshaircolor_r", 0},
        {"cl_crosshaircolor_g", 255},
        {"cl_crosshaircolor_b", 255},
        {"cl_crosshairusealpha", 1},
        {"cl_crosshairalpha", 255},
        {"cl_crosshairdot", 1},
        {"cl_crosshair_t", 0}}},
      {"CSGO-MnUCC-89iG7-2cVar-wy7Yn-amCpF",
       CsLayout::LegacyV3,
       "",
       {{"cl_crosshairstyle", 6},
        {"cl_crosshair_recoil", 0},
        {"cl_crosshair_drawoutline", 1},
        {"cl_crosshairdot", 1},
        {"cl_crosshair_t", 0},
        {"cl_crosshaircolor_r", 252},
        {"cl_crosshaircolor_g", 15},
        {"cl_crosshaircolor_b", 192},
        {"cl_crosshaircolor_a", 255},
        {"cl_crosshair_gap", 4},
        {"cl_crosshair_length", 8},
        {"cl_crosshair_thickness", 3},
        {"cl_crosshair_dynamic_spread_limit", 255},
        {"cl_crosshair_dynamic_splitdist", 7},
        {"cl_crosshair_dynamic_splitalpha_innermod", 1},
        {"cl_crosshair_dynamic_splitalpha_outermod", 0.45},
        {"cl_crosshair_dynamic_maxdist_splitratio", 0.3},
        {"cl_crosshair_screen_height", 1080}}},
      {"CSGO-G8oAC-RyvWc-Hi3CZ-voSwn-QJbfE",
       CsLayout::LegacyV4,
       "",
       {{"cl_crosshairstyle", 8},
        {"cl_crosshair_recoil", 0},
        {"cl_crosshair_drawoutline", 1},
        {"cl_crosshairdot", 1},
        {"cl_crosshaircolor_r", 124},
        {"cl_crosshaircolor_g", 57},
        {"cl_crosshaircolor_b", 57},
        {"cl_crosshaircolor_a", 255},
        {"cl_crosshair_gap", 25},
        {"cl_crosshair_length", 7},
        {"cl_crosshair_thickness", 20},
        {"cl_crosshair_dynamic_spread_limit", 181},
        {"cl_crosshair_dynamic_splitdist", 3},
        {"cl_crosshair_dynamic_splitalpha_innermod", 1},
        {"cl_crosshair_dynamic_splitalpha_outermod", 0.35},
        {"cl_crosshair_dynamic_maxdist_splitratio", 0},
        {"cl_crosshair_screen_height", 768}}},
      {"CSvbPubOq37zTGqtsPTP5QTrp5CB4xFXiKRLfzJsm49ZRe",
       CsLayout::CurrentV1,
       "ce01000342ff0000ff000000ff01000005b5037201005a00",
       {{"cl_crosshair_screen_height", 768},
        {"cl_crosshairstyle", 2},
        {"cl_crosshair_recoil", 0},
        {"cl_crosshairdot", 1},
        {"cl_crosshair_t", 0},
        {"cl_crosshaircolor_r", 255},
        {"cl_crosshaircolor_g", 0},
        {"cl_crosshaircolor_b", 0},
        {"cl_crosshaircolor_a", 255},
        {"cl_crosshairoutline_r", 0},
        {"cl_crosshairoutline_g", 0},
        {"cl_crosshairoutline_b", 0},
        {"cl_crosshairoutline_a", 255},
        {"cl_crosshair_drawoutline", 0},
        {"cl_crosshair_thickness", 1},
        {"cl_crosshair_gap", 0},
        {"cl_crosshair_length", 5},
        {"cl_crosshair_dynamic_spread_limit", 181},
        {"cl_crosshair_dynamic_splitdist", 3},
        {"cl_crosshair_dynamic_splitalpha_innermod", 1},
        {"cl_crosshair_dynamic_splitalpha_outermod", 0.35},
        {"cl_crosshair_dynamic_maxdist_splitratio", 0},
        {"cl_ironsight_dot_scale", 1},
        {"cl_ironsight_usecrosshaircolor", 0}}},
      {"CSpb9t3x5NtrX5fWaENsr8vusEtwpiURjzqauLkOiYHMqF",
       CsLayout::CurrentV1,
       "",
       {{"cl_crosshair_screen_height", 1080},
        {"cl_crosshairstyle", 7},
        {"cl_crosshair_recoil", 1},
        {"cl_crosshairdot", 0},
        {"cl_crosshair_t", 0},
        {"cl_crosshaircolor_r", 0},
        {"cl_crosshaircolor_g", 255},
        {"cl_crosshaircolor_b", 0},
        {"cl_crosshaircolor_a", 255},
        {"cl_crosshairoutline_r", 0},
        {"cl_crosshairoutline_g", 0},
        {"cl_crosshairoutline_b", 0},
        {"cl_crosshairoutline_a", 255},
        {"cl_crosshair_drawoutline", 1},
        {"cl_crosshair_thickness", 2},
        {"cl_crosshair_gap", 4},
        {"cl_crosshair_length", 8},
        {"cl_crosshair_dynamic_spread_limit", 255},
        {"cl_crosshair_dynamic_splitdist", 3},
        {"cl_crosshair_dynamic_splitalpha_innermod", 0},
        {"cl_crosshair_dynamic_splitalpha_outermod", 1},
        {"cl_crosshair_dynamic_maxdist_splitratio", 1}}},
  };
  return v;
}

TEST(CsCode, VectorsDecodeToTheirFieldsAndEncodeBackToTheSameText) {
  for (const CsVector& v : vectors()) {
    SCOPED_TRACE(v.text);
    auto code = decodeCsCode(v.text);
    ASSERT_TRUE(code.ok()) << code.error();
    EXPECT_EQ(code->layout, v.layout);
    // The bytes are made again from the decoded fields, so this checks the packing as well as the
    // reading.
    EXPECT_TRUE(hex(csCodeBytes(*code)).starts_with(v.bytesHex)) << hex(csCodeBytes(*code));
    // The comparison is exact, so csValue must return the double nearest to the decimal: -1.3 and
    // not a neighbour left by repeated arithmetic.
    for (const auto& [cvar, value] : v.fields)
      EXPECT_EQ(csValue(*code, cvar), value) << cvar;
    // Bits that belong to no field must survive decoding too, or the checksum and the text would
    // come out different.
    EXPECT_EQ(encodeCsCode(*code), v.text);
  }
}

// Dashes may be missing altogether or in part, and blanks or a newline from pasting may surround
// the code. Encoding returns the usual form with all its dashes, whatever the input looked like.
TEST(CsCode, ContainerAcceptsMissingDashesAndSurroundingSpace) {
  for (const char* text :
       {"CSGOCn37RYE7vopLCALaURmZz6zkG", "  CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkG\n",
        "CSGO-Cn37RYE7vo-pLCALaURmZz6zkG"}) {
    auto code = decodeCsCode(text);
    ASSERT_TRUE(code.ok()) << text << ": " << code.error();
    EXPECT_EQ(encodeCsCode(*code), "CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkG");
  }
}

TEST(CsCode, RefusedCodesSayWhy) {
  // The length is right, so only the value can be refused. 44 base-57 symbols carry about 256.6
  // bits, slightly more than the 256 bits of 32 bytes, so the largest texts do not fit.
  const std::string tooLong = "CS" + std::string(44, '9');
  const struct {
    std::string text;
    // Part of the expected message. Places count from 1 after the prefix and leave out the dashes,
    // so the last symbol of a CSGO- code is place 25. A byte that is not plain text is named by
    // its hex value.
    const char* reason;
  } cases[] = {
      {"CSGO-12345-12345-12345-12345-12345", "'1' at place 1 is not a crosshair code symbol"},
      {"CSGO-L9spZ-ihuov-cyhtE-kxbqa-FkBAA", "match share code"},
      {tooLong, "number is too large"},
      {"CSGO-G8oAC-RyvWc-Hi3CZ-voSwn-QJbfF", "checksum"},
      {"CSGO-Cn37R-YE7vo-pLCAL-aURmZ", "25 symbols after CSGO-, this one has 20"},
      {"CSvbPubOq37zTGqtsPTP5QTrp5CB4xFXiKRLfzJsm49ZR", "44 symbols after CS, this one has 43"},
      {"0;P;c;1", "must start with CSGO- or CS"},
      {"", "must start with CSGO- or CS"},
      {"CSGO-" + std::string(5000, 'A'), "too long"},
      {"CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkl", "'l' at place 25"},
      {"CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zk\xc3", "the byte 0xc3 at place 25"},
  };
  for (const auto& c : cases) {
    auto code = decodeCsCode(c.text);
    // Reading the error is only meaningful for a refused code, so an accepted one has to end the
    // test here.
    ASSERT_FALSE(code.ok()) << c.text;
    EXPECT_NE(code.error().find(c.reason), std::string::npos) << c.text << ": " << code.error();
  }
}

// Bytes with a valid checksum for each version byte: versions the layouts do not know are
// refused, every legacy version from 4 on reads as v4.
std::string withVersion(CsLayout container, uint8_t version) {
  CsCode code = makeCsCode(container);
  // The second byte holds the version in both containers. It is changed before encoding, so
  // encodeCsCode computes a checksum that fits and the decoder gets as far as looking at the
  // version.
  code.spare[1] = version;
  return encodeCsCode(code);
}

TEST(CsCode, VersionByteChoosesTheLayout) {
  const struct {
    CsLayout container;
    uint8_t version;
    bool ok;
    // Refused rows leave this empty, and the loop moves on before comparing it.
    CsLayout layout;
  } cases[] = {
      {CsLayout::LegacyV1, 0, false, {}},
      {CsLayout::LegacyV1, 1, true, CsLayout::LegacyV1},
      {CsLayout::LegacyV1, 2, false, {}},
      {CsLayout::LegacyV1, 3, true, CsLayout::LegacyV3},
      {CsLayout::LegacyV1, 4, true, CsLayout::LegacyV4},
      {CsLayout::LegacyV1, 200, true, CsLayout::LegacyV4},
      {CsLayout::CurrentV1, 2, false, {}},
      {CsLayout::CurrentV1, 0, false, {}},
  };
  for (const auto& c : cases) {
    // The container decides the prefix, and with it which versions are known: 2 and 0 are refused
    // in both, while 3 and 4 are tried only with a CSGO- code.
    const std::string text = withVersion(c.container, c.version);
    auto code = decodeCsCode(text);
    // The braces turn the byte into an int, as a uint8_t would be printed as a character.
    ASSERT_EQ(code.ok(), c.ok) << text << " " << int{c.version} << ": " << code.error();
    if (!c.ok) {
      // The CurrentV1 rows also have a screen height of 0, so this message shows that the version
      // is checked before the values.
      EXPECT_EQ(code.error(), "unknown crosshair code version " + std::to_string(c.version));
      continue;
    }
    EXPECT_EQ(code->layout, c.layout);
    // Version 200 reads with the v4 layout but must not be written back as 4, which would change
    // the checksum and the text.
    EXPECT_EQ(encodeCsCode(*code), text) << "the version byte is kept";
  }
}

TEST(CsCode, CurrentCodeWithoutScreenHeightIsABadValue) {
  // A fresh code has not been given a height yet. Encoding accepts that and decoding refuses it,
  // because pixel sizes are scaled from this height and 0 gives no ratio.
  CsCode code = makeCsCode(CsLayout::CurrentV1);
  auto decoded = decodeCsCode(encodeCsCode(code));
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error(), "bad value: the code's screen height is 0");
}

TEST(CsCode, CapsApplyToValuesWhileStoredBitsStayForReEncoding) {
  CsCode code = makeCsCode(CsLayout::CurrentV1);
  // Writes the stored integer directly. setCsValue would limit the number first, and the test
  // needs values beyond the caps. The name must exist in the layout, since its index is used
  // unchecked.
  const auto set = [&](const char* cvar, int64_t raw) {
    code.raw[static_cast<size_t>(csFieldIndex(code.layout, cvar))] = raw;
  };
  set("cl_crosshair_screen_height", 100);
  set("cl_crosshairstyle", 31);
  set("cl_crosshair_thickness", 63);
  set("cl_crosshair_drawoutline", 3);
  set("cl_crosshair_gap", -32768);
  set("cl_crosshair_dynamic_splitalpha_outermod", 127);
  set("cl_ironsight_dot_scale", 255);
  code.spare[31] = 0x80;  // an unused bit
  const std::string text = encodeCsCode(code);
  auto decoded = decodeCsCode(text);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  // Equality covers the raw integers and the spare bits, so the caps must not be applied while
  // decoding, only when a value is read through csValue.
  EXPECT_EQ(*decoded, code);
  EXPECT_EQ(encodeCsCode(*decoded), text);
  // A height of 100 is raised to the minimum, unlike 0, which is refused. csCross uses the same
  // lower limit of 240 for the height it renders at.
  EXPECT_EQ(csValue(*decoded, "cl_crosshair_screen_height"), 240);
  EXPECT_EQ(csValue(*decoded, "cl_crosshairstyle"), 9);
  // The same cap of 32 is behind the exporter's note about lines that are too thick.
  EXPECT_EQ(csValue(*decoded, "cl_crosshair_thickness"), 32);
  EXPECT_EQ(csValue(*decoded, "cl_crosshair_drawoutline"), 2);
  EXPECT_EQ(csValue(*decoded, "cl_crosshair_gap"), -3840);
  EXPECT_EQ(csValue(*decoded, "cl_crosshair_dynamic_splitalpha_outermod"), 1);
  EXPECT_EQ(csValue(*decoded, "cl_ironsight_dot_scale"), 2);
  // This cvar belongs to legacy v1 only. A field the layout does not have reads as NaN, so it
  // cannot be mistaken for a stored 0; NaN is not equal to itself, hence isnan.
  EXPECT_TRUE(std::isnan(csValue(*decoded, "cl_crosshairsize")));
}

TEST(CsCode, SetValueStoresTheNearestStep) {
  CsCode code = makeCsCode(CsLayout::LegacyV1);
  // The gap is kept in tenths, so -1.34 goes to the nearest step, -1.3.
  setCsValue(code, "cl_crosshairgap", -1.34);
  EXPECT_EQ(csValue(code, "cl_crosshairgap"), -1.3);
  // The lowest step is -128 tenths, the end of a signed byte, so a value below it stops there and
  // does not wrap round to a positive gap.
  setCsValue(code, "cl_crosshairgap", -99);
  EXPECT_EQ(csValue(code, "cl_crosshairgap"), -12.8);
  // 255 tenths is the largest size. The limit has to be applied while the number is still a
  // double, as converting 1e300 to an integer is undefined behaviour.
  setCsValue(code, "cl_crosshairsize", 1e300);
  EXPECT_EQ(csValue(code, "cl_crosshairsize"), 25.5);
  // Half pixels are real steps for this field, so the value must not be rounded to 1 or 2.
  setCsValue(code, "cl_crosshair_outlinethickness", 1.5);
  EXPECT_EQ(csValue(code, "cl_crosshair_outlinethickness"), 1.5);
  CsCode v3 = makeCsCode(CsLayout::LegacyV3);
  // The steps of this field are coarser than a hundredth, so 0.46 comes back as 0.45.
  setCsValue(v3, "cl_crosshair_dynamic_splitalpha_outermod", 0.46);
  EXPECT_EQ(csValue(v3, "cl_crosshair_dynamic_splitalpha_outermod"), 0.45);
  // The range of this field starts at 0.3 in legacy v3, so 0 cannot be stored and the lowest step
  // is taken.
  setCsValue(v3, "cl_crosshair_dynamic_splitalpha_outermod", 0);
  EXPECT_EQ(csValue(v3, "cl_crosshair_dynamic_splitalpha_outermod"), 0.3);
}

// The sizes are those of a CSGO- code: 18 bytes are 144 bits, 24 base-57 symbols hold just under
// 140, so 25 are needed. The cast makes the pattern wrap at 256, which spreads low and high bytes
// over the array.
TEST(Base57, RoundTripsEveryByteArrayItCanHold) {
  std::vector<uint8_t> bytes(18);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  const std::string digits = encodeBase57(bytes, 25);
  // The byte count has to be given, because zero bytes at the high end of the number leave no
  // trace in its value.
  auto back = decodeBase57(digits, 18);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, bytes);
  // Zero still fills the full width with 'A', the symbol for digit 0. Shorter text would fail the
  // decoder's length check.
  EXPECT_EQ(encodeBase57(std::vector<uint8_t>(32, 0), 44), std::string(44, 'A'));
}

}  // namespace
}  // namespace pinmark::codes
