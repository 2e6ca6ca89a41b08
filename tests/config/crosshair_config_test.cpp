// Defaults, built-in presets and the colour parser.
#include "config/crosshair_config.h"

#include <gtest/gtest.h>

namespace pinmark {
namespace {

// A short form doubles each digit, so a becomes aa, 170. The opacity is clamped to 0..1, scaled by
// 255 and cut down: 0.35 gives 89.25 and so 89, 0.5 gives 127. Text that isn't a colour yields the
// default colour but still takes the requested opacity, as the last row shows.
TEST(ParseHexColor, AcceptsShortAndLooseFormsElseDefault) {
  const struct {
    const char* text;
    double alpha;
    Color want;
  } cases[] = {
      {"#abc", 1, {170, 187, 204, 255}},
      {"ABC", 1, {170, 187, 204, 255}},
      {" \t#00B4FF\n", 1, {0, 180, 255, 255}},
      {"\xc2\xa0#ff0000\xe3\x80\x80", 1, {255, 0, 0, 255}},  // U+00A0 and U+3000 around it
      {"##00ff00", 1, {0, 180, 255, 255}},                   // one # removed, seven left
      {"#12345", 1, {0, 180, 255, 255}},
      {"#12345g", 1, {0, 180, 255, 255}},
      {"0x1234", 1, {0, 180, 255, 255}},
      {"+12345", 1, {0, 180, 255, 255}},
      {"", 1, {0, 180, 255, 255}},
      {"#ff0000", 0.35, {255, 0, 0, 89}},
      {"#ff0000", 0.5, {255, 0, 0, 127}},
      {"#ff0000", 0, {255, 0, 0, 0}},
      {"#ff0000", -1, {255, 0, 0, 0}},
      {"#ff0000", 2, {255, 0, 0, 255}},
      {"nonsense", 0.5, {0, 180, 255, 127}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseHexColor(c.text, c.alpha), c.want) << '"' << c.text << "\" " << c.alpha;
  }
}

TEST(DefaultPresets, FiveFreshRecordsInMenuOrder) {
  PresetMap a = defaultPresets();
  PresetMap b = defaultPresets();
  // Equal sizes together with every ordered name being found mean that the map holds no preset
  // missing from the menu order.
  ASSERT_EQ(a.size(), DefaultPresetOrder.size());
  for (auto name : DefaultPresetOrder)
    EXPECT_TRUE(a.count(std::string(name))) << name;
  // Changing one map must leave the other alone, so callers may edit what they get.
  a["Default Cyan"].size = 99;
  EXPECT_EQ(b["Default Cyan"], defaultConfig());

  for (const auto& [name, cfg] : b) {
    EXPECT_DOUBLE_EQ(cfg.outerOpacity, name == "Tactical Dual" ? 0.5 : 0.35) << name;
  }
  const CrosshairConfig& dot = b["Precision Dot (Red)"];
  EXPECT_FALSE(dot.innerShow);
  EXPECT_TRUE(dot.centerDot);
  EXPECT_EQ(dot.dotSize, 4);
  EXPECT_EQ(dot.color, "#ff0000");
}

}  // namespace
}  // namespace pinmark
