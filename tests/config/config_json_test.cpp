// The settings object's JSON form: compact and indented writing, strict and lenient reading.
#include "config/config_json.h"

#include <gtest/gtest.h>

#include <limits>

namespace pinmark {
namespace {

// Returns a value, so it can't use an ASSERT macro; a text that doesn't parse is recorded as a
// failure and the test goes on with an empty value.
JsonValue parse(std::string_view text) {
  Result<JsonValue> v = parseJson(text);
  EXPECT_TRUE(v.ok()) << text << ": " << v.error();
  return v.ok() ? std::move(v.value()) : JsonValue{};
}

TEST(ConfigJson, CompactFormHasEveryMemberInFieldOrder) {
  // The leading x must survive, which shows that the writer appends to the string instead of
  // replacing it. Level -1 selects the compact form.
  std::string out = "x";
  ASSERT_TRUE(appendCrosshairConfigJson(out, defaultConfig(), -1).ok());
  EXPECT_EQ(out,
            "x{\"size\":40,\"customLines\":true,\"thickness\":2,\"innerShow\":true,"
            "\"innerOpacity\":1,\"innerThickness\":2,\"innerOffset\":4,\"innerHorizLength\":10,"
            "\"innerVertLength\":10,\"innerLengthLinked\":true,\"outerShow\":false,"
            "\"outerOpacity\":0.35,\"outerThickness\":2,\"outerOffset\":10,"
            "\"outerHorizLength\":2,\"outerVertLength\":2,\"outerLengthLinked\":true,"
            "\"centerDot\":false,\"dotSize\":2,\"outline\":true,\"outlineThickness\":1,"
            "\"outlineOpacity\":1,\"enableHue\":false,\"hue\":0,\"color\":\"#00b4ff\","
            "\"opacity\":1,\"rotation\":0,\"crosshair\":\"Simple.png\",\"offsetX\":0,"
            "\"offsetY\":0}");

  // Indented at level 0 the same members sit one per line; every form reads back equal.
  CrosshairConfig c{};
  // Values that are easy to lose on the way: characters the writer may escape, a small real with a
  // negative exponent, and the lowest int64, whose magnitude doesn't fit in a positive int64.
  c.color = "<&>";
  c.rotation = -2.5e-9;
  c.offsetY = std::numeric_limits<int64_t>::min();
  // Compact, indented at the top level, and indented as if nested three levels deep.
  for (int level : {-1, 0, 3}) {
    std::string text;
    ASSERT_TRUE(appendCrosshairConfigJson(text, c, level).ok());
    if (level == 0) {
      EXPECT_EQ(text.substr(0, 14), "{\n  \"size\": 0,");
      EXPECT_EQ(text.substr(text.size() - 36), "\n  \"offsetY\": -9223372036854775808\n}");
    }
    // Starts from the defaults rather than from zeros, so a member the writer left out is noticed:
    // size would stay 40 instead of coming back as 0.
    CrosshairConfig back = defaultConfig();
    ASSERT_TRUE(decodeCrosshairConfig(parse(text), back, ConfigDecodeMode::Strict).ok());
    EXPECT_EQ(back, c) << text;
  }
}

// JSON has no notation for these three values, so writing has to fail with an error instead of
// producing text that no reader accepts.
TEST(ConfigJson, NonFiniteRealsCannotBeWritten) {
  const struct {
    double v;
    const char* error;
  } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), "json: unsupported value: NaN"},
      {std::numeric_limits<double>::infinity(), "json: unsupported value: +Inf"},
      {-std::numeric_limits<double>::infinity(), "json: unsupported value: -Inf"},
  };
  for (const auto& c : cases) {
    CrosshairConfig cfg = defaultConfig();
    cfg.outlineOpacity = c.v;
    std::string out;
    EXPECT_EQ(appendCrosshairConfigJson(out, cfg, -1).error(), c.error);
  }
}

// The same documents read strictly and leniently: strict stops at the first wrong type,
// lenient keeps that field and goes on with the others.
TEST(ConfigJson, StrictAndLenientDecoding) {
  // Member names match in any case, and unknown ones are skipped in both modes. A value of the
  // wrong kind leaves its field as it was: in the fifth row size stays 40 and dotSize stays 2,
  // while hue and outline after them are still read. A number outside the field's range counts as
  // wrong too, such as a thickness one below the lowest int64 or a rotation of 1e999.
  const struct {
    const char* text;
    const char* strictError;  // empty: strict succeeds with the lenient result
    CrosshairConfig lenient;  // expected from defaultConfig() read leniently
  } cases[] = {
      {"null", "", defaultConfig()},
      {"{}", "", defaultConfig()},
      {R"({"size": 3})", "",
       [] {
         auto c = defaultConfig();
         c.size = 3;
         return c;
       }()},
      {R"({"SIZE": 3, "size": 4, "Size": 5, "bogus": {"deep": [1]}})", "",
       [] {
         auto c = defaultConfig();
         c.size = 5;  // document order: the last one wins
         return c;
       }()},
      {R"({"size": "3", "hue": 7, "opacity": true, "dotSize": 2.5, "color": 1, "outline": false})",
       "json: cannot unmarshal string into field size of type int64",
       [] {
         auto c = defaultConfig();
         c.hue = 7;
         c.outline = false;
         return c;
       }()},
      {R"({"thickness": -9223372036854775809, "rotation": 1e999, "offsetX": -3})",
       "json: cannot unmarshal number -9223372036854775809 into field thickness of type int64",
       [] {
         auto c = defaultConfig();
         c.offsetX = -3;
         return c;
       }()},
      {"[1, 2]", "json: cannot unmarshal array into value of type CrosshairConfig",
       defaultConfig()},
      {"7", "json: cannot unmarshal number into value of type CrosshairConfig", defaultConfig()},
  };
  for (const auto& c : cases) {
    const JsonValue v = parse(c.text);
    CrosshairConfig lenient = defaultConfig();
    // Lenient reading succeeds for every row, even when the document is an array or a bare number
    // and nothing can be taken from it.
    EXPECT_TRUE(decodeCrosshairConfig(v, lenient, ConfigDecodeMode::Lenient).ok());
    EXPECT_EQ(lenient, c.lenient) << c.text;

    CrosshairConfig strict = defaultConfig();
    Status st = decodeCrosshairConfig(v, strict, ConfigDecodeMode::Strict);
    // Strict reading reports just the first problem in document order, so the row with four wrong
    // members names size alone. A successful status has an empty error text, which is what the
    // empty strings in the table match.
    EXPECT_EQ(st.error(), c.strictError) << c.text;
    // After a strict failure the contents of the settings are left unchecked, so callers can't
    // rely on them from this test.
    if (st.ok()) {
      EXPECT_EQ(strict, c.lenient) << c.text;
    }
  }
}

}  // namespace
}  // namespace pinmark
