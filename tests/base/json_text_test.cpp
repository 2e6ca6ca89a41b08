// JSON scalar formatting: escapes and shortest round-trip reals.
#include "base/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pinmark {
namespace {

TEST(JsonText, RealsUseShortestFormAndExponentOnlyOutsidePlainRange) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {1, "1"},
      {0.35, "0.35"},
      {40, "40"},
      {0, "0"},
      {-0.0, "-0"},
      {1e-6, "0.000001"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {-2.5e-10, "-2.5e-10"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {123456.789, "123456.789"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(appendJsonReal(out, c.v));
    EXPECT_EQ(out, c.text) << c.v;
  }
}

TEST(JsonText, NonFiniteRealsAreRefused) {
  for (double v : {std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity(), std::nan("")}) {
    // The starting "x" shows that a refused value leaves the output untouched, with nothing partly
    // written.
    std::string out = "x";
    EXPECT_FALSE(appendJsonReal(out, v));
    EXPECT_EQ(out, "x");
  }
}

TEST(JsonText, StringsEscapeHtmlSeparatorsControlsAndBadUtf8) {
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"plain", R"("plain")"},
      {"a<b>&c", R"("a\u003cb\u003e\u0026c")"},
      {"q\"\\", R"("q\"\\")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {std::string(1, '\0'), R"("\u0000")"},
      {"\xe2\x80\xa8\xe2\x80\xa9", R"("\u2028\u2029")"},
      {"caf\xc3\xa9 \xf0\x9f\x8e\xaf", "\"caf\xc3\xa9 \xf0\x9f\x8e\xaf\""},
      {"bad\xff\xc3", R"("bad\ufffd\ufffd")"},
      {"\x7f", "\"\x7f\""},
  };
  for (const auto& c : cases) {
    std::string out;
    appendJsonString(out, c.in);
    EXPECT_EQ(out, c.out);
  }
}

TEST(JsonText, IntegersCoverTheWholeRange) {
  std::string out;
  // The minimum has no positive counterpart in int64_t, so formatting by plain negation would
  // overflow. Both calls share one string to show that they append.
  appendJsonInt(out, std::numeric_limits<int64_t>::min());
  out.push_back(' ');
  appendJsonInt(out, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(out, "-9223372036854775808 9223372036854775807");
}

}  // namespace
}  // namespace pinmark
