// Game codes to Pinmark crosshairs and back: the vectors' crosshairs at 1080 lines with what
// they cannot show, exports with what they leave out, and crosshairs that survive a trip
// through every code form pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "codes/code_conversion.h"
#include "render/crosshair_renderer.h"

namespace pinmark::codes {
namespace {

using Notes = std::vector<std::string>;

// The tests compare notes word for word, so a change of wording in the importer has to be repeated
// here.
const std::string kTStyle = "T-style: the top arm is shown too.";
// Expected for the vectors whose cl_crosshairstyle is 2, 3, 5 or 7; those with style 6 and 8 must
// come without it.
const std::string kDynamic =
    "The dynamic style is shown at rest: the lines do not move when moving or shooting.";
const std::string kRecoil = "Following recoil is not shown: the crosshair stays in the centre.";
// The opacity is part of the sentence: 200 is the cl_crosshairalpha of the one vector here that
// has cl_crosshairusealpha 0.
const std::string kAdditive =
    "Additive blending (alpha off in the game) is shown as normal blending at opacity 200/255.";
// Among the Valorant vectors f;0 removes this note, while 0f;0 and 1b;0 without it do not.
const std::string kFade = "Fading with firing error is not shown.";
const std::string kMoves = "Movement and firing error are not shown: the lines stay still.";

// The fields an import sets, in one line for readable failures.
struct Lines {
  std::string colour;
  double opacity;
  bool inner;
  int64_t thickness, offset, horiz, vert;
  bool outer;
  bool dot;
  int64_t dotSize;
  bool outline;
  int64_t outlineThickness;
  double outlineOpacity;
  // Doubles are compared exactly too, so an alpha of 137 must import as the very same double as
  // 137 / 255.0.
  bool operator==(const Lines&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Lines;
// without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& os, const Lines& l) {
  return os << l.colour << " op " << l.opacity << " inner " << l.inner << " t" << l.thickness
            << " o" << l.offset << " " << l.horiz << "x" << l.vert << " outer " << l.outer
            << " dot " << l.dot << "/" << l.dotSize << " outline " << l.outline << "/"
            << l.outlineThickness << "@" << l.outlineOpacity;
}

// The values are matched to Lines by position. Thickness, offset and lengths share one type, so
// swapping two of them would still compile and only show up as wrong expectations.
Lines linesOf(const CrosshairConfig& c) {
  return {c.color,         c.opacity,          c.innerShow,       c.innerThickness,
          c.innerOffset,   c.innerHorizLength, c.innerVertLength, c.outerShow,
          c.centerDot,     c.dotSize,          c.outline,         c.outlineThickness,
          c.outlineOpacity};
}

TEST(CodeImport, VectorsAt1080) {
  const struct {
    const char* code;
    // For the CS vectors the offset is the pixel gap plus half the thickness, rounded down.
    // CSGO-G8oAC was made at 768 lines, so at 1080 its gap 25 becomes 35 and its thickness 20
    // becomes 28, giving 35 + 14 = 49. The dot takes the line thickness.
    Lines lines;
    // Order counts, since whole vectors are compared. In the Valorant code with 0l;3 and 0v;2 both
    // lengths are expected to be 3 without a note: the vertical length counts only when 0g;1
    // unlinks it.
    Notes notes;
  } cases[] = {
      {"CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkG",
       {"#af51d5", 137 / 255.0, true, 3, 3, 10, 10, false, true, 3, true, 2, 1},
       {kTStyle, kDynamic}},
      {"CSGO-LibdP-VCVEd-ESayK-rSivi-2UBtG",
       {"#32fa32", 200 / 255.0, true, 1, 5, 11, 11, false, false, 1, false, 1, 1},
       {kAdditive, kDynamic}},
      {"CSGO-WsnnD-eHaMw-QNDf9-oxuDh-ydOUD",
       {"#32fa32", 200 / 255.0, true, 1, 1, 22, 22, false, false, 1, true, 1, 1},
       {kDynamic, kRecoil}},
      {"CSGO-rUuMj-MY8W3-85qXc-xVDi5-L9ksF",
       {"#00ffff", 1, true, 1, 1, 6, 6, false, true, 1, false, 1, 1},
       {kDynamic}},
      {"CSGO-MnUCC-89iG7-2cVar-wy7Yn-amCpF",
       {"#fc0fc0", 1, false, 3, 5, 8, 8, false, true, 3, true, 1, 1},
       {}},
      {"CSGO-G8oAC-RyvWc-Hi3CZ-voSwn-QJbfE",
       {"#7c3939", 1, true, 28, 49, 10, 10, false, true, 28, true, 1, 1},
       {"The square style is shown as a cross."}},
      {"CSvbPubOq37zTGqtsPTP5QTrp5CB4xFXiKRLfzJsm49ZRe",
       {"#ff0000", 1, true, 1, 0, 7, 7, false, true, 1, false, 1, 1},
       {kDynamic}},
      {"CSpb9t3x5NtrX5fWaENsr8vusEtwpiURjzqauLkOiYHMqF",
       {"#00ff00", 1, true, 2, 5, 8, 8, false, false, 2, true, 1, 1},
       {"The quad style is shown as a cross.", kDynamic, kRecoil}},
      {"0;P;c;1;o;1;d;1;0l;4;0o;2;0a;1;0f;0;1b;0",
       {"#00ff00", 1, true, 2, 2, 4, 4, false, true, 2, true, 1, 1},
       {kFade}},
      {"0;s;1;P;c;8;u;50C878FF;h;0;b;1;f;0;0l;3;0v;2;0o;0;0a;1;0f;0;1t;0;1l;0;1o;0;1a;1;1m;0;1f;0",
       {"#50c878", 1, true, 2, 0, 3, 3, false, false, 2, false, 1, 0.5},
       {}},
      {"0", {"#ffffff", 1, true, 2, 3, 6, 6, true, false, 2, true, 1, 0.5}, {kMoves, kFade}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto imported = importGameCode(c.code, kDefaultRenderHeight);
    // ASSERT leaves the whole test, so a refused code also skips the cases after it; going on
    // would read a config that does not exist.
    ASSERT_TRUE(imported.ok()) << imported.error();
    EXPECT_EQ(linesOf(imported->config), c.lines);
    EXPECT_EQ(imported->approximations, c.notes);
    // Without this flag the export test expects the config to count as an image crosshair, so an
    // import has to set it for its line settings to matter.
    EXPECT_TRUE(imported->config.customLines);
  }
}

TEST(CodeImport, ValorantOuterLinesAndSectionsOfTheirOwn) {
  // A bare "0" names no setting, so these are the values the importer fills in for a code that
  // leaves everything out.
  auto imported = importGameCode("0", kDefaultRenderHeight);
  ASSERT_TRUE(imported.ok());
  const CrosshairConfig& c = imported->config;
  EXPECT_EQ(c.outerThickness, 2);
  EXPECT_EQ(c.outerOffset, 10);
  EXPECT_EQ(c.outerHorizLength, 2);
  EXPECT_DOUBLE_EQ(c.outerOpacity, 0.35);
  EXPECT_DOUBLE_EQ(c.innerOpacity, 0.8);

  // The f;0, 0f;0 and 1b;0 pairs keep the movement and fading notes out of the list, so that only
  // the dot opacity, the fraction and the extra sections are left to report.
  auto own = importGameCode("0;p;0;P;d;1;a;0.5;0f;0;1b;0;f;0;0l;2.5;S;d;0", kDefaultRenderHeight);
  ASSERT_TRUE(own.ok()) << own.error();
  // The order is the importer's, not the text's: p;0 stands first in the code, yet the ADS note
  // comes third, after the notes on single values.
  EXPECT_EQ(own->approximations,
            (Notes{"The centre dot is shown at the crosshair's opacity, not its own.",
                   "Sizes that are not whole pixels are rounded.",
                   "The ADS crosshair is not used: the primary one is shown.",
                   "The sniper scope settings are not used."}));
  // The 0l;2.5 of the code is a tie, and it is expected to round up.
  EXPECT_EQ(own->config.innerHorizLength, 3);

  auto unlinked = importGameCode("0;P;0g;1;0l;4;0v;7", kDefaultRenderHeight);
  ASSERT_TRUE(unlinked.ok());
  EXPECT_FALSE(unlinked->config.innerLengthLinked);
  EXPECT_EQ(unlinked->config.innerHorizLength, 4);
  EXPECT_EQ(unlinked->config.innerVertLength, 7);
}

TEST(CodeImport, CsGeometryFollowsTheRenderHeight) {
  // Legacy sizes scale with the screen (units of 1/480), the gap does not; pixel cvars scale
  // from the height they were made at.
  auto legacy = decodeCsCode("CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkG");
  ASSERT_TRUE(legacy.ok());
  const struct {
    int64_t height, length, thickness, gap;
  } legacyCases[] = {{480, 5, 1, 2}, {1080, 10, 3, 2}, {1440, 14, 4, 2}, {2160, 21, 5, 2}};
  // With cl_crosshairsize 4.6 and thickness 1.2, 1080 lines give 4.6 * 1080 / 480 = 10.35, so 10,
  // and 2.7, so 3. At 2160 they give 20.7, so 21, and 5.4, so 5. The sizes go to the nearest
  // pixel.
  for (const auto& c : legacyCases) {
    const CsCrossPixels px = csCross(*legacy, c.height);
    EXPECT_EQ(px.length, c.length) << c.height;
    EXPECT_EQ(px.thickness, c.thickness) << c.height;
    EXPECT_EQ(px.gap, c.gap) << c.height;
  }
  auto v4 = decodeCsCode("CSGO-G8oAC-RyvWc-Hi3CZ-voSwn-QJbfE");  // made at 768 lines
  ASSERT_TRUE(v4.ok());
  // At the height the code was made at the ratio is 1, so the stored length, thickness and gap
  // come back unchanged.
  const CsCrossPixels at768 = csCross(*v4, 768);
  EXPECT_EQ(at768.length, 7);
  EXPECT_EQ(at768.thickness, 20);
  EXPECT_EQ(at768.gap, 25);
  // Heights out of range are clamped rather than dividing by zero or overflowing.
  EXPECT_EQ(csCross(*v4, 0).length, csCross(*v4, 240).length);
  EXPECT_EQ(csCross(*v4, int64_t{1} << 62).length, csCross(*v4, 65535).length);
}

TEST(CodeImport, ArmsCrossingTheCentreBecomeOneLine) {
  CsCode code = makeCsCode(CsLayout::CurrentV1);
  // A fresh code has screen height 0. Setting it to the render height used below keeps the pixel
  // values unscaled, so the arithmetic can be followed directly.
  setCsValue(code, "cl_crosshair_screen_height", 1080);
  setCsValue(code, "cl_crosshairstyle", 4);
  setCsValue(code, "cl_crosshair_thickness", 2);
  setCsValue(code, "cl_crosshair_length", 10);
  // The negative gap pulls each arm past the centre: -5 plus half the thickness of 2 starts it at
  // -4, and 10 pixels later it ends at +6.
  setCsValue(code, "cl_crosshair_gap", -5);
  setCsValue(code, "cl_crosshaircolor_a", 255);
  const CrosshairConfig c = importCsCode(code, 1080).config;
  EXPECT_EQ(c.innerOffset, 0);
  EXPECT_EQ(c.innerHorizLength, 6);  // arms from -4 to +6 and -6 to +4 around the centre
  // Now an arm ends at +4 on one side and its opposite at -4 on the other. The expected length is
  // that reach from the centre, not the stored 3.
  setCsValue(code, "cl_crosshair_length", 3);
  EXPECT_EQ(importCsCode(code, 1080).config.innerHorizLength, 4);
}

TEST(CodeImport, RefusedTextSaysWhy) {
  // One text per way to fail: no known prefix, nothing at all, symbols outside the CS alphabet,
  // and a Valorant colour number out of range.
  for (const char* text : {"hello", "", "CSGO-12345-12345-12345-12345-12345", "0;P;c;99"}) {
    auto imported = importGameCode(text, kDefaultRenderHeight);
    EXPECT_FALSE(imported.ok()) << text;
    EXPECT_FALSE(imported.error().empty());
  }
}

// Renders a crosshair the way the overlay does, at scale 1.
RgbaImage render(const CrosshairConfig& cfg) {
  // Built on the first call and shared by the later ones, so the assets are not loaded again for
  // each image.
  static CrosshairRenderer renderer(PINMARK_ASSETS_DIR);
  // Both images of a comparison must hold the whole crosshair, or a difference past the edge would
  // go unseen. The longest arms built here end 22 pixels from the centre, well inside the 80
  // available.
  RgbaImage img(160, 160);
  renderer.drawCrosshair(img.view(), cfg, 80, 80, 1);
  return img;
}

// Builds crosshairs that the CS formats can hold: equal arm lengths and a dot as thick as the
// lines. Other values would make the exporter report a loss, and the round trip expects none.
CrosshairConfig lineCrosshair(const char* colour, double opacity, int64_t thickness, int64_t offset,
                              int64_t length, bool dot, bool outline, int64_t outlineThickness) {
  CrosshairConfig c = defaultConfig();
  c.color = colour;
  c.opacity = opacity;
  c.innerThickness = thickness;
  c.innerOffset = offset;
  c.innerHorizLength = c.innerVertLength = length;
  c.centerDot = dot;
  c.dotSize = thickness;
  c.outline = outline;
  c.outlineThickness = outlineThickness;
  return c;
}

TEST(CodeRoundTrip, CrosshairsEveryFormHoldsComeBackPixelForPixel) {
  CrosshairConfig faint = lineCrosshair("#00ffff", 1, 2, 5, 7, true, true, 1);
  // This dims the lines but not the dot, which the CS formats cannot express, so the crosshair is
  // paired with valorant alone.
  faint.innerOpacity = 0.6;
  const std::vector<const char*> all = {"cs", "cs-legacy", "valorant"}, cs = {"cs", "cs-legacy"};
  // Valorant has no opacity for the whole crosshair: its dot has its own.
  const struct {
    CrosshairConfig crosshair;
    std::vector<const char*> formats;
  } cases[] = {
      {defaultConfig(), all},
      {lineCrosshair("#00ff00", 1, 1, 3, 6, false, false, 1), all},
      {lineCrosshair("#123456", 1, 4, 2, 20, true, false, 1), all},
      {lineCrosshair("#ff00ff", 137 / 255.0, 3, 4, 12, true, true, 1), cs},
      {lineCrosshair("#ffffff", 0.5, 2, 0, 9, false, true, 1), cs},
      {faint, {"valorant"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    for (const char* format : cases[i].formats) {
      SCOPED_TRACE(std::string(format) + " crosshair " + std::to_string(i));
      auto code = exportGameCode(cases[i].crosshair, format, kDefaultRenderHeight);
      ASSERT_TRUE(code.ok()) << code.error();
      // The exporter must claim no loss here, and the pixel comparison below then checks that the
      // claim is true.
      EXPECT_EQ(code->lost, Notes{}) << code->text;
      auto back = importGameCode(code->text, kDefaultRenderHeight);
      ASSERT_TRUE(back.ok()) << code->text << ": " << back.error();
      // Pixels are compared instead of configs because an opacity of 0.5 is 127.5 steps of 1/255
      // and may come back as a slightly different double. EXPECT_TRUE keeps a failure from
      // printing both images.
      EXPECT_TRUE(render(back->config).bytes() == render(cases[i].crosshair).bytes()) << code->text;
    }
  }
}

TEST(CodeRoundTrip, ValorantKeepsOuterLinesAndUnlinkedLengths) {
  CrosshairConfig c = lineCrosshair("#ff0000", 1, 2, 3, 5, true, true, 2);
  // Needed for the vertical length of 8 to count: a linked Valorant code imports the horizontal
  // length for both directions.
  c.innerLengthLinked = false;
  c.innerVertLength = 8;
  c.outerShow = true;
  c.outerThickness = 3;
  c.outerOffset = 12;
  c.outerHorizLength = 4;
  c.outerVertLength = 4;
  c.outerOpacity = 0.5;
  c.outlineOpacity = 0.75;
  auto code = exportGameCode(c, "valorant", kDefaultRenderHeight);
  ASSERT_TRUE(code.ok());
  EXPECT_EQ(code->lost, Notes{});
  auto back = importGameCode(code->text, kDefaultRenderHeight);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_TRUE(render(back->config).bytes() == render(c).bytes()) << code->text;
}

TEST(CodeExport, SaysWhatIsLeftOut) {
  CrosshairConfig c = defaultConfig();
  c.customLines = false;
  c.enableHue = true;
  c.hue = 40;
  c.rotation = 45;
  c.offsetX = 3;
  c.outerShow = true;
  c.innerVertLength = 14;
  c.centerDot = true;
  c.dotSize = 5;
  // These come first for every format, and the notes for one game follow them, so the exporter's
  // order of checks is part of the expectation.
  const Notes common = {"The image crosshair cannot be exported: the code holds the line settings.",
                        "The hue shift is left out.", "The rotation is left out.",
                        "The offset from the screen centre is left out."};
  Notes cs = common;
  cs.insert(cs.end(), {"CS arms are all one length: the vertical length is left out.",
                       "CS has no outer lines: they are left out.",
                       "CS draws the dot as thick as the lines: the dot size is left out."});
  Notes commands = cs;
  Notes valorant = common;
  // The vertical length, outer lines and dot size set above are no loss for valorant, which is why
  // it expects the common notes only.
  for (const auto& [format, expected] :
       {std::pair{"cs", cs}, std::pair{"cs-commands", commands}, std::pair{"cs-legacy", cs},
        std::pair{"valorant", valorant}}) {
    auto code = exportGameCode(c, format, kDefaultRenderHeight);
    ASSERT_TRUE(code.ok()) << format;
    EXPECT_EQ(code->lost, expected) << format;
  }
  // Starting again from the defaults drops the losses above, so the second export reports just the
  // three limits on thickness and outline.
  c = defaultConfig();
  c.innerThickness = 40;
  c.outlineThickness = 2;
  c.outlineOpacity = 0.5;
  auto cs2 = exportGameCode(c, "cs", kDefaultRenderHeight);
  ASSERT_TRUE(cs2.ok());
  EXPECT_EQ(cs2->lost,
            (Notes{"CS outlines are as opaque as the crosshair: the outline opacity is left out.",
                   "CS lines are at most 32 pixels thick: 32 is used.",
                   "CS outlines are 1 pixel thick: the outline thickness is left out."}));
  // An unknown format name is refused and does not fall back to one of the CS formats.
  EXPECT_FALSE(exportGameCode(c, "csgo", kDefaultRenderHeight).ok());
}

TEST(CodeExport, ConsoleCommandsSetEveryCvarOfTheCode) {
  auto commands = exportGameCode(defaultConfig(), "cs-commands", kDefaultRenderHeight);
  ASSERT_TRUE(commands.ok());
  EXPECT_NE(commands->text.find("cl_crosshair_screen_height 1080\n"), std::string::npos);
  // The newline in the search text pins the whole value: without it a gap of 30 would match as
  // well.
  EXPECT_NE(commands->text.find("cl_crosshair_gap 3\n"), std::string::npos) << commands->text;
  EXPECT_NE(commands->text.find("cl_crosshair_length 10\n"), std::string::npos);
  EXPECT_NE(commands->text.find("cl_crosshaircolor_b 255\n"), std::string::npos);
  // The command carries the value as the game's console takes it, not the raw integer stored in
  // the code.
  EXPECT_NE(commands->text.find("cl_crosshair_dynamic_splitalpha_outermod 0.35\n"),
            std::string::npos);
  // One line per field of the layout, the last one ended too. The cast avoids comparing the signed
  // result of std::count with an unsigned size.
  EXPECT_EQ(std::count(commands->text.begin(), commands->text.end(), '\n'),
            static_cast<long>(csFields(CsLayout::CurrentV1).size()));
}

}  // namespace
}  // namespace pinmark::codes
